/*
 * Carries one stream of the splitter to its downstream input and answers IMediaSeeking for the
 * whole filter. Assign gives the pin its stream, type, end and buffer size, which negotiation then
 * offers as the single type. While streaming, the filter's thread calls DeliverPacket, which
 * shifts times to the segment start and either marks preroll or, for uncompressed audio, trims to
 * the segment through DeliverPcmInSegment; both finish in DeliverData. Position, stop and rate
 * calls go to the splitter, so a seek on one pin moves them all, while the duration is the pin's
 * own.
 */
#include "Media/Filters/SplitterOutputPin.h"

#include "Media/Demuxer.h"
#include "Media/ReferenceTime.h"
#include "Media/Filters/SplitterFilter.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" {
#include <libavutil/mathematics.h>
}

namespace Media {

namespace {

constexpr LONG kBufferCount = 16;
constexpr DWORD kCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards |
                                AM_SEEKING_CanSeekBackwards | AM_SEEKING_CanGetCurrentPos |
                                AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration;

} // namespace

SplitterOutputPin::SplitterOutputPin(SplitterFilter* filter, std::u16string name)
    : OutputPin(filter, std::move(name)), m_splitter(filter)
{
}

STDMETHODIMP SplitterOutputPin::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IMediaSeeking) {
        *ppv = static_cast<IMediaSeeking*>(this);
        AddRef();
        return S_OK;
    }
    return OutputPin::QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) SplitterOutputPin::AddRef() { return OutputPin::AddRef(); }
STDMETHODIMP_(ULONG) SplitterOutputPin::Release() { return OutputPin::Release(); }

