/*
 * Builds the media types for DV streams. The interleaved type wraps a DVINFO block directly, while
 * the separate video and audio types are described as FFmpeg codec parameters and translated by
 * MediaTypeFromCodec. The functions share no state.
 */
#include "Media/Filters/SplitterDvInfo.h"

#include "Media/FFmpegHandles.h"
#include "Media/MediaTypeMapping.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <memory>

namespace Media {

namespace {

struct CodecParametersDeleter {
    void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
using CodecParametersPtr = std::unique_ptr<AVCodecParameters, CodecParametersDeleter>;

constexpr int kSmallDvWidth = 720;

} // namespace

// A handler of zero falls back to the dvsd code. *type is replaced before the format block is set,
// so it changes even if SetFormat fails.
HRESULT DvInterleavedType(DWORD handler, const DVINFO& info, MediaType* type)
{
    if (!type)
        return E_POINTER;
    *type = MediaType(MEDIATYPE_Interleaved, MediaSubtypeFromFourCC(handler ? handler : MAKEFOURCC('d', 'v', 's', 'd')),
                      FORMAT_DvInfo);
    return type->SetFormat(&info, sizeof info);
}

HRESULT DvVideoTypeFor(const DvStreamFacts& facts, MediaType* type)
{
    CodecParametersPtr parameters(avcodec_parameters_alloc());
    if (!parameters)
        return E_OUTOFMEMORY;
    parameters->codec_type = AVMEDIA_TYPE_VIDEO;
    parameters->codec_id = AV_CODEC_ID_DVVIDEO;
    parameters->width = kSmallDvWidth;
    // 625-line systems have 576 active lines at 25 frames per second, the others 480 at
    // 30000/1001.
    parameters->height = facts.system50 ? 576 : 480;
    // Needs the width and height set above.
    parameters->sample_aspect_ratio = DvSampleAspect(facts.wide, parameters->width, parameters->height);
    const AVRational rate = facts.system50 ? AVRational{25, 1} : AVRational{30000, 1001};
    return Media::MediaTypeFromCodec(*parameters, rate, Media::ContainerKind::Dv, type);
}

HRESULT DvAudioTypeFor(const DvStreamFacts& facts, MediaType* type)
{
    if (facts.sampleRate <= 0)
        return VFW_E_UNSUPPORTED_AUDIO;
    CodecParametersPtr parameters(avcodec_parameters_alloc());
    if (!parameters)
        return E_OUTOFMEMORY;
    parameters->codec_type = AVMEDIA_TYPE_AUDIO;
    parameters->codec_id = AV_CODEC_ID_PCM_S16LE;
    parameters->sample_rate = facts.sampleRate;
    av_channel_layout_default(&parameters->ch_layout, 2);
    parameters->bits_per_coded_sample = 16;
    // Two channels of 2 bytes each make 4 bytes per block.
    parameters->block_align = 4;
    // Widened before multiplying; 48,000 Hz gives 1,536,000 bit/s.
    parameters->bit_rate = int64_t{facts.sampleRate} * 4 * 8;
    return Media::MediaTypeFromCodec(*parameters, {0, 1}, Media::ContainerKind::Dv, type);
}

} // namespace Media
