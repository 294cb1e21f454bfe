#pragma once
// An encoder of uncompressed pictures: YV12, YUY2, RGB32 or RGB24 with
// FORMAT_VideoInfo or FORMAT_VideoInfo2. Each sample becomes one picture,
// converted (and scaled, where the encoder's size differs) to the encoder's
// format; pictures are numbered from their sample times at the encoder's
// frame rate, which is the input's (25 frames/s when it gives none).

#include "Media/Filters/EncoderFilter.h"
#include "Media/PictureConverter.h"
#include "Media/PictureLayout.h"

namespace Media {

// What the encoder's input carries.
struct VideoInput {
    int width = 0;
    int height = 0;
    AVRational frameRate = {25, 1};
    // The picture's width to height; {0, 1} when the type gives none.
    AVRational displayAspect = {0, 1};
};

HRESULT DescribeVideoInput(const AM_MEDIA_TYPE& type, VideoInput* input);
// A rate from AvgTimePerFrame, snapped to the broadcast rate it stands for
// (333667 gives 30000/1001) and kept within the time bases codecs take.
AVRational FrameRateOf(REFERENCE_TIME timePerFrame);

class VideoEncoderFilter : public EncoderFilter {
protected:
    explicit VideoEncoderFilter(REFCLSID clsid) : EncoderFilter(clsid) {}

    // settings holds the input's size and rate; the codec fills in the rest.
    virtual HRESULT MakeVideoSettings(const VideoInput& input, bool trial, EncoderSettings* settings) const = 0;
    // libswscale's kernel when a picture must be scaled.
    virtual int ScalerFlags() const { return SWS_BICUBIC; }

    HRESULT CheckInputType(const MediaType& mt) const override;
    HRESULT MakeSettings(const MediaType& input, bool trial, EncoderSettings* settings) const override;
    HRESULT EncodeSample(IMediaSample* sample, Encoder& encoder, const PacketSink& sink) override;
    void RestartStream(const MediaType& input, const Encoder& encoder) override;
    LONG MaxPacketSize(const MediaType& input) const override;

private:
    PictureLayout m_layout;
    PictureConverter m_converter;
    int64_t m_lastPts = AV_NOPTS_VALUE;
};

} // namespace Media
