/*
 * Feeds a list of timed samples into a graph and collects what arrives at the other end. SamplePin
 * offers a single media type, asks for buffers that hold its largest sample, then delivers one
 * sample per FillBuffer call until the list runs out. SinkPin copies each arriving sample into a
 * list guarded by a lock, so a test can read it from another thread.
 */
#include "ProcessingFilters.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>
#include <cstring>

namespace processingtest {

SamplePin::SamplePin(FilterBase* filter, const MediaType& type, std::vector<TimedSample> samples)
    : SourceStreamPin(filter, u"Out"), m_type(type), m_samples(std::move(samples))
{
    SetDuration(m_samples.empty() ? 0 : m_samples.back().stop);
}

HRESULT SamplePin::CheckMediaType(const MediaType& mt)
{
    return mt.Equals(m_type) ? S_OK : S_FALSE;
}

HRESULT SamplePin::GetMediaType(int position, MediaType* mt)
{
    if (position < 0 || !mt)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    return mt->Set(m_type);
}

HRESULT SamplePin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    // Starting at 1 keeps the buffer size above zero for an empty list. The alignment is raised to
    // at least 1 as well, since the standard allocator refuses 0.
    size_t largest = 1;
    for (const TimedSample& sample : m_samples)
        largest = std::max(largest, sample.data.size());
    ALLOCATOR_PROPERTIES wanted = *request;
    wanted.cBuffers = std::max<LONG>(wanted.cBuffers, 2);
    wanted.cbAlign = std::max<LONG>(wanted.cbAlign, 1);
    wanted.cbBuffer = std::max<LONG>(wanted.cbBuffer, static_cast<LONG>(largest));
    ALLOCATOR_PROPERTIES actual{};
    return allocator->SetProperties(&wanted, &actual);
}

// Only a return to the beginning is supported; the read position goes back to the first sample in
// either case.
HRESULT SamplePin::OnSeek(REFERENCE_TIME start)
{
    m_next = 0;
    return start == 0 ? S_OK : E_NOTIMPL;
}

HRESULT SamplePin::FillBuffer(IMediaSample* sample)
{
    // S_FALSE marks the end of the stream and is not an error.
    if (m_next >= m_samples.size())
        return S_FALSE;
    const TimedSample& next = m_samples[m_next++];
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    std::memcpy(data, next.data.data(), next.data.size());
    sample->SetActualDataLength(static_cast<LONG>(next.data.size()));
    REFERENCE_TIME start = next.start;
    REFERENCE_TIME stop = next.stop;
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(TRUE);
    return S_OK;
}

SampleSource::SampleSource(const MediaType& type, std::vector<TimedSample> samples) : FilterBase(CLSID_SampleSource)
{
    AddPin(std::make_unique<SamplePin>(this, type, std::move(samples)));
}

HRESULT SinkPin::CheckMediaType(const MediaType& mt)
{
    return mt.majortype == MEDIATYPE_Audio || mt.majortype == MEDIATYPE_Video ? S_OK : S_FALSE;
}

HRESULT SinkPin::OnReceive(IMediaSample* sample)
{
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    // The bytes are copied because the buffer goes back to its allocator for reuse after delivery.
    TimedSample received{{data, data + sample->GetActualDataLength()}, 0, 0};
    sample->GetTime(&received.start, &received.stop);
    std::lock_guard lock(m_lock);
    m_samples.push_back(std::move(received));
    return S_OK;
}

std::vector<TimedSample> SinkPin::Samples()
{
    std::lock_guard lock(m_lock);
    return m_samples;
}

SampleSink::SampleSink() : FilterBase(CLSID_SampleSink, AM_FILTER_MISC_FLAGS_IS_RENDERER)
{
    m_in = AddPin(std::make_unique<SinkPin>(this));
}

} // namespace processingtest
