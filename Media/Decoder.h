#pragma once
// libavcodec decoding: packets in, frames out through a callback.

#include "Media/FFmpegHandles.h"
#include "Platform/Win32/HResult.h"

#include <functional>
#include <memory>

namespace Media {

// Receives each decoded frame; a failure stops decoding and is returned.
using FrameSink = std::function<HRESULT(AVFrame& frame)>;

class Decoder {
public:
    // threads: 0 lets libavcodec choose.
    static HRESULT Create(const AVCodecParameters& parameters, AVRational packetTimeBase, int threads,
                          std::unique_ptr<Decoder>* result);

    // Frames carry best_effort_timestamp in the packet time base; frames the
    // codec leaves untimed get the end of the frame before.
    // A null packet drains the frames still held at the end of the stream.
    HRESULT Decode(const AVPacket* packet, const FrameSink& sink);
    // Forgets buffered data, after a seek or a drain, so decoding can go on.
    void Flush();

    const AVCodecContext& Context() const { return *m_context; }

private:
    Decoder() = default;
    HRESULT ReceiveAll(const FrameSink& sink);

    void StampFrame(AVFrame& frame);

    CodecContextPtr m_context;
    FramePtr m_frame;
    int64_t m_nextTimestamp = AV_NOPTS_VALUE;
};

} // namespace Media
