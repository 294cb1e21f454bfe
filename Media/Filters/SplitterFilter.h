#pragma once
// A splitter on libavformat: it opens the bytes behind a pull input pin (or a
// file, for filters that parse it themselves), makes one output pin per
// stream it can type, and delivers each stream's packets from one streaming
// thread while active, every pin through a queue of its own unless its input
// never blocks.
//
// Seeking is filter-wide: any output pin's IMediaSeeking sets the segment
// [start, stop). The thread seeks to the key frame before start, marks what
// lies before start as preroll, gives sample times relative to start after a
// NewSegment that carries start, and ends each stream at stop.

#include "Media/ContainerKind.h"
#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Interfaces/PinInterfaces.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class MediaType;

namespace Media {

class Demuxer;
class AsyncReaderByteSource;
struct ByteSource;
struct DemuxedPacket;

class SplitterInputPin;
class SplitterOutputPin;

class SplitterFilter : public FilterBase {
public:
    // Called by the input pin once it is connected: opens the stream, or fails
    // when the content is not one this splitter takes.
    HRESULT OpenReader(IAsyncReader* reader);
    void CloseSource();
    bool IsOpen() const { return m_demuxer != nullptr; }

    // Seeking for the output pins, in 100 ns media time.
    virtual HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags);
    virtual void GetPositions(LONGLONG* current, LONGLONG* stop);
    virtual REFERENCE_TIME CurrentPosition() { return m_position.load(); }
    REFERENCE_TIME Duration() const;
    virtual double Rate();
    virtual HRESULT SetRate(double rate);

protected:
    // With a pull input pin, or without any input (the filter opens a file).
    SplitterFilter(REFCLSID clsid, bool pullInput);
    ~SplitterFilter() override;

    // The containers this splitter takes.
    virtual bool AcceptsContainer(Media::ContainerKind kind) const = 0;
    // Video pins before audio pins, instead of the file's stream order.
    virtual bool VideoPinsFirst() const { return false; }
    // Pins go in ascending rank, streams of equal rank in the file's order.
    virtual int PinRank(int stream) const;
    // Where a stream ends on the pins' time line, reported as its pin's duration.
    virtual REFERENCE_TIME StreamEnd(int stream) const;
    // Splitters whose pins answer more interfaces make their own.
    virtual std::unique_ptr<SplitterOutputPin> CreateOutputPin(std::u16string name);

    // Called once the demuxer is open, before the pins are typed; bytes is
    // null when the splitter opened a file itself.
    virtual void OnSourceOpened(Media::ByteSource* /*bytes*/) {}
    // The type of a stream's pin; a failure leaves the stream without a pin.
    virtual HRESULT StreamMediaType(int stream, MediaType* type);
    const Media::Demuxer& Source() const { return *m_demuxer; }

    // The output pin at a position, made when missing, for splitters that
    // feed their pins themselves.
    SplitterOutputPin* OutputPinAt(std::size_t index, bool video, int number);
    // The output pins that carry a stream, in pin order.
    std::vector<SplitterOutputPin*> StreamPins() const;

    HRESULT OpenFile(const char* path);
    // For splitters that make their bytes themselves: they keep them alive
    // until CloseSource. origin as for Media::Demuxer::OpenSource.
    HRESULT OpenBytes(Media::ByteSource& bytes, std::optional<REFERENCE_TIME> origin);

    HRESULT OnActive() override;
    void OnInactive() override;

private:
    HRESULT Adopt(std::unique_ptr<Media::Demuxer> demuxer);
    void CreatePins();
    // kind: "Video", "Audio" or "Subpicture"; a number past 1 is appended.
    SplitterOutputPin* OutputPinNamed(std::size_t index, const char16_t* kind, int number);
    void StartStreaming();
    void StopStreaming(bool flush);
    void StreamMain(REFERENCE_TIME start, REFERENCE_TIME stop, REFERENCE_TIME segmentStop, double rate, bool seek);
    REFERENCE_TIME StopOrDuration() const;

    std::unique_ptr<Media::AsyncReaderByteSource> m_byteSource;
    std::unique_ptr<Media::Demuxer> m_demuxer;
    // Every output pin ever made; a pin past the current streams carries none.
    std::vector<SplitterOutputPin*> m_outputs;
    std::vector<SplitterOutputPin*> m_pinForStream;

    std::mutex m_seekLock;
    REFERENCE_TIME m_start = 0;
    REFERENCE_TIME m_stop = 0;
    bool m_stopSet = false;
    double m_rate = 1.0;
    bool m_active = false;
    // Packets were read since the demuxer was opened or seeked.
    bool m_readSinceOpen = false;
    std::atomic<REFERENCE_TIME> m_position{0};
    std::atomic<bool> m_stopRequested{false};
    std::thread m_thread;
};

} // namespace Media
