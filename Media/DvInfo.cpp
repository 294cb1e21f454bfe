#include "Media/DvInfo.h"

extern "C" {
#include <libavutil/mathematics.h>
}

#include <climits>
#include <cstring>
#include <iterator>

namespace Media {

namespace {

// Packs hold PC1..PC4 in a DWORD's bytes 0..3. PC3 bit 5 is the 50/60 flag
// of both source packs; PC4 bits 3..5 the audio sampling frequency; PC2
// bits 0..2 of the video control pack the display mode.
constexpr DWORD kSystem50Bit = 1u << 21;
constexpr int kRateShift = 27;
constexpr DWORD kRateMask = 7;
constexpr int kRates[] = {48000, 44100, 32000};
constexpr int kDisplayShift = 8;
constexpr DWORD kDisplayMask = 7;
// Full-height 16:9; consumer DV also uses all ones for it.
constexpr DWORD kDisplayWide = 2;
constexpr DWORD kDisplayWideConsumer = 7;
// A pack that is not recorded reads as all ones.
constexpr DWORD kNoPack = 0xFFFFFFFF;

int RateCode(int sampleRate)
{
    for (DWORD code = 0; code < std::size(kRates); ++code)
        if (kRates[code] == sampleRate)
            return static_cast<int>(code);
    return -1;
}

void SetDisplayWide(DVINFO& info, bool wide)
{
    if (info.dwDVVAuxCtl == kNoPack)
        info.dwDVVAuxCtl = 0;
    info.dwDVVAuxCtl &= ~(kDisplayMask << kDisplayShift);
    if (wide)
        info.dwDVVAuxCtl |= kDisplayWide << kDisplayShift;
}

// 14:9 lies between 4:3 and 16:9.
bool IsWide(int width, int height, AVRational sample)
{
    return int64_t{9} * width * sample.num > int64_t{14} * height * sample.den;
}

} // namespace

DvStreamFacts ReadDvInfo(const DVINFO& info)
{
    DvStreamFacts facts;
    facts.system50 = (info.dwDVVAuxSrc & kSystem50Bit) != 0;
    const DWORD code = (info.dwDVAAuxSrc >> kRateShift) & kRateMask;
    facts.sampleRate = code < std::size(kRates) ? kRates[code] : 0;
    const DWORD display = (info.dwDVVAuxCtl >> kDisplayShift) & kDisplayMask;
    facts.wide = info.dwDVVAuxCtl != kNoPack && (display == kDisplayWide || display == kDisplayWideConsumer);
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
    SetDisplayWide(info, facts.wide);
    return info;
}

void SetDvDisplayFromStream(DVINFO& info, const AVCodecParameters& parameters)
{
    const AVRational sample = parameters.sample_aspect_ratio;
    if (parameters.width <= 0 || parameters.height <= 0 || sample.num <= 0 || sample.den <= 0)
        return;
    SetDisplayWide(info, IsWide(parameters.width, parameters.height, sample));
}

AVRational DvSampleAspect(bool wide, int width, int height)
{
    const AVRational display = wide ? AVRational{16, 9} : AVRational{4, 3};
    AVRational sample = {0, 1};
    if (width > 0 && height > 0)
        av_reduce(&sample.num, &sample.den, int64_t{display.num} * height, int64_t{display.den} * width, INT_MAX);
    return sample;
}

DVINFO DvInfoForPictures(const AVCodecParameters& parameters)
{
    DVINFO info = {};
    if (parameters.extradata && parameters.extradata_size == static_cast<int>(sizeof info)) {
        std::memcpy(&info, parameters.extradata, sizeof info);
    } else {
        DvStreamFacts facts;
        facts.system50 = parameters.height != 480;
        info = MakeDvInfo(facts);
    }
    SetDvDisplayFromStream(info, parameters);
    return info;
}

} // namespace Media
