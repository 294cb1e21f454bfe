/*
 * Feeds fixed byte chunks into a filter graph as timed media samples and records what arrives at
 * the other end. The source pin sends one chunk per sample and derives its duration and sample
 * times from byte counts and the type's average byte rate. The capture pin copies each received
 * sample under a lock, so a test can read the samples or their joined bytes from its own thread
 * while streaming goes on.
 */
#include "AudioTestFilters.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <algorithm>
#include <cstring>

namespace adpcmtest {

ChunkPin::ChunkPin(FilterBase* filter, const MediaType& type, std::vector<std::vector<BYTE>> chunks)
    : SourceStreamPin(filter, u"Out"), m_type(type), m_chunks(std::move(chunks))
{
    size_t total = 0;
    for (const std::vector<BYTE>& chunk : m_chunks)
        total += chunk.size();
    SetDuration(TimeAt(total));
}

// Converts a byte count to 100 ns units: at 4000 bytes per second, 1000 bytes give 2,500,000, a
// quarter second. Without a wave format, or with a byte rate of zero, the result is 0, which
// avoids dividing by zero.
REFERENCE_TIME ChunkPin::TimeAt(size_t bytes) const
{
    const WAVEFORMATEX* format = m_type.FormatAs<WAVEFORMATEX>();
    if (!format || format->nAvgBytesPerSec == 0)
        return 0;
    return static_cast<REFERENCE_TIME>(bytes) * 10'000'000 / format->nAvgBytesPerSec;
}

HRESULT ChunkPin::CheckMediaType(const MediaType& mt)
{
    return mt.Equals(m_type) ? S_OK : S_FALSE;
}

HRESULT ChunkPin::GetMediaType(int position, MediaType* mt)
{
    if (position < 0 || !mt)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    return mt->Set(m_type);
}

HRESULT ChunkPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    // Starts at 1 so that an empty chunk list still asks for a buffer of nonzero size.
    size_t largest = 1;
    for (const std::vector<BYTE>& chunk : m_chunks)
        largest = std::max(largest, chunk.size());
    ALLOCATOR_PROPERTIES wanted = *request;
    wanted.cBuffers = std::max<LONG>(wanted.cBuffers, 2);
    wanted.cbAlign = std::max<LONG>(wanted.cbAlign, 1);
    wanted.cbBuffer = std::max<LONG>(wanted.cbBuffer, static_cast<LONG>(largest));
    ALLOCATOR_PROPERTIES actual{};
    return allocator->SetProperties(&wanted, &actual);
}

HRESULT ChunkPin::OnSeek(REFERENCE_TIME start)
{
    // Both counters go back together, since sample times follow from the bytes already sent. A
    // start other than 0 is refused.
    m_next = 0;
    m_bytesBefore = 0;
    return start == 0 ? S_OK : E_NOTIMPL;
}

HRESULT ChunkPin::FillBuffer(IMediaSample* sample)
{
    if (m_next >= m_chunks.size())
        return S_FALSE;
    const std::vector<BYTE>& chunk = m_chunks[m_next++];
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    std::memcpy(data, chunk.data(), chunk.size());
    sample->SetActualDataLength(static_cast<LONG>(chunk.size()));
    // Both times come from the running total, so one sample's stop equals the next one's start and
    // rounding errors don't add up.
    REFERENCE_TIME start = TimeAt(m_bytesBefore);
    m_bytesBefore += chunk.size();
    REFERENCE_TIME stop = TimeAt(m_bytesBefore);
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(TRUE);
    return S_OK;
}

ChunkSource::ChunkSource(const MediaType& type, std::vector<std::vector<BYTE>> chunks) : FilterBase(CLSID_ChunkSource)
{
    AddPin(std::make_unique<ChunkPin>(this, type, std::move(chunks)));
}

HRESULT CapturePin::CheckMediaType(const MediaType& mt)
{
    return mt.majortype == MEDIATYPE_Audio ? S_OK : S_FALSE;
}

HRESULT CapturePin::OnReceive(IMediaSample* sample)
{
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    CapturedSample captured{{data, data + sample->GetActualDataLength()}, 0, 0};
    sample->GetTime(&captured.start, &captured.stop);
    std::lock_guard lock(m_lock);
    m_samples.push_back(std::move(captured));
    return S_OK;
}

std::vector<CapturedSample> CapturePin::Samples()
{
    std::lock_guard lock(m_lock);
    return m_samples;
}

std::vector<BYTE> CapturePin::Bytes()
{
    std::lock_guard lock(m_lock);
    std::vector<BYTE> all;
    for (const CapturedSample& s : m_samples)
        all.insert(all.end(), s.data.begin(), s.data.end());
    return all;
}

CaptureSink::CaptureSink() : FilterBase(CLSID_CaptureSink, AM_FILTER_MISC_FLAGS_IS_RENDERER)
{
    m_in = AddPin(std::make_unique<CapturePin>(this));
}

} // namespace adpcmtest
