/*
 * Builds default BE_CONFIG records, checks records and translates them into libmp3lame settings.
 * MakeSettings runs Validate first, so nothing is written for a refused record. Both take the rate
 * from OutputRate, which means the rate that was checked is the rate that is encoded.
 */
#include "Filters/VxLameWrapper/LameConfiguration.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

extern "C" {
#include <libavutil/avutil.h>
}

namespace Lame {

namespace {

constexpr DWORD DEFAULT_RATE = 44100;
constexpr DWORD DEFAULT_BITRATE = 128;
constexpr DWORD DEFAULT_MAX_BITRATE = 320;
constexpr LONG NO_PRESET = -1;
constexpr INT NO_VBR_METHOD = -1;
constexpr INT DEFAULT_VBR_QUALITY = 4;
constexpr INT WORST_VBR_QUALITY = 9;
// dwMpegVersion's values.
constexpr DWORD MPEG2 = 0;
constexpr DWORD MPEG1 = 1;

// Which of the two rate tables holds the output rate decides which bit rate table applies.
constexpr DWORD MPEG1_RATES[] = {32000, 44100, 48000};
constexpr DWORD LOWER_RATES[] = {8000, 11025, 12000, 16000, 22050, 24000};
constexpr DWORD MPEG1_BITRATES[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr DWORD LOWER_BITRATES[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

template <size_t N>
bool Contains(const DWORD (&values)[N], DWORD value)
{
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

DWORD OutputRate(const BE_CONFIG& config)
{
    return config.dwReSampleRate ? config.dwReSampleRate : config.dwSampleRate;
}

} // namespace

BE_CONFIG DefaultConfig(DWORD inputRate, WORD inputChannels)
{
    BE_CONFIG config;
    // Zeroing also sets dwReSampleRate and bEnableVBR to 0, so the default keeps the input's rate
    // and uses a constant bit rate.
    std::memset(&config, 0, sizeof config);
    config.dwConfig = BE_CONFIG_LAME;
    config.dwStructVersion = BE_CONFIG_VERSION;
    config.dwStructSize = sizeof config;
    // The rate is not checked here: 96000 goes into the record as it is, and Validate refuses it
    // later.
    config.dwSampleRate = inputRate ? inputRate : DEFAULT_RATE;
    // An unknown channel count of 0, or more than two channels, gives joint stereo.
    config.nMode = inputChannels == 1 ? BE_MP3_MODE_MONO : BE_MP3_MODE_JSTEREO;
    // 128 is in both bit rate tables, so the default suits every supported rate.
    config.dwBitrate = DEFAULT_BITRATE;
    config.dwMaxBitrate = DEFAULT_MAX_BITRATE;
    config.nPreset = NO_PRESET;
    config.dwMpegVersion = Contains(MPEG1_RATES, config.dwSampleRate) ? MPEG1 : MPEG2;
    config.bOriginal = TRUE;
    config.nVBRQuality = DEFAULT_VBR_QUALITY;
    config.nVbrMethod = NO_VBR_METHOD;
    return config;
}

HRESULT Validate(const BE_CONFIG& config)
{
    if (config.dwConfig != BE_CONFIG_LAME || config.dwStructSize != sizeof(BE_CONFIG))
        return E_INVALIDARG;
    if (config.nMode < BE_MP3_MODE_STEREO || config.nMode > BE_MP3_MODE_MONO)
        return E_INVALIDARG;
    const DWORD rate = OutputRate(config);
    const bool mpeg1 = Contains(MPEG1_RATES, rate);
    if (!mpeg1 && !Contains(LOWER_RATES, rate))
        return E_INVALIDARG;
    // With VBR on, dwBitrate is not looked at and may hold anything.
    if (config.bEnableVBR)
        return config.nVBRQuality >= 0 && config.nVBRQuality <= WORST_VBR_QUALITY ? S_OK : E_INVALIDARG;
    // At 48000 Hz 320 is accepted and 144 refused; at 22050 Hz it is the other way round.
    return (mpeg1 ? Contains(MPEG1_BITRATES, config.dwBitrate) : Contains(LOWER_BITRATES, config.dwBitrate))
               ? S_OK
               : E_INVALIDARG;
}

// Options are appended, not replaced, so a settings object passed in twice would collect
// duplicates.
HRESULT MakeSettings(const BE_CONFIG& config, Media::EncoderSettings* settings)
{
    const HRESULT hr = Validate(config);
    if (FAILED(hr))
        return hr;
    settings->codecName = "libmp3lame";
    settings->sampleRate = static_cast<int>(OutputRate(config));
    settings->channels = config.nMode == BE_MP3_MODE_MONO ? 1 : 2;
    // libmp3lame has no dual-channel mode: two independent channels are
    // the nearest it makes.
    if (settings->channels == 2)
        settings->options.emplace_back("joint_stereo", config.nMode == BE_MP3_MODE_JSTEREO ? "1" : "0");
    if (config.bEnableVBR) {
        // The qscale flag makes libavcodec's wrapper take its VBR quality from global_quality,
        // which it divides by FF_QP2LAMBDA (118). Quality 4 is therefore passed as 472.
        settings->options.emplace_back("flags", "+qscale");
        settings->options.emplace_back("global_quality", std::to_string(config.nVBRQuality * FF_QP2LAMBDA));
    } else {
        // From kbit/s to bit/s: 128 becomes 128000.
        settings->bitRate = static_cast<int64_t>(config.dwBitrate) * 1000;
    }
    return S_OK;
}

} // namespace Lame
