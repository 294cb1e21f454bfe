/*
 * Tallies the media samples passing through the filter and reports the totals to a test.
 * TransformInPlace and EndOfInputStream update m_counts under m_countLock, and Counts copies it
 * under the same lock, so a reader on another thread gets a consistent set. Units turns that copy
 * into pictures or sample frames.
 */
#include "SampleCountingTap.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <algorithm>

namespace enginetest {

SampleCountingTap::SampleCountingTap() : TransformFilter(CLSID_SampleCountingTap, Mode::InPlace) {}

TapCounts SampleCountingTap::Counts()
{
    std::lock_guard lock(m_countLock);
    return m_counts;
}

// 4000 audio bytes with a block alignment of 4 give 1000; a missing wave format or zero alignment
// gives -1.
LONGLONG SampleCountingTap::Units()
{
    const MediaType& type = Input()->CurrentMediaType();
    const TapCounts counts = Counts();
    if (type.majortype != MEDIATYPE_Audio)
        return counts.samples;
    const auto* wave = type.FormatAs<WAVEFORMATEX>();
    return wave && wave->nBlockAlign ? counts.bytes / wave->nBlockAlign : -1;
}

HRESULT SampleCountingTap::CheckInputType(const MediaType& mt)
{
    return mt.majortype == MEDIATYPE_Stream || mt.majortype == GUID_NULL ? VFW_E_TYPE_NOT_ACCEPTED : S_OK;
}

HRESULT SampleCountingTap::TransformInPlace(IMediaSample* sample)
{
    std::lock_guard lock(m_countLock);
    if (sample->IsPreroll() == S_OK) {
        ++m_counts.prerollSamples;
        return S_OK;
    }
    ++m_counts.samples;
    m_counts.bytes += sample->GetActualDataLength();
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    const HRESULT hr = sample->GetTime(&start, &stop);
    if (SUCCEEDED(hr)) {
        // Without a stop time the sample counts as ending where it starts.
        if (hr == VFW_S_NO_STOP_TIME)
            stop = start;
        if (!m_counts.anyTime)
            m_counts.firstStart = start;
        m_counts.firstStart = std::min(m_counts.firstStart, start);
        m_counts.lastStop = m_counts.anyTime ? std::max(m_counts.lastStop, stop) : stop;
        m_counts.anyTime = true;
    }
    return S_OK;
}

HRESULT SampleCountingTap::EndOfInputStream()
{
    {
        // The inner scope releases the lock before the base class call.
        std::lock_guard lock(m_countLock);
        ++m_counts.endOfStream;
    }
    return TransformFilter::EndOfInputStream();
}

} // namespace enginetest
