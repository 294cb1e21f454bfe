#pragma once
// "ZRV5 MPEG1/2 Vedeo  Codec": pictures to MPEG-1 or MPEG-2 video with a
// fixed GOP structure and constant, variable or average bit rate. Any input
// rate is taken: one the version cannot code is coded at its nearest own.
// Configuration is refused while the filter runs. The same encoder serves
// two classes and reports the one it was created as.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5Mpeg2Codec/MpegVideoEncoderConfig.h"
#include "Media/Filters/VideoEncoderFilter.h"

class MpegVideoEncoderFilter : public Media::VideoEncoderFilter, public IMpegVideoEncoderConfig {
public:
    explicit MpegVideoEncoderFilter(REFCLSID clsid = CLSID_Zrv5MpegVideoEncoder);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return FilterBase::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return FilterBase::Release(); }

    STDMETHODIMP SetMpegVersion(INT version) override;
    STDMETHODIMP GetMpegVersion(INT* version) override;
    STDMETHODIMP SetProfile(INT profile) override;
    STDMETHODIMP GetProfile(INT* profile) override;
    STDMETHODIMP SetLevel(INT level) override;
    STDMETHODIMP GetLevel(INT* level) override;
    STDMETHODIMP SetBitRate(INT kilobits) override;
    STDMETHODIMP GetBitRate(INT* kilobits) override;
    STDMETHODIMP SetIPDistance(INT distance) override;
    STDMETHODIMP GetIPDistance(INT* distance) override;
    STDMETHODIMP SetGopLength(INT pictures) override;
    STDMETHODIMP GetGopLength(INT* pictures) override;
    STDMETHODIMP Reserved15() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved16() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved17() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved18() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved19() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved20() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved21() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved22() override { return E_NOTIMPL; }
    STDMETHODIMP SetRateControl(INT mode) override;
    STDMETHODIMP GetRateControl(INT* mode) override;

protected:
    HRESULT MakeVideoSettings(const Media::VideoInput& input, bool trial,
                              Media::EncoderSettings* settings) const override;
    HRESULT EncodeSample(IMediaSample* sample, Media::Encoder& encoder, const Media::PacketSink& sink) override;
    void RestartStream(const MediaType& input, const Media::Encoder& encoder) override;

private:
    struct Config {
        INT version = 2;
        INT profile = MPEG2_PROFILE_MAIN;
        INT level = MPEG2_LEVEL_MAIN;
        INT kilobits = 4000;
        INT ipDistance = 3;
        INT gopLength = 15;
        INT rateControl = MPEG_RATE_CBR;
    };
    HRESULT Change(INT Config::*field, INT value);
    HRESULT Read(INT Config::*field, INT* value);

    Config m_config;
    // Streaming state. An input at a rate the version cannot code is coded
    // at the nearest it can, each picture slot showing the input picture
    // current at it, so that the timing stays.
    bool m_retimed = false;
    REFERENCE_TIME m_inputFrameLength = 0;
    int64_t m_nextSlot = 0;
    ModuleObjectToken m_token;
};
