/*
 * Plays a fixed number of frames from a source with a single pin. The pin offers one media type,
 * and each FillBuffer stamps the next frame's times until the count is reached; OnSeek moves the
 * same counter.
 */
#include "TimedSource.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

namespace trndtest {

TimedPin::TimedPin(FilterBase* filter, const MediaType& type, LONG frames)
    : SourceStreamPin(filter, u"Out"), m_type(type), m_frames(frames)
{
    SetDuration(frames * FrameLength);
}

HRESULT TimedPin::CheckMediaType(const MediaType& mt)
{
    return mt.majortype == m_type.majortype && mt.subtype == m_type.subtype ? S_OK : S_FALSE;
}

HRESULT TimedPin::GetMediaType(int position, MediaType* mt)
{
    if (position < 0 || !mt)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *mt = m_type;
    return S_OK;
}

HRESULT TimedPin::OnSeek(REFERENCE_TIME start)
{
    // Rounds up to the first frame that starts at or after start: 400'000 gives frame 1, and
    // 400'001 gives 800'000 / 400'000 = frame 2.
    m_next = static_cast<LONG>((start + FrameLength - 1) / FrameLength);
    return S_OK;
}

HRESULT TimedPin::FillBuffer(IMediaSample* sample)
{
    if (m_next >= m_frames)
        return S_FALSE;
    REFERENCE_TIME start = m_next * FrameLength;
    REFERENCE_TIME stop = start + FrameLength;
    sample->SetTime(&start, &stop);
    sample->SetActualDataLength(sample->GetSize());
    sample->SetSyncPoint(TRUE);
    ++m_next;
    return S_OK;
}

TimedSource::TimedSource(const MediaType& type, LONG frames) : FilterBase(CLSID_TimedSource)
{
    AddPin(std::make_unique<TimedPin>(this, type, frames));
}

} // namespace trndtest
