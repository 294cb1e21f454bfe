#pragma once
// One stream of a splitter: it offers the stream's media type, delivers its
// packets through a queue of its own (or from the reading thread itself to an
// input whose Receive never blocks), and seeks the whole splitter through
// IMediaSeeking.

#include "Platform/DirectShow/Base/MediaTimeSeeking.h"
#include "Platform/DirectShow/Base/OutputPin.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <atomic>

namespace Media {

struct DemuxedPacket;

class SplitterFilter;

class SplitterOutputPin : public OutputPin, public MediaTimeSeeking {
public:
    SplitterOutputPin(SplitterFilter* filter, std::u16string name);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    HRESULT CheckMediaType(const MediaType& mt) override;
    HRESULT GetMediaType(int position, MediaType* mt) override;

    // stream < 0 leaves the pin without a stream (no types, nothing delivered).
    // end: where the stream's last frame ends on the pins' shared time line,
    // reported as the duration, so that it bounds every position a seek takes.
    void Assign(int stream, const MediaType& type, REFERENCE_TIME end, LONG bufferSize);
    int Stream() const { return m_stream; }
    // A disabled stream delivers nothing but its end.
    void Enable(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    // On the streaming thread: one packet with times relative to segmentStart.
    // Packets before segmentStart or at or after segmentStop go out as
    // preroll. Uncompressed audio is cut to [segmentStart, segmentStop): no
    // decoder comes after it to drop what lies outside.
    HRESULT DeliverPacket(const Media::DemuxedPacket& packet, REFERENCE_TIME segmentStart,
                          REFERENCE_TIME segmentStop);
    // One sample of bytes the splitter made itself; stop may be null.
    HRESULT DeliverData(const BYTE* data, LONG size, const REFERENCE_TIME* start, const REFERENCE_TIME* stop,
                        bool syncPoint, bool preroll, bool discontinuity);

    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* pStop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                              DWORD dwStopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* pCurrent, LONGLONG* pStop) override;
    STDMETHODIMP GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest) override;
    STDMETHODIMP SetRate(double dRate) override;
    STDMETHODIMP GetRate(double* pdRate) override;
    STDMETHODIMP GetPreroll(LONGLONG* pllPreroll) override;

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT CompleteConnect(IPin* pin) override;

private:
    HRESULT DeliverPcmInSegment(const Media::DemuxedPacket& packet, const WAVEFORMATEX& format,
                                REFERENCE_TIME segmentStart, REFERENCE_TIME segmentStop);
    const WAVEFORMATEX* UncompressedAudioFormat() const;

    SplitterFilter* const m_splitter;
    int m_stream = -1;
    MediaType m_type;
    REFERENCE_TIME m_end = 0;
    LONG m_bufferSize = 0;
    bool m_lastPreroll = false;
    std::atomic<bool> m_enabled{true};
};

} // namespace Media
