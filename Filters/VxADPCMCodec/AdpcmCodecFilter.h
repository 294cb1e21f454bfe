#pragma once
// "VX G726 codec": decodes G.726 and IMA ADPCM to 16-bit PCM, or, once
// SetEncoderFormat chose a format, encodes 16-bit PCM to it. Samples are
// coded on the upstream thread inside Receive; output times count samples
// from the first input sample's start after each start or flush.

#include "Filters/Common/FilterModule.h"
#include "Filters/Common/StreamCoderFilter.h"
#include "Filters/VxADPCMCodec/AdpcmCodecConfig.h"
#include "Filters/VxADPCMCodec/AdpcmCoder.h"

#include <atomic>
#include <memory>

class AdpcmCodecFilter final : public StreamCoderFilter, public AdpcmCodecConfig {
public:
    AdpcmCodecFilter();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return StreamCoderFilter::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return StreamCoderFilter::Release(); }

    STDMETHODIMP SetEncoderFormat(INT formatTag) override;
    STDMETHODIMP Reserved4() override;
    STDMETHODIMP CompleteFormat(WAVEFORMATEX* in, WAVEFORMATEX* out) override;

protected:
    HRESULT CheckInputType(const MediaType& mt) const override;
    HRESULT CheckOutputType(const MediaType& mt) const override;
    HRESULT OutputType(int position, MediaType* mt) const override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) const override;
    HRESULT OpenCoder() override;
    void CloseCoder() override { m_coder.reset(); }
    bool IsCoderOpen() const override { return m_coder != nullptr; }
    HRESULT Code(const BYTE* data, size_t size, HRESULT* delivery) override;
    HRESULT FinishCoding(HRESULT* delivery) override;

private:
    // 0 while decoding.
    WORD EncodeTag() const;
    // Delivers the coder's output; the first failed delivery goes to *delivery.
    Adpcm::OutputSink DeliveringSink(HRESULT* delivery);
    HRESULT Deliver(const BYTE* data, size_t size, LONGLONG firstSample, LONGLONG samples);

    // Changed only while unconnected, under the filter lock.
    std::atomic<WORD> m_encodeTag{0};
    // Streaming state, under the stream lock.
    std::unique_ptr<Adpcm::Coder> m_coder;
    int m_outputRate = 0;
    // Bytes a delivered piece is cut at, so no sample frame or block is split.
    size_t m_outputUnit = 1;
    ModuleObjectToken m_token;
};
