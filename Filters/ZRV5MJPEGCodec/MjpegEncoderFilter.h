#pragma once
// "ZRV5 MJPEG Encoder": pictures to Motion JPEG ("MJPG"), each picture a
// key frame, at a constant quality or an average bit rate. Configuration
// is refused while the filter runs.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5MJPEGCodec/MjpegEncoderConfig.h"
#include "Media/Filters/VideoEncoderFilter.h"

class MjpegEncoderFilter final : public Media::VideoEncoderFilter, public IMjpegEncoderConfig {
public:
    MjpegEncoderFilter();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return FilterBase::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return FilterBase::Release(); }

    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved4() override { return E_NOTIMPL; }
    STDMETHODIMP SetRateMode(INT mode) override;
    STDMETHODIMP GetRateMode(INT* mode) override;
    STDMETHODIMP SetBitRate(INT kilobits) override;
    STDMETHODIMP GetBitRate(INT* kilobits) override;

protected:
    HRESULT MakeVideoSettings(const Media::VideoInput& input, bool trial,
                              Media::EncoderSettings* settings) const override;
    DWORD OutputFourCC() const override;

private:
    struct Config {
        INT mode = MJPEG_RATE_QUALITY;
        INT kilobits = 2000;
    };
    HRESULT Change(const Config& config);

    Config m_config;
    ModuleObjectToken m_token;
};
