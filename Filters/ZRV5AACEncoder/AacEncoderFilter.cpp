/*
 * Keeps one choice, average bit rate or quality, in m_mode and turns it into settings for FFmpeg's
 * aac encoder. The setters check their argument and pass a complete new Mode to
 * ChangeConfiguration; MakeAudioSettings then reads m_mode. A quality of 0 stands for bit rate
 * mode, which is why valid qualities start at 1.
 */
#include "Filters/ZRV5AACEncoder/AacEncoderFilter.h"

extern "C" {
#include <libavutil/avutil.h>
}

#include <string>

namespace {

constexpr INT DEFAULT_BITRATE = 128'000;
constexpr INT NO_PEAK_LIMIT = -1;
constexpr INT LOWEST_QUALITY = 1;
constexpr INT BEST_QUALITY = 100;
// FFmpeg's aac takes quality 0.1 .. 2 (in units of FF_QP2LAMBDA); ours
// 1 .. 100 spreads over that range.
constexpr double ENCODER_LOWEST_QUALITY = 0.1;
constexpr double ENCODER_BEST_QUALITY = 2.0;
// Channel configurations AAC's AudioSpecificConfig can name without a
// program config element.
constexpr WORD MAX_CHANNELS = 6;

} // namespace

AacEncoderFilter::AacEncoderFilter() : EncoderAudioFilter(CLSID_ZRV5AacEncoder), m_mode{DEFAULT_BITRATE, 0} {}

STDMETHODIMP AacEncoderFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_AacEncoderConfig) {
        *ppv = static_cast<AacEncoderConfig*>(this);
        AddRef();
        return S_OK;
    }
    return EncoderAudioFilter::QueryInterface(riid, ppv);
}

STDMETHODIMP AacEncoderFilter::SetBitrate(INT bitsPerSecond)
{
    if (bitsPerSecond <= 0)
        return E_INVALIDARG;
    // The zero quality is what ends quality mode.
    const Mode wanted = {bitsPerSecond, 0};
    return ChangeConfiguration(m_mode, wanted);
}

STDMETHODIMP AacEncoderFilter::SetQuality(INT quality)
{
    if (quality < LOWEST_QUALITY || quality > BEST_QUALITY)
        return E_INVALIDARG;
    // Taken before m_mode.bitRate is read, so the rate cannot change between that read and the
    // update. The mutex is recursive, so the same thread may lock it again further down.
    std::lock_guard<std::recursive_mutex> lock(Lock());
    const Mode wanted = {m_mode.bitRate, quality};
    return ChangeConfiguration(m_mode, wanted);
}

STDMETHODIMP AacEncoderFilter::SetPeakBitrate(INT bitsPerSecond)
{
    // Nothing is stored: -1 merely confirms that there is no limit.
    return bitsPerSecond == NO_PEAK_LIMIT ? S_OK : E_NOTIMPL;
}

HRESULT AacEncoderFilter::CheckPcmFormat(const WAVEFORMATEX& format) const
{
    return format.nChannels <= MAX_CHANNELS ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT AacEncoderFilter::MakeAudioSettings(const WAVEFORMATEX& input, Media::EncoderSettings* settings) const
{
    settings->codecName = "aac";
    settings->sampleRate = static_cast<int>(input.nSamplesPerSec);
    settings->channels = input.nChannels;
    // Raw frames: the decoder's configuration travels in the media type.
    settings->globalHeader = true;
    if (m_mode.quality > 0) {
        // The floating-point factor comes first, so the division is not cut to an integer. Quality
        // 50 gives 0.1 + 1.9 * 49 / 99 = 1.04, and times 118 that is passed on as 122.
        const double scale = ENCODER_LOWEST_QUALITY + (ENCODER_BEST_QUALITY - ENCODER_LOWEST_QUALITY) *
                                                          (m_mode.quality - LOWEST_QUALITY) /
                                                          (BEST_QUALITY - LOWEST_QUALITY);
        settings->options.emplace_back("flags", "+qscale");
        settings->options.emplace_back("global_quality", std::to_string(static_cast<int>(scale * FF_QP2LAMBDA)));
    } else {
        settings->bitRate = m_mode.bitRate;
    }
    return S_OK;
}
