#pragma once
// "VX AAC Audio Encoder": 16-bit PCM to AAC-LC through FFmpeg's aac
// encoder at the input's rate and channels, raw frames with the
// AudioSpecificConfig in the output type. Average bit rate (128 kbit/s
// until told otherwise) or quality mode.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5AACEncoder/AacEncoderConfig.h"
#include "Media/Filters/EncoderAudioFilter.h"

class AacEncoderFilter final : public Media::EncoderAudioFilter, public AacEncoderConfig {
public:
    AacEncoderFilter();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return FilterBase::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return FilterBase::Release(); }

    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved4() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved5() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved6() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved7() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved8() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved9() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved10() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved11() override { return E_NOTIMPL; }
    STDMETHODIMP SetBitrate(INT bitsPerSecond) override;
    STDMETHODIMP Reserved13() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved14() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved15() override { return E_NOTIMPL; }
    STDMETHODIMP SetQuality(INT quality) override;
    STDMETHODIMP Reserved17() override { return E_NOTIMPL; }
    STDMETHODIMP SetPeakBitrate(INT bitsPerSecond) override;

protected:
    HRESULT CheckPcmFormat(const WAVEFORMATEX& format) const override;
    HRESULT MakeAudioSettings(const WAVEFORMATEX& input, Media::EncoderSettings* settings) const override;

private:
    struct Mode {
        INT bitRate;
        // 0: average bit rate; 1 .. 100: quality mode.
        INT quality;
    };

    // Under the filter lock.
    Mode m_mode;
    ModuleObjectToken m_token;
};
