#pragma once
// "VX G726 codec": decodes G.726 and IMA ADPCM to 16-bit PCM, or, once
// SetEncoderFormat chose a format, encodes 16-bit PCM to it. Samples are
// coded on the upstream thread inside Receive; output times count samples
// from the first input sample's start after each start or flush.

#include "Filters/Common/FilterModule.h"
#include "Filters/VxADPCMCodec/AdpcmCodecConfig.h"
#include "Filters/VxADPCMCodec/AdpcmCoder.h"
#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/InputPin.h"
#include "Platform/DirectShow/Base/OutputPin.h"

#include <atomic>
#include <memory>
#include <mutex>

class AdpcmCodecFilter final : public FilterBase, public AdpcmCodecConfig {
public:
    AdpcmCodecFilter();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return FilterBase::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return FilterBase::Release(); }

    STDMETHODIMP SetEncoderFormat(INT formatTag) override;
    STDMETHODIMP Reserved4() override;
    STDMETHODIMP CompleteFormat(WAVEFORMATEX* in, WAVEFORMATEX* out) override;

protected:
    HRESULT OnActive() override;
    void OnInactive() override;

private:
    class Input;
    class Output;

    // 0 while decoding.
    WORD EncodeTag() const;
    HRESULT CheckInputType(const MediaType& mt) const;
    HRESULT CheckOutputType(const MediaType& mt) const;
    HRESULT OutputType(int position, MediaType* mt) const;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) const;
    HRESULT CreateCoder(std::unique_ptr<Adpcm::Coder>* coder) const;

    HRESULT Receive(IMediaSample* sample);
    HRESULT EndOfInputStream();
    HRESULT EndInputFlush();
    HRESULT Deliver(const BYTE* data, size_t size, LONGLONG firstSample, LONGLONG samples);
    HRESULT Fail(HRESULT hr);

    Input* m_input;
    Output* m_output;
    // Changed only while unconnected, under the filter lock.
    std::atomic<WORD> m_encodeTag{0};
    // Streaming state: the upstream thread codes under it, state changes replace it.
    std::mutex m_streamLock;
    std::unique_ptr<Adpcm::Coder> m_coder;
    bool m_anchored = false;
    REFERENCE_TIME m_anchor = 0;
    int m_outputRate = 0;
    // Bytes a delivered piece is cut at, so no sample frame or block is split.
    size_t m_outputUnit = 1;
    HRESULT m_deliveryResult = S_OK;
    ModuleObjectToken m_token;
};
