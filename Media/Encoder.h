#pragma once
// libavcodec encoding: frames in, packets out through a callback, with
// two-pass statistics and encoder options set through av_opt.

#include "Media/FFmpegHandles.h"
#include "Platform/Win32/HResult.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Media {

// Receives each encoded packet, times in the encoder's time base; a failure
// stops encoding and is returned.
using PacketSink = std::function<HRESULT(AVPacket& packet)>;

enum class EncoderPass { Single, First, Second };

struct EncoderSettings {
    // libavcodec's encoder name: "mpeg4", "libx264", "flv", "aac", ...
    std::string codecName;
    int64_t bitRate = 0;
    int threads = 0;
    // Video.
    int width = 0;
    int height = 0;
    AVRational frameRate = {0, 1};
    AVRational sampleAspect = {0, 1};
    // AV_PIX_FMT_NONE: the encoder's first choice.
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
    // Negative values keep the encoder's defaults.
    int keyFrameInterval = -1;
    int maxBFrames = -1;
    // Audio.
    int sampleRate = 0;
    int channels = 0;
    // Extra data in the stream parameters instead of in-band, as MP4 and FLV want.
    bool globalHeader = false;
    // Two-pass: the first pass writes statsFile, complete once the drained
    // encoder is destroyed; the second pass reads it.
    EncoderPass pass = EncoderPass::Single;
    std::string statsFile;
    // Codec options by name, applied with av_opt (x264's "preset",
    // "x264-params", "qscale"...); an unknown name fails the creation.
    std::vector<std::pair<std::string, std::string>> options;
};

class Encoder {
public:
    static HRESULT Create(const EncoderSettings& settings, std::unique_ptr<Encoder>* result);
    ~Encoder();

    // A null frame drains the packets still held at the end of the stream.
    HRESULT Encode(const AVFrame* frame, const PacketSink& sink);

    const AVCodecContext& Context() const { return *m_context; }
    // Samples each audio frame must hold; 0 when any count will do.
    int FrameSize() const;
    // A frame of the encoder's own picture or sample format and size.
    HRESULT MakeFrame(FramePtr* frame, int samples = 0) const;
    // The stream's parameters for a multiplexer or a media type.
    HRESULT GetParameters(AVCodecParameters* parameters) const;

private:
    Encoder() = default;
    HRESULT Open(const AVCodec& codec, const EncoderSettings& settings);
    HRESULT ReceiveAll(const PacketSink& sink);
    void AppendStatistics();

    CodecContextPtr m_context;
    PacketPtr m_packet;
    // The library's own statistics handling (x264) or ours.
    bool m_collectStatistics = false;
    std::string m_statsFile;
    std::string m_statistics;
    bool m_drained = false;
};

} // namespace Media
