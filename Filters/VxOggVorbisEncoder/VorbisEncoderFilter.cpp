/*
 * Checks the rates or quality a caller sets and turns them into settings for FFmpeg's libvorbis
 * encoder. SetBitrates hands an accepted set to ChangeConfiguration along with m_rates, and
 * MakeAudioSettings reads m_rates to fill the encoder's settings. A set quality comes first in
 * both, so rates given with it are neither range-checked nor passed on.
 */
#include "Filters/VxOggVorbisEncoder/VorbisEncoderFilter.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

extern "C" {
#include <libavutil/avutil.h>
}

#include <string>

namespace {

// Lies inside the quality range too, so a quality of -0.01 cannot be asked for: it reads as "not
// set".
constexpr INT NOT_SET = -1;
// Hundredths of libvorbis's quality scale, -1 .. 10.
constexpr INT LOWEST_QUALITY = -100;
constexpr INT BEST_QUALITY = 1000;
constexpr INT QUALITY_STEPS_PER_UNIT = 100;
// libvorbis loses a block of memory with every encoder it sets up for more
// channels; the audio chain never asks for more.
constexpr WORD MAX_CHANNELS = 2;

bool IsSet(INT value)
{
    return value != NOT_SET;
}

} // namespace

VorbisEncoderFilter::VorbisEncoderFilter() : EncoderAudioFilter(CLSID_VxOggVorbisEncoder) {}

STDMETHODIMP VorbisEncoderFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_VorbisEncoderConfig) {
        *ppv = static_cast<VorbisEncoderConfig*>(this);
        AddRef();
        return S_OK;
    }
    return EncoderAudioFilter::QueryInterface(riid, ppv);
}

STDMETHODIMP VorbisEncoderFilter::SetBitrates(INT minimum, INT nominal, INT maximum, INT quality)
{
    if (IsSet(quality)) {
        if (quality < LOWEST_QUALITY || quality > BEST_QUALITY)
            return E_INVALIDARG;
    } else {
        // All four values at -1 pass and bring back the encoder's default, but any single rate
        // needs a positive nominal. With nominal 128000 a minimum of 64000 passes and one of
        // 160000 is refused.
        const bool anySet = IsSet(minimum) || IsSet(nominal) || IsSet(maximum);
        if (anySet && nominal <= 0)
            return E_INVALIDARG;
        if ((IsSet(minimum) && (minimum <= 0 || minimum > nominal)) ||
            (IsSet(maximum) && (maximum <= 0 || maximum < nominal)))
            return E_INVALIDARG;
    }
    const Rates wanted = {minimum, nominal, maximum, quality};
    return ChangeConfiguration(m_rates, wanted);
}

STDMETHODIMP VorbisEncoderFilter::GetBitrates(INT* minimum, INT* nominal, INT* maximum, INT* quality,
                                              INT* sampleRate, INT* channels)
{
    if (!minimum || !nominal || !maximum || !quality || !sampleRate || !channels)
        return E_POINTER;
    // Keeps the four values from being read halfway through a change.
    std::lock_guard<std::recursive_mutex> lock(Lock());
    *minimum = m_rates.minimum;
    *nominal = m_rates.nominal;
    *maximum = m_rates.maximum;
    *quality = m_rates.quality;
    const WAVEFORMATEX* input = Input()->IsConnected() ? Media::Pcm16Format(Input()->CurrentMediaType()) : nullptr;
    *sampleRate = input ? static_cast<INT>(input->nSamplesPerSec) : 0;
    *channels = input ? input->nChannels : 0;
    return S_OK;
}

HRESULT VorbisEncoderFilter::CheckPcmFormat(const WAVEFORMATEX& format) const
{
    return format.nChannels <= MAX_CHANNELS ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT VorbisEncoderFilter::MakeAudioSettings(const WAVEFORMATEX& input, Media::EncoderSettings* settings) const
{
    settings->codecName = "libvorbis";
    settings->sampleRate = static_cast<int>(input.nSamplesPerSec);
    settings->channels = input.nChannels;
    if (IsSet(m_rates.quality)) {
        settings->options.emplace_back("flags", "+qscale");
        // Multiplying before dividing keeps the hundredths: 550 becomes 550 * 118 / 100 = 649,
        // which is 5.5 in units of FF_QP2LAMBDA.
        settings->options.emplace_back("global_quality",
                                       std::to_string(m_rates.quality * FF_QP2LAMBDA / QUALITY_STEPS_PER_UNIT));
    } else if (IsSet(m_rates.nominal)) {
        // Reached only without a quality; with no nominal either, the settings carry no rate at
        // all.
        settings->bitRate = m_rates.nominal;
        if (IsSet(m_rates.minimum))
            settings->options.emplace_back("minrate", std::to_string(m_rates.minimum));
        if (IsSet(m_rates.maximum))
            settings->options.emplace_back("maxrate", std::to_string(m_rates.maximum));
    }
    return S_OK;
}
