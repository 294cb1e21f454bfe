/*
 * Keeps the encoder's BE_CONFIG record, serves it to callers and supplies the encoder settings
 * made from it. GetConfig and MakeAudioSettings both go through EffectiveConfig, so callers read
 * the same record that the settings are built from.
 */
#include "Filters/VxLameWrapper/LameEncoderFilter.h"

#include "Filters/VxLameWrapper/LameConfiguration.h"

LameEncoderFilter::LameEncoderFilter() : EncoderAudioFilter(CLSID_VxLameWrapper) {}

STDMETHODIMP LameEncoderFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_LameEncoderConfig) {
        *ppv = static_cast<LameEncoderConfig*>(this);
        AddRef();
        return S_OK;
    }
    return EncoderAudioFilter::QueryInterface(riid, ppv);
}

// A record that was set wins over the input's format, even if the input changes later. Otherwise
// the default is worked out afresh on each call, from the format or, with null, from rate and
// channels of 0.
BE_CONFIG LameEncoderFilter::EffectiveConfig(const WAVEFORMATEX* input) const
{
    if (m_config)
        return *m_config;
    return input ? Lame::DefaultConfig(input->nSamplesPerSec, input->nChannels) : Lame::DefaultConfig(0, 0);
}

STDMETHODIMP LameEncoderFilter::GetConfig(BE_CONFIG* config)
{
    if (!config)
        return E_POINTER;
    // The record is input as well as output: these two fields are read before it is overwritten.
    if (config->dwConfig != BE_CONFIG_LAME || config->dwStructSize != sizeof(BE_CONFIG))
        return E_INVALIDARG;
    std::lock_guard<std::recursive_mutex> lock(Lock());
    *config = EffectiveConfig(Input()->IsConnected() ? Media::Pcm16Format(Input()->CurrentMediaType()) : nullptr);
    return S_OK;
}

STDMETHODIMP LameEncoderFilter::SetConfig(BE_CONFIG config)
{
    // A refused record returns here and leaves m_config as it was.
    const HRESULT hr = Lame::Validate(config);
    if (FAILED(hr))
        return hr;
    std::optional<BE_CONFIG> wanted = config;
    return ChangeConfiguration(m_config, wanted);
}

HRESULT LameEncoderFilter::MakeAudioSettings(const WAVEFORMATEX& input, Media::EncoderSettings* settings) const
{
    return Lame::MakeSettings(EffectiveConfig(&input), settings);
}
