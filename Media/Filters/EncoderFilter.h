#pragma once
// An encoder on libavcodec: one uncompressed input, one compressed output.
// The derived filter says which inputs it takes, how it configures the
// encoder and how an input sample becomes frames; this class owns the pins,
// the encoder's life and the delivery of packets.
//
// The encoder is opened on each start and drained at end of stream, where it
// is also closed so that a first pass's statistics are complete before the
// next pass opens them. A flush starts a fresh encoder. Packets leave with
// their presentation times placed on the first input sample's start; key
// frames are sync points. The output type comes from a trial encoder opened
// for a single pass, so that it carries the codec's extra data.

#include "Media/Encoder.h"
#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/ForwardingInputPin.h"
#include "Platform/DirectShow/Base/ForwardingOutputPin.h"

#include <memory>
#include <mutex>

namespace Media {

class EncoderFilter : public FilterBase {
public:
    // Threads each encoder opened from now on uses; 0 lets libavcodec choose.
    static void SetThreadCount(int threads);
    static int ThreadCount();

    InputPin* Input() const { return m_input; }
    OutputPin* Output() const { return m_output; }

protected:
    explicit EncoderFilter(REFCLSID clsid);

    // S_OK when the input can take mt.
    virtual HRESULT CheckInputType(const MediaType& mt) const = 0;
    // The encoder for the connected input. trial: only to learn the output
    // type, so no pass of two-pass encoding may be set.
    virtual HRESULT MakeSettings(const MediaType& input, bool trial, EncoderSettings* settings) const = 0;
    // The output type of an opened encoder; the default maps its parameters
    // with OutputFourCC as the tag.
    virtual HRESULT MakeOutputType(const Encoder& encoder, const EncoderSettings& settings, MediaType* type) const;
    // The FOURCC the output type carries; 0 for the codec table's own type.
    virtual DWORD OutputFourCC() const { return 0; }
    // Feeds one input sample; called with the stream lock held, on the
    // upstream thread, so it must not take the filter lock (nor must
    // RestartStream, which a flush calls there too).
    virtual HRESULT EncodeSample(IMediaSample* sample, Encoder& encoder, const PacketSink& sink) = 0;
    // At end of stream, with the stream lock held: whatever is held back goes out.
    virtual HRESULT FinishStream(Encoder& encoder, const PacketSink& sink) { return encoder.Encode(nullptr, sink); }
    // The stream starts again: at each start and after a flush.
    virtual void RestartStream(const MediaType& input, const Encoder& encoder) = 0;
    // Largest packet expected, for the output buffers.
    virtual LONG MaxPacketSize(const MediaType& input) const = 0;

    // After a configuration change: the output type follows. Refused with
    // VFW_E_WRONG_STATE while the filter runs.
    HRESULT ConfigurationChanged();
    // The first input sample's start since the stream (re)started, or -1.
    REFERENCE_TIME Anchor() const { return m_anchor; }

    HRESULT OnActive() override;
    void OnInactive() override;

private:
    friend class ForwardingInputPin<EncoderFilter>;
    friend class ForwardingOutputPin<EncoderFilter>;

    HRESULT InputConnected(const MediaType& mt);
    void InputDisconnected();
    HRESULT UpdateOutputType();
    HRESULT CheckOutputType(const MediaType& mt) const;
    HRESULT OutputType(int position, MediaType* mt) const;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) const;
    HRESULT OpenEncoder();

    HRESULT ReceiveInput(IMediaSample* sample);
    HRESULT EndOfInputStream();
    HRESULT BeginInputFlush();
    HRESULT EndInputFlush();
    HRESULT InputNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);
    HRESULT DeliverPacket(const AVPacket& packet);

    InputPin* m_input;
    OutputPin* m_output;
    // Set while the input is connected, under the filter lock.
    MediaType m_outputType;
    // Streaming state: the upstream thread encodes under it.
    std::mutex m_streamLock;
    EncoderSettings m_settings;
    std::unique_ptr<Encoder> m_encoder;
    AVRational m_timeBase = {1, 1};
    REFERENCE_TIME m_anchor = -1;
    bool m_discontinuity = true;
};

} // namespace Media
