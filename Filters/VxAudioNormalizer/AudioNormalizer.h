#pragma once
// "Audio Normalizer": 16-bit PCM passes through with every sample scaled to
// the set level, clipped at full scale. The output type is the input's.

#include "Filters/Common/FilterModule.h"
#include "Filters/VxAudioNormalizer/AudioNormalizerConfig.h"
#include "Platform/DirectShow/Base/TransformFilter.h"

#include <atomic>

class AudioNormalizer final : public TransformFilter, public IAudioNormalizerLevel {
public:
    AudioNormalizer();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return FilterBase::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return FilterBase::Release(); }

    STDMETHODIMP Reserved3() override;
    STDMETHODIMP SetLevel(INT percent) override;

protected:
    HRESULT CheckInputType(const MediaType& mt) override;
    HRESULT CheckTransform(const MediaType& in, const MediaType& out) override;
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;

private:
    std::atomic<INT> m_level{100};
    ModuleObjectToken m_token;
};
