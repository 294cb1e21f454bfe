#pragma once
// "H264 Encoder": pictures to H.264 through libx264, configured by the XML
// text of a ZRV5x2PropertyAVCProfile. The first pass of two writes the
// profile's intermediate file, the second reads it. The output carries the
// profile's FOURCC ("H264" by default) with the parameter sets in the type.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5x2Codec/AvcEncoderConfig.h"
#include "Filters/ZRV5x2Codec/AvcProfileSettings.h"
#include "Media/Filters/VideoEncoderFilter.h"

class AvcVideoEncoder final : public Media::VideoEncoderFilter, public IAvcEncoderConfig {
public:
    AvcVideoEncoder();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return FilterBase::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return FilterBase::Release(); }

    STDMETHODIMP SetProfileText(BSTR text) override;

protected:
    HRESULT MakeVideoSettings(const Media::VideoInput& input, bool trial,
                              Media::EncoderSettings* settings) const override;
    DWORD OutputFourCC() const override;

private:
    // Under the filter lock.
    AvcProfileSettings m_profile;
    ModuleObjectToken m_token;
};
