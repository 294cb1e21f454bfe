#pragma once
// "FLV Encoder": pictures to Sorenson H.263 ("FLV1") at an average bit
// rate, configured by the XML text of a ZRV5x2FLVEncoderDoc. The first pass
// of two writes the document's temporary file, the second reads it.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5H263Decoder/FlvEncoderConfig.h"
#include "Filters/ZRV5H263Decoder/FlvEncoderSettings.h"
#include "Media/Filters/VideoEncoderFilter.h"

class FlvVideoEncoder final : public Media::VideoEncoderFilter, public IFlvEncoderConfig {
public:
    FlvVideoEncoder();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return FilterBase::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return FilterBase::Release(); }

    STDMETHODIMP SetSettingsText(LPCWSTR text) override;

protected:
    HRESULT MakeVideoSettings(const Media::VideoInput& input, bool trial,
                              Media::EncoderSettings* settings) const override;

private:
    // Under the filter lock.
    FlvEncoderSettings m_settings;
    ModuleObjectToken m_token;
};
