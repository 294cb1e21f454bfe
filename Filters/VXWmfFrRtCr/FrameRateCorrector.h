#pragma once
// "MS WMF Frame Rate Corrector": uncompressed pictures in, the same pictures
// out at a constant frame rate. Output frame n of a segment starts at the
// segment's first input time plus n frame lengths and shows the input frame
// that is current at the middle of the frame, so frames are repeated or
// dropped as the rates differ. Until a rate is set the output keeps the
// input's rate (25 when the input does not say).

#include "Filters/Common/FilterModule.h"
#include "Filters/VXWmfFrRtCr/FrameRateCorrectorConfig.h"
#include "Platform/DirectShow/Base/TransformFilter.h"

#include <atomic>
#include <mutex>
#include <vector>

class FrameRateCorrector final : public TransformFilter, public IFrameRateCorrector {
public:
    FrameRateCorrector();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return FilterBase::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return FilterBase::Release(); }

    STDMETHODIMP SetOutputFrameRate(double framesPerSecond) override;

protected:
    HRESULT CheckInputType(const MediaType& mt) override;
    HRESULT CheckTransform(const MediaType& in, const MediaType& out) override;
    HRESULT GetOutputType(int position, MediaType* mt) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT TransformInPlace(IMediaSample* sample) override;
    HRESULT EndOfInputStream() override;
    HRESULT BeginInputFlush() override;
    HRESULT InputNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;
    HRESULT OnActive() override;

private:
    REFERENCE_TIME OutputFrameLength(const MediaType& input) const;
    REFERENCE_TIME SlotStart(LONGLONG slot) const;
    // Sends the held frame for every slot whose middle lies before limit.
    void EmitHeldUntil(REFERENCE_TIME limit);
    HRESULT DeliverHeld(REFERENCE_TIME start, REFERENCE_TIME stop);
    void ResetStream();

    // 0 until set; changed only while the output is unconnected.
    std::atomic<double> m_rate{0.0};

    // Streaming state, on the upstream thread.
    std::mutex m_streamLock;
    double m_streamRate = 25.0;
    REFERENCE_TIME m_inputFrameLength = 0;
    bool m_holding = false;
    std::vector<BYTE> m_held;
    REFERENCE_TIME m_heldStart = 0;
    REFERENCE_TIME m_heldStop = 0;
    REFERENCE_TIME m_base = 0;
    LONGLONG m_nextSlot = 0;
    HRESULT m_deliveryResult = S_OK;
    ModuleObjectToken m_token;
};