// Only the exact type of the assigned stream is accepted, and nothing while the pin carries none.
HRESULT SplitterOutputPin::CheckMediaType(const MediaType& mt)
{
    if (m_stream < 0)
        return VFW_E_NOT_CONNECTED;
    return mt.Equals(m_type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT SplitterOutputPin::GetMediaType(int position, MediaType* mt)
{
    if (!mt)
        return E_POINTER;
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0 || m_stream < 0)
        return VFW_S_NO_MORE_ITEMS;
    return mt->Set(m_type);
}

// A stream of -1 blanks the pin. Enabling is reset as well, so a pin switched off for one source
// delivers again for the next.
void SplitterOutputPin::Assign(int stream, const MediaType& type, REFERENCE_TIME end, LONG bufferSize)
{
    m_stream = stream;
    m_type = type;
    m_end = end;
    m_bufferSize = bufferSize;
    m_enabled = true;
    MediaTypesChanged();
}

HRESULT SplitterOutputPin::CompleteConnect(IPin* pin)
{
    // Several streams of one file often end up in one multiplexer, so each
    // goes through a queue of its own; but an input that never blocks gets
    // its packets from the reading thread, in file order with the other
    // pins': a subpicture read before a picture is at the decoder before it.
    UseOutputQueue(ConnectedInput()->ReceiveCanBlock() != S_FALSE);
    return OutputPin::CompleteConnect(pin);
}

// Downstream's request is only ever raised, never lowered. The allocator may still grant less:
// fewer buffers will do, down to one, but none smaller than m_bufferSize, or packets would not
// fit.
HRESULT SplitterOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    ALLOCATOR_PROPERTIES wanted = *request;
    wanted.cBuffers = std::max(wanted.cBuffers, kBufferCount);
    wanted.cbBuffer = std::max(wanted.cbBuffer, m_bufferSize);
    wanted.cbAlign = std::max<LONG>(wanted.cbAlign, 1);
    ALLOCATOR_PROPERTIES actual = {};
    const HRESULT hr = allocator->SetProperties(&wanted, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cbBuffer < m_bufferSize || actual.cBuffers < 1 ? E_FAIL : S_OK;
}

// Returns the format only when DeliverPcmInSegment can cut by it, otherwise null. Block size and
// sample rate are divisors there, so a zero in either sends the packets down the ordinary path.
const WAVEFORMATEX* SplitterOutputPin::UncompressedAudioFormat() const
{
    if (m_type.majortype != MEDIATYPE_Audio || m_type.formattype != FORMAT_WaveFormatEx)
        return nullptr;
    if (m_type.subtype != MEDIASUBTYPE_PCM && m_type.subtype != MEDIASUBTYPE_IEEE_FLOAT)
        return nullptr;
    const WAVEFORMATEX* format = m_type.FormatAs<WAVEFORMATEX>();
    return format && format->nBlockAlign > 0 && format->nSamplesPerSec > 0 ? format : nullptr;
}

// Cuts the packet to the frames inside [segmentStart, segmentStop). At 48000 Hz with 4-byte
// frames, a 1024-frame packet starting at 0 and a segment starting at 100000 (10 ms) give first =
// 480: 1920 bytes are skipped, 2176 are sent, and the sample runs from 0 to 113333.
HRESULT SplitterOutputPin::DeliverPcmInSegment(const Media::DemuxedPacket& packet, const WAVEFORMATEX& format,
                                               REFERENCE_TIME segmentStart, REFERENCE_TIME segmentStop)
{
    const int64_t blockAlign = format.nBlockAlign;
    const int64_t rate = format.nSamplesPerSec;
    const int64_t frames = packet.packet->size / blockAlign;
    const auto framesAt = [&](REFERENCE_TIME time) {
        if (time <= packet.start)
            return int64_t{0};
        // Rounding up finds the first frame at or after the time. Used for both ends, it leaves a
        // frame exactly at the start in and one exactly at the stop out. The limit to the packet's
        // frames also takes care of a far-off stop.
        const int64_t at = av_rescale_rnd(time - packet.start, rate, Media::UNITS_PER_SECOND, AV_ROUND_UP);
        return std::min(at, frames);
    };
    const int64_t first = framesAt(segmentStart);
    const int64_t end = framesAt(segmentStop);
    // A packet wholly outside the segment still reports S_OK, because StreamMain takes any other
    // result as the end of the stream.
    if (end <= first)
        return S_OK;
    const auto timeOf = [&](int64_t frame) {
        return packet.start + av_rescale(frame, Media::UNITS_PER_SECOND, rate) - segmentStart;
    };
    REFERENCE_TIME start = timeOf(first);
    REFERENCE_TIME stop = timeOf(end);
    m_lastPreroll = false;
    return DeliverData(packet.packet->data + first * blockAlign, static_cast<LONG>((end - first) * blockAlign), &start,
                       &stop, packet.keyFrame, false, packet.discontinuity);
}

// Uncompressed audio with a start time is trimmed; everything else goes out whole, flagged as
// preroll where needed. Sample times are relative to segmentStart and can be negative.
HRESULT SplitterOutputPin::DeliverPacket(const Media::DemuxedPacket& packet, REFERENCE_TIME segmentStart,
                                         REFERENCE_TIME segmentStop)
{
    if (const WAVEFORMATEX* format = UncompressedAudioFormat(); format && packet.hasStart)
        return DeliverPcmInSegment(packet, *format, segmentStart, segmentStop);
    // A packet without a start time cannot be placed, so it takes the flag of the one before it.
    bool preroll = m_lastPreroll;
    REFERENCE_TIME start = packet.start - segmentStart;
    REFERENCE_TIME stop = packet.stop - segmentStart;
    if (packet.hasStart) {
        // Audio that straddles the start is still heard; pictures before it
        // are not shown, nor those past the stop that the stream still needs.
        preroll = packet.hasStop && packet.stop > packet.start ? packet.stop <= segmentStart
                                                               : packet.start < segmentStart;
        preroll = preroll || packet.start >= segmentStop;
    }
    m_lastPreroll = preroll;
    return DeliverData(packet.packet->data, packet.packet->size, packet.hasStart ? &start : nullptr,
                       packet.hasStart && packet.hasStop ? &stop : nullptr, packet.keyFrame, preroll,
                       packet.discontinuity);
}

// Copies the data into a buffer of the connection's allocator and sends it. The reference from
// GetDeliveryBuffer is released on each path, and the result of Deliver goes back unchanged so
// that StreamMain can see a refusal. A null start leaves the sample without times.
HRESULT SplitterOutputPin::DeliverData(const BYTE* data, LONG size, const REFERENCE_TIME* start,
                                       const REFERENCE_TIME* stop, bool syncPoint, bool preroll, bool discontinuity)
{
    IMediaSample* sample = nullptr;
    HRESULT hr = GetDeliveryBuffer(&sample);
    if (FAILED(hr))
        return hr;
    BYTE* buffer = nullptr;
    hr = sample->GetPointer(&buffer);
    // A packet larger than any buffer agreed on cannot go out whole.
    if (SUCCEEDED(hr) && (size < 0 || size > sample->GetSize()))
        hr = VFW_E_BUFFER_OVERFLOW;
    if (FAILED(hr)) {
        sample->Release();
        return hr;
    }
    std::memcpy(buffer, data, static_cast<std::size_t>(size));
    sample->SetActualDataLength(size);
    if (start) {
        // SetTime takes pointers to non-const values, hence the local copies.
        REFERENCE_TIME sampleStart = *start;
        REFERENCE_TIME sampleStop = stop ? *stop : 0;
        sample->SetTime(&sampleStart, stop ? &sampleStop : nullptr);
    }
    sample->SetPreroll(preroll ? TRUE : FALSE);
    sample->SetSyncPoint(syncPoint ? TRUE : FALSE);
    sample->SetDiscontinuity(discontinuity ? TRUE : FALSE);
    hr = Deliver(sample);
    sample->Release();
    return hr;
}

STDMETHODIMP SplitterOutputPin::GetCapabilities(DWORD* pCapabilities)
{
    if (!pCapabilities)
        return E_POINTER;
    *pCapabilities = kCapabilities;
    return S_OK;
}

// The end of this pin's own stream; the filter's Duration takes the longest of them.
STDMETHODIMP SplitterOutputPin::GetDuration(LONGLONG* pDuration)
{
    if (!pDuration)
        return E_POINTER;
    *pDuration = m_end;
    return S_OK;
}

STDMETHODIMP SplitterOutputPin::GetStopPosition(LONGLONG* pStop)
{
    if (!pStop)
        return E_POINTER;
    // The splitter writes both values without checking for null, so the unwanted one needs a place
    // too.
    LONGLONG current = 0;
    m_splitter->GetPositions(&current, pStop);
    return S_OK;
}

// CurrentPosition reads an atomic by default instead of taking the seek lock, so this call need
// not wait while a seek holds that lock to join the streaming thread.
STDMETHODIMP SplitterOutputPin::GetCurrentPosition(LONGLONG* pCurrent)
{
    if (!pCurrent)
        return E_POINTER;
    *pCurrent = m_splitter->CurrentPosition();
    return S_OK;
}

STDMETHODIMP SplitterOutputPin::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                                             DWORD dwStopFlags)
{
    return m_splitter->SetPositions(pCurrent, dwCurrentFlags, pStop, dwStopFlags);
}

STDMETHODIMP SplitterOutputPin::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    // Either pointer may be null, but not both.
    if (!pCurrent && !pStop)
        return E_POINTER;
    LONGLONG current = 0;
    LONGLONG stop = 0;
    m_splitter->GetPositions(&current, &stop);
    if (pCurrent)
        *pCurrent = current;
    if (pStop)
        *pStop = stop;
    return S_OK;
}

STDMETHODIMP SplitterOutputPin::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest)
{
    if (pEarliest)
        *pEarliest = 0;
    if (pLatest)
        *pLatest = m_end;
    return S_OK;
}

STDMETHODIMP SplitterOutputPin::SetRate(double dRate) { return m_splitter->SetRate(dRate); }

STDMETHODIMP SplitterOutputPin::GetRate(double* pdRate)
{
    if (!pdRate)
        return E_POINTER;
    *pdRate = m_splitter->Rate();
    return S_OK;
}

// No preroll is asked of the caller: the splitter itself marks what it delivers from before the
// start.
STDMETHODIMP SplitterOutputPin::GetPreroll(LONGLONG* pllPreroll)
{
    if (!pllPreroll)
        return E_POINTER;
    *pllPreroll = 0;
    return S_OK;
}

} // namespace Media
