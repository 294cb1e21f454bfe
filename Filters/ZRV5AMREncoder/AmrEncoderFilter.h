#pragma once
// "VX AMR Encoder": 8 kHz mono 16-bit PCM to AMR-NB at 12.2 kbit/s, one
// 20 ms frame per output sample, coded on the upstream thread inside
// Receive. Output times count frames from the first input sample's start
// after each start or flush.

#include "Filters/Common/FilterModule.h"
#include "Filters/Common/StreamCoderFilter.h"
#include "Filters/ZRV5AMREncoder/AmrNbCoder.h"

#include <memory>

class AmrEncoderFilter final : public StreamCoderFilter {
public:
    AmrEncoderFilter();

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
    // Delivers the coder's frames; the first failed delivery goes to *delivery.
    Amr::FrameSink DeliveringSink(HRESULT* delivery);
    HRESULT DeliverFrame(const BYTE* frame, size_t size, LONGLONG index);

    // Under the stream lock.
    std::unique_ptr<Amr::NbCoder> m_coder;
    ModuleObjectToken m_token;
};
