#pragma once
// "Ogg Vorbis audio encoder filter.": 16-bit mono or stereo PCM to Vorbis
// through libvorbis at the input's rate and channels, in quality mode or
// managed by bit rates as SetBitrates chose; libvorbis's own default until
// then.

#include "Filters/Common/FilterModule.h"
#include "Filters/VxOggVorbisEncoder/VorbisEncoderConfig.h"
#include "Media/Filters/EncoderAudioFilter.h"

class VorbisEncoderFilter final : public Media::EncoderAudioFilter, public VorbisEncoderConfig {
public:
    VorbisEncoderFilter();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return FilterBase::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return FilterBase::Release(); }

    STDMETHODIMP SetBitrates(INT minimum, INT nominal, INT maximum, INT quality) override;
    STDMETHODIMP GetBitrates(INT* minimum, INT* nominal, INT* maximum, INT* quality, INT* sampleRate,
                             INT* channels) override;

protected:
    HRESULT CheckPcmFormat(const WAVEFORMATEX& format) const override;
    HRESULT MakeAudioSettings(const WAVEFORMATEX& input, Media::EncoderSettings* settings) const override;

private:
    // -1: not set.
    struct Rates {
        INT minimum = -1;
        INT nominal = -1;
        INT maximum = -1;
        INT quality = -1;
    };

    // Under the filter lock.
    Rates m_rates;
    ModuleObjectToken m_token;
};
