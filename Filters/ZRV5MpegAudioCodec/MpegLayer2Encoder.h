/*
 * Joins an audio encoder filter and a COM configuration interface in one object. Callers set it up
 * through the interface; the base class gets its answers from CheckPcmFormat, for the formats
 * accepted, and MakeAudioSettings, for the encoder. The two sides meet in m_config.
 */
#pragma once
// The MPEG layer II encoder of the MPEG audio codec module: 16-bit PCM to
// MPEG-1 or MPEG-2 (by the input's rate) layer II through FFmpeg's mp2
// encoder, 128 kbit/s until told otherwise.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5MpegAudioCodec/MpegLayer2EncoderConfig.h"
#include "Media/Filters/EncoderAudioFilter.h"

class MpegLayer2Encoder final : public Media::EncoderAudioFilter, public MpegLayer2EncoderConfig {
public:
    MpegLayer2Encoder();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    // EncoderAudioFilter and the configuration interface each bring in IUnknown; forwarding both
    // to FilterBase keeps one reference count for the whole object.
    STDMETHODIMP_(ULONG) AddRef() override { return FilterBase::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return FilterBase::Release(); }

    STDMETHODIMP SetMpegVersion(INT version) override;
    // The reserved methods fill vtable slots. Their numbering comes from the order in
    // MpegLayer2EncoderConfig, not from the order here.
    STDMETHODIMP Reserved4() override { return E_NOTIMPL; }
    STDMETHODIMP SetLayer(INT layer) override;
    STDMETHODIMP Reserved6() override { return E_NOTIMPL; }
    STDMETHODIMP SetStereoMode(INT mode) override;
    STDMETHODIMP Reserved8() override { return E_NOTIMPL; }
    STDMETHODIMP SetBitrate(INT kbps) override;
    STDMETHODIMP Reserved10() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved11() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved12() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved13() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved14() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved15() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved16() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved17() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved18() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved19() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved20() override { return E_NOTIMPL; }
    STDMETHODIMP SetBitrateMode(INT mode) override;

protected:
    HRESULT CheckPcmFormat(const WAVEFORMATEX& format) const override;
    HRESULT MakeAudioSettings(const WAVEFORMATEX& input, Media::EncoderSettings* settings) const override;

private:
    // The constructor fills this by position and all fields are INT, so reordering them would swap
    // values without a compile error.
    struct Config {
        INT version;
        INT stereoMode;
        INT kbps;
    };

    // Under the filter lock.
    Config m_config;
    ModuleObjectToken m_token;
};
