#pragma once
// A decoder on libavcodec: one compressed input, one uncompressed output.
// The input's media type names the codec (through the codec type table); as
// soon as the input is connected the output lists YV12, YUY2, RGB24 and RGB32
// pictures with FORMAT_VideoInfo and then with FORMAT_VideoInfo2 (carrying
// the picture aspect ratio), or 16-bit PCM for audio.
//
// Samples are decoded on the upstream thread inside Receive; pictures are
// delivered from the output's own thread, sound from the upstream thread.
// Whatever lies before the segment start (negative times after a seek) or at
// and after its stop is dropped, a flush forgets the decoder's state and end
// of stream drains it first.

#include "Media/Filters/DecoderInputRule.h"
#include "Media/Filters/DecoderStream.h"
#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/ForwardingInputPin.h"
#include "Platform/DirectShow/Base/ForwardingOutputPin.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Media {

class DecoderFilter : public FilterBase {
public:
    // Threads each decoder created from now on uses; 0 lets libavcodec choose.
    static void SetThreadCount(int threads);
    static int ThreadCount();

    InputPin* Input() const { return m_input; }
    OutputPin* Output() const { return m_output; }

protected:
    DecoderFilter(REFCLSID clsid, DecoderInputRule rule);

    // Changes which inputs are taken; only while the input is unconnected.
    HRESULT SetInputRule(DecoderInputRule rule);

    HRESULT OnActive() override;
    void OnInactive() override;
    // Drawn into every picture sent; asked for on each Pause. None by default.
    virtual PictureOverlay* Overlay() { return nullptr; }

private:
    friend class ForwardingInputPin<DecoderFilter>;
    friend class ForwardingOutputPin<DecoderFilter>;

    HRESULT CheckInputType(const MediaType& mt) const;
    HRESULT InputConnected(const MediaType& mt);
    HRESULT MakeOutputTypes(const MediaType& mt);
    void InputDisconnected();
    HRESULT CheckOutputType(const MediaType& mt) const;
    HRESULT OutputType(int position, MediaType* mt) const;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request);

    HRESULT ReceiveInput(IMediaSample* sample);
    HRESULT EndOfInputStream();
    HRESULT BeginInputFlush();
    HRESULT EndInputFlush();
    HRESULT InputNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    mutable std::mutex m_ruleLock;
    DecoderInputRule m_rule;
    InputPin* m_input;
    OutputPin* m_output;
    std::vector<MediaType> m_outputTypes;
    // Streaming state, touched by the upstream thread and by state changes.
    std::mutex m_streamLock;
    std::unique_ptr<DecoderStream> m_stream;
};

} // namespace Media
