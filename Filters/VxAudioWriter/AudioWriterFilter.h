#pragma once
// "VX Audio Writer": one audio stream into an MP3 or MPEG audio, Ogg, WMA
// or WAVE file, with the metadata items as the file's tags. It encodes
// 16-bit PCM as WMA 2 itself. Two inputs, of which one may be connected.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/MuxFilter.h"
#include "Media/Filters/MuxInterfaces.h"

#include <string>
#include <utility>
#include <vector>

class AudioWriterFilter final : public Media::MuxFilter,
                                public IAudioWriterOutputType,
                                public IAudioWriterMetadata {
public:
    AudioWriterFilter();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP SetOutputType(REFGUID type) override;
    STDMETHODIMP SetMetadataItem(const char* name, const char* value) override;

protected:
    HRESULT PlanFile(Media::MuxPlan* plan) override;
    HRESULT CheckInputType(int index, const MediaType& type) override;
    HRESULT CreateStream(int index, const MediaType& type, std::unique_ptr<Media::MuxStream>* stream) override;

private:
    // The codec of the connected input, AV_CODEC_ID_NONE when none is.
    AVCodecID ConnectedCodec() const;

    ModuleObjectToken m_token;
    GUID m_outputType = GUID_NULL;
    std::vector<std::pair<std::string, std::string>> m_tags;
};
