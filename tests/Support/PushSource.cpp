/*
 * Plays a fixed list of timed samples downstream, in order, through a single output pin.
 * PushSource only builds that pin; the pin offers its one type, has the allocator's buffers sized
 * for the largest sample and copies one sample into each buffer it is given. The index m_next is
 * the play position: OnSeek sets it and FillBuffer moves it on until the list is used up.
 * TimedAtByteRate makes such a list from plain pieces of bytes.
 */
#include "tests/Support/PushSource.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <algorithm>
#include <cstring>

namespace TestSupport {

namespace {

constexpr CLSID CLSID_TestPushSource = {0x7D3B51E2, 0x40A6, 0x4C1F, {0x9B, 0x27, 0x61, 0x0E, 0xC4, 0x58, 0x13, 0x01}};

} // namespace

std::vector<TimedSample> TimedAtByteRate(const MediaType& type, std::vector<std::vector<BYTE>> pieces)
{
    // Without a format block, or with a byte rate of zero, there is nothing to divide by and all
    // times stay 0.
    const WAVEFORMATEX* format = type.FormatAs<WAVEFORMATEX>();
    const auto timeAt = [&](size_t bytes) -> REFERENCE_TIME {
        if (!format || format->nAvgBytesPerSec == 0)
            return 0;
        // Computed from the running byte total, so rounding doesn't add up: at 176400 bytes/s,
        // byte 88200 falls at 5'000'000 (half a second).
        return static_cast<REFERENCE_TIME>(bytes) * 10'000'000 / format->nAvgBytesPerSec;
    };
    std::vector<TimedSample> samples;
    size_t before = 0;
    for (std::vector<BYTE>& piece : pieces) {
        // The size must be read before the move below takes the bytes away.
        const size_t after = before + piece.size();
        samples.push_back({std::move(piece), timeAt(before), timeAt(after)});
        before = after;
    }
    return samples;
}

PushSourcePin::PushSourcePin(FilterBase* filter, const MediaType& type, std::vector<TimedSample> samples,
                             Seeking seeking)
    : SourceStreamPin(filter, u"Out"), m_type(type), m_samples(std::move(samples)), m_seeking(seeking)
{
    // The last stop time counts as the duration, so the samples have to come in time order.
    SetDuration(m_samples.empty() ? 0 : m_samples.back().stop);
}

HRESULT PushSourcePin::CheckMediaType(const MediaType& mt)
{
    // S_FALSE is a refusal though it passes SUCCEEDED.
    return mt.Equals(m_type) ? S_OK : S_FALSE;
}

HRESULT PushSourcePin::GetMediaType(int position, MediaType* mt)
{
    if (position < 0 || !mt)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    return mt->Set(m_type);
}

HRESULT PushSourcePin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    // At least 1, so that an empty list still asks for a buffer.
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

HRESULT PushSourcePin::OnSeek(REFERENCE_TIME start)
{
    m_next = 0;
    if (m_seeking == Seeking::FromStartOnly)
        return start == 0 ? S_OK : E_NOTIMPL;
    // With starts 0, 400'000 and 800'000, a seek to 500'000 leaves m_next at 2; past the last
    // start nothing is left to push.
    while (m_next < m_samples.size() && m_samples[m_next].start < start)
        ++m_next;
    return S_OK;
}

HRESULT PushSourcePin::FillBuffer(IMediaSample* sample)
{
    if (m_next >= m_samples.size())
        return S_FALSE;
    const TimedSample& next = m_samples[m_next++];
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    // Fits because DecideBufferSize asked for the largest sample's size.
    std::memcpy(data, next.data.data(), next.data.size());
    sample->SetActualDataLength(static_cast<LONG>(next.data.size()));
    REFERENCE_TIME start = next.start;
    REFERENCE_TIME stop = next.stop;
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(TRUE);
    return S_OK;
}

PushSource::PushSource(const MediaType& type, std::vector<TimedSample> samples, Seeking seeking)
    : FilterBase(CLSID_TestPushSource)
{
    AddPin(std::make_unique<PushSourcePin>(this, type, std::move(samples), seeking));
}

} // namespace TestSupport
