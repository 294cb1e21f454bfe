/*
 * Feeds uncompressed picture samples to an Encoder and derives its settings from the input media
 * type. MakeSettings reads size and rate through DescribeVideoInput and leaves the rest to the
 * derived class's MakeVideoSettings. RestartStream readies the layout, the converter and the
 * picture numbering that EncodeSample works with. Picture numbers count in the encoder's time base
 * and rise strictly from sample to sample, which m_lastPts ensures.
 */
#include "Media/Filters/VideoEncoderFilter.h"

#include "Media/DecodedTypes.h"
#include "Media/ReferenceTime.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <cmath>

namespace Media {

namespace {

constexpr AVRational DEFAULT_FRAME_RATE = {25, 1};
// MPEG-4 part 2 takes no time base beyond 16 bits.
constexpr int MAX_RATE_TERM = 65535;
// Relative, and about half of the 0.1 % that parts 30000/1001 from 30, so that such neighbours are
// told apart.
constexpr double SNAP_TOLERANCE = 0.0005;
constexpr AVRational STANDARD_RATES[] = {{24000, 1001}, {24, 1}, {25, 1},        {30000, 1001},
                                         {30, 1},       {50, 1}, {60000, 1001}, {60, 1}};

} // namespace

AVRational FrameRateOf(REFERENCE_TIME timePerFrame)
{
    if (timePerFrame <= 0)
        return DEFAULT_FRAME_RATE;
    // A frame time of 417083 gives 23.97604, which matches 24000/1001 but lies about 0.1 % off 24,
    // outside the tolerance.
    const double rate = static_cast<double>(UNITS_PER_SECOND) / static_cast<double>(timePerFrame);
    for (const AVRational standard : STANDARD_RATES)
        if (std::fabs(rate / av_q2d(standard) - 1.0) < SNAP_TOLERANCE)
            return standard;
    // Other rates, such as 15, become a fraction with both terms within the limit. A rate too
    // small for that comes out as 0 and falls back to the default.
    const AVRational near = av_d2q(rate, MAX_RATE_TERM);
    return near.num > 0 && near.den > 0 ? near : DEFAULT_FRAME_RATE;
}

HRESULT DescribeVideoInput(const AM_MEDIA_TYPE& type, VideoInput* input)
{
    PictureLayout layout;
    HRESULT hr = LayoutFromMediaType(type, &layout);
    if (FAILED(hr))
        return hr;
    VideoInput result;
    result.width = layout.width;
    result.height = layout.height;
    REFERENCE_TIME timePerFrame = 0;
    // The else branch reads a VIDEOINFOHEADER2 unasked: it relies on LayoutFromMediaType having
    // refused each format type but these two.
    if (type.formattype == FORMAT_VideoInfo) {
        timePerFrame = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->AvgTimePerFrame;
    } else {
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat);
        timePerFrame = info->AvgTimePerFrame;
        // The fields are unsigned; values above INT_MAX do not fit an AVRational and count as not
        // given. 1024 by 576 is stored as 16/9.
        if (info->dwPictAspectRatioX > 0 && info->dwPictAspectRatioY > 0 && info->dwPictAspectRatioX <= INT_MAX &&
            info->dwPictAspectRatioY <= INT_MAX)
            av_reduce(&result.displayAspect.num, &result.displayAspect.den, info->dwPictAspectRatioX,
                      info->dwPictAspectRatioY, INT_MAX);
    }
    result.frameRate = FrameRateOf(timePerFrame);
    *input = result;
    return S_OK;
}

HRESULT VideoEncoderFilter::CheckInputType(const MediaType& mt) const
{
    PictureLayout layout;
    return SUCCEEDED(LayoutFromMediaType(mt, &layout)) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT VideoEncoderFilter::MakeSettings(const MediaType& input, bool trial, EncoderSettings* settings) const
{
    VideoInput video;
    const HRESULT hr = DescribeVideoInput(input, &video);
    if (FAILED(hr))
        return hr;
    settings->width = video.width;
    settings->height = video.height;
    settings->frameRate = video.frameRate;
    // A trial only tells the output type, which the thread count leaves as
    // it is; worker threads would just make every configuration call slow.
    if (trial)
        settings->threads = 1;
    return MakeVideoSettings(video, trial, settings);
}

// Has to run before the first EncodeSample of a stream: m_layout decides how many bytes a sample
// must have, and without a last number the next sample may take 0 again.
void VideoEncoderFilter::RestartStream(const MediaType& input, const Encoder&)
{
    LayoutFromMediaType(input, &m_layout);
    m_converter = PictureConverter(ScalerFlags());
    m_lastPts = AV_NOPTS_VALUE;
}

LONG VideoEncoderFilter::MaxPacketSize(const MediaType& input) const
{
    PictureLayout layout;
    if (FAILED(LayoutFromMediaType(input, &layout)))
        return 0;
    // Headroom over a raw 32-bit picture for codecs that expand noise.
    constexpr LONG HEADROOM = 65536;
    // 1920 x 1080 gives 8294400 + 65536 = 8359936 bytes.
    return layout.width * layout.height * 4 + HEADROOM;
}

HRESULT VideoEncoderFilter::EncodeSample(IMediaSample* sample, Encoder& encoder, const PacketSink& sink)
{
    BYTE* data = nullptr;
    HRESULT hr = sample->GetPointer(&data);
    if (FAILED(hr))
        return hr;
    const LONG length = sample->GetActualDataLength();
    // The sample must hold a whole picture, as the conversion reads by layout; bytes beyond it do
    // no harm.
    if (length <= 0 || static_cast<DWORD>(length) < ImageSize(m_layout))
        return VFW_E_BUFFER_UNDERFLOW;
    FramePtr frame;
    // A new frame for each sample, since an encoder with lookahead or B-frames can hold on to
    // earlier ones.
    hr = encoder.MakeFrame(&frame);
    if (SUCCEEDED(hr))
        hr = m_converter.BufferToFrame(m_layout, data, static_cast<DWORD>(length), *frame);
    if (FAILED(hr))
        return hr;
    const AVRational timeBase = encoder.Context().time_base;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    // The lowest number still free, and the one a sample without a time gets.
    int64_t pts = m_lastPts == AV_NOPTS_VALUE ? 0 : m_lastPts + 1;
    if (SUCCEEDED(sample->GetTime(&start, &stop))) {
        // In a time base of 1/25, a sample 1'210'000 units after Anchor() lies at 3.025 and
        // becomes picture 3, or 4 if 3 is taken. One before the anchor cannot go below the first
        // free number.
        const int64_t timed = av_rescale_q_rnd(start - Anchor(), REFERENCE_TIME_BASE, timeBase,
                                               static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
        // Two samples in one picture slot: the later one moves on.
        pts = std::max(pts, timed);
    }
    frame->pts = pts;
    // A fixed quantiser is taken from each picture, not from the context.
    if (encoder.Context().flags & AV_CODEC_FLAG_QSCALE)
        frame->quality = encoder.Context().global_quality;
    // Kept before encoding, so a number is used up even when Encode fails.
    m_lastPts = pts;
    return encoder.Encode(frame.get(), sink);
}

} // namespace Media
