#pragma once
// "VX LameWrapper": 16-bit PCM to MP3 through libmp3lame, configured by
// the BE_CONFIG record. Until a record is set the MP3 keeps the input's
// rate and channels at 128 kbit/s.

#include "Filters/Common/FilterModule.h"
#include "Filters/VxLameWrapper/LameEncoderConfig.h"
#include "Media/Filters/EncoderAudioFilter.h"

#include <optional>

class LameEncoderFilter final : public Media::EncoderAudioFilter, public LameEncoderConfig {
public:
    LameEncoderFilter();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return FilterBase::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return FilterBase::Release(); }

    STDMETHODIMP GetConfig(BE_CONFIG* config) override;
    STDMETHODIMP SetConfig(BE_CONFIG config) override;

protected:
    HRESULT MakeAudioSettings(const WAVEFORMATEX& input, Media::EncoderSettings* settings) const override;

private:
    BE_CONFIG EffectiveConfig(const WAVEFORMATEX* input) const;

    // Under the filter lock; empty until SetConfig.
    std::optional<BE_CONFIG> m_config;
    ModuleObjectToken m_token;
};
