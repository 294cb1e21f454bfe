#pragma once
// An output pin of the push model. It connects to an IMemInputPin, agrees on
// an allocator (the input's when it has one, else one of its own) sized by
// DecideBufferSize, commits it while the filter is active and delivers
// samples and stream calls downstream, directly or through an OutputQueue.

#include "Platform/DirectShow/Base/OutputQueue.h"
#include "Platform/DirectShow/Base/PinBase.h"

#include <memory>

class OutputPin : public PinBase {
public:
    OutputPin(FilterBase* filter, std::u16string name);
    ~OutputPin() override;

    HRESULT Active() override;
    HRESULT Inactive() override;

    // Delivery through a thread of its own; set before connecting.
    void UseOutputQueue(bool use) { m_useQueue = use; }

    HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start = nullptr,
                              REFERENCE_TIME* stop = nullptr, DWORD flags = 0);
    HRESULT Deliver(IMediaSample* sample);
    HRESULT DeliverEndOfStream();
    HRESULT DeliverBeginFlush();
    HRESULT DeliverEndFlush();
    HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    IMemInputPin* ConnectedInput() const { return m_input.Get(); }
    IMemAllocator* Allocator() const { return m_allocator.Get(); }

protected:
    // Sets the allocator's properties; request holds what the input asked for.
    // The default keeps the request, with at least one buffer of the type's
    // sample size.
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request);

    HRESULT CheckConnect(IPin* pin) override;
    HRESULT CompleteConnect(IPin* pin) override;
    void BreakConnect() override;

private:
    HRESULT DecideAllocator();

    ComPtr<IMemInputPin> m_input;
    ComPtr<IMemAllocator> m_allocator;
    std::unique_ptr<OutputQueue> m_queue;
    bool m_useQueue = false;
};
