#include "Media/Filters/SplitterDvInfo.h"

#include "Media/FFmpegHandles.h"
#include "Media/MediaTypeMapping.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <iterator>
#include <memory>

namespace Media {

namespace {

struct CodecParametersDeleter {
    void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
using CodecParametersPtr = std::unique_ptr<AVCodecParameters, CodecParametersDeleter>;

// Source packs hold PC1..PC4 in a DWORD's bytes 0..3. PC3 bit 5 is the
// 50/60 flag of both packs; PC4 bits 3..5 the audio sampling frequency.
constexpr DWORD kSystem50Bit = 1u << 21;
constexpr int kRateShift = 27;
constexpr DWORD kRateMask = 7;
constexpr int kRates[] = {48000, 44100, 32000};
constexpr int kSmallDvWidth = 720;

int RateCode(int sampleRate)
{
    for (DWORD code = 0; code < std::size(kRates); ++code)
        if (kRates[code] == sampleRate)
            return static_cast<int>(code);
    return -1;
}

} // namespace

DvStreamFacts ReadDvInfo(const DVINFO& info)
{
    DvStreamFacts facts;
    facts.system50 = (info.dwDVVAuxSrc & kSystem50Bit) != 0;
    const DWORD code = (info.dwDVAAuxSrc >> kRateShift) & kRateMask;
    facts.sampleRate = code < std::size(kRates) ? kRates[code] : 0;
    return facts;
}

DVINFO MakeDvInfo(const DvStreamFacts& facts)
{
    DVINFO info = {};
    const DWORD system = facts.system50 ? kSystem50Bit : 0;
    info.dwDVVAuxSrc = system;
    // A rate DV cannot carry leaves the pack saying "no sound" (all ones).
    const int code = RateCode(facts.sampleRate);
    info.dwDVAAuxSrc = system | (code >= 0 ? static_cast<DWORD>(code) << kRateShift : kRateMask << kRateShift);
    return info;
}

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
    parameters->height = facts.system50 ? 576 : 480;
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
    parameters->block_align = 4;
    parameters->bit_rate = int64_t{facts.sampleRate} * 4 * 8;
    return Media::MediaTypeFromCodec(*parameters, {0, 1}, Media::ContainerKind::Dv, type);
}

} // namespace Media
