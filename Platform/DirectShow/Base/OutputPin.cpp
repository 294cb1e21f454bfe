/*
 * Connects to a downstream input pin, settles an allocator with it and sends it samples and stream
 * calls. CheckConnect finds the IMemInputPin that the negotiation in CompleteConnect depends on,
 * and BreakConnect drops what the connection set up. Buffers come from GetDeliveryBuffer and go
 * out through Deliver; when an OutputQueue exists, the stream calls pass through it too, so that
 * they stay in step with queued samples.
 */
#include "Platform/DirectShow/Base/OutputPin.h"

#include "Platform/DirectShow/Base/BufferRequest.h"
#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/MemAllocator.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>

OutputPin::OutputPin(FilterBase* filter, std::u16string name) : PinBase(filter, PINDIR_OUTPUT, std::move(name)) {}

OutputPin::~OutputPin() = default;

HRESULT OutputPin::CheckConnect(IPin* pin)
{
    const HRESULT hr = PinBase::CheckConnect(pin);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> peer(pin);
    return peer.As(IID_IMemInputPin, &m_input);
}

HRESULT OutputPin::CompleteConnect(IPin* pin)
{
    HRESULT hr = DecideAllocator();
    if (FAILED(hr))
        return hr;
    if (m_useQueue) {
        m_queue = std::make_unique<OutputQueue>(pin);
        if (!m_queue->IsValid()) {
            m_queue.reset();
            return E_NOINTERFACE;
        }
    }
    return S_OK;
}

void OutputPin::BreakConnect()
{
    // Destroying the queue joins its thread, so none of its deliveries is running when the pin
    // lets go of the allocator and the input.
    m_queue.reset();
    m_allocator = nullptr;
    m_input = nullptr;
}

HRESULT OutputPin::DecideAllocator()
{
    ALLOCATOR_PROPERTIES request{};
    // A failure here does not stop the connection; request starts zeroed for that case.
    m_input->GetAllocatorRequirements(&request);
    ComPtr<IMemAllocator> allocator;
    if (SUCCEEDED(m_input->GetAllocator(&allocator)) && allocator) {
        // DecideBufferSize gets a pointer and may change the values, so each attempt starts from a
        // fresh copy. Failure with the input's allocator is not final; the pin's own is tried
        // next.
        ALLOCATOR_PROPERTIES props = request;
        if (SUCCEEDED(DecideBufferSize(allocator, &props)) && SUCCEEDED(m_input->NotifyAllocator(allocator, FALSE))) {
            m_allocator = allocator;
            return S_OK;
        }
    }
    allocator = new MemAllocator();
    ALLOCATOR_PROPERTIES props = request;
    HRESULT hr = DecideBufferSize(allocator, &props);
    if (SUCCEEDED(hr))
        hr = m_input->NotifyAllocator(allocator, FALSE);
    if (FAILED(hr))
        return hr;
    m_allocator = allocator;
    return S_OK;
}

HRESULT OutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    // A sample size of 0 is raised to 1.
    return RequestBuffers(allocator, *request, 1, std::max<LONG>(static_cast<LONG>(CurrentMediaType().lSampleSize), 1));
}

HRESULT OutputPin::Active()
{
    if (!IsConnected())
        return S_OK;
    // Commit comes first, so the queue starts only once the allocator has its buffers.
    HRESULT hr = m_allocator ? m_allocator->Commit() : VFW_E_NO_ALLOCATOR;
    if (SUCCEEDED(hr) && m_queue)
        hr = m_queue->Start();
    return hr;
}

HRESULT OutputPin::Inactive()
{
    // Stopping first releases the samples still queued, so the queue holds none of the buffers
    // when Decommit runs.
    if (m_queue)
        m_queue->Stop();
    return m_allocator ? m_allocator->Decommit() : S_OK;
}

HRESULT OutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                     DWORD flags)
{
    if (!sample)
        return E_POINTER;
    *sample = nullptr;
    if (!m_allocator)
        return VFW_E_NO_ALLOCATOR;
    return m_allocator->GetBuffer(sample, start, stop, flags);
}

HRESULT OutputPin::Deliver(IMediaSample* sample)
{
    // With a queue, the result tells whether the sample was queued, or repeats an earlier
    // delivery's failure; without one it is the input's own answer.
    if (m_queue)
        return m_queue->Receive(sample);
    if (!m_input)
        return VFW_E_NOT_CONNECTED;
    return m_input->Receive(sample);
}

HRESULT OutputPin::DeliverEndOfStream()
{
    if (m_queue)
        return m_queue->EndOfStream();
    IPin* peer = ConnectedPin();
    return peer ? peer->EndOfStream() : VFW_E_NOT_CONNECTED;
}

HRESULT OutputPin::DeliverBeginFlush()
{
    // A flush does not line up behind the samples: the queue drops what it holds and calls the
    // peer from this thread.
    if (m_queue)
        return m_queue->BeginFlush();
    IPin* peer = ConnectedPin();
    return peer ? peer->BeginFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT OutputPin::DeliverEndFlush()
{
    if (m_queue)
        return m_queue->EndFlush();
    IPin* peer = ConnectedPin();
    return peer ? peer->EndFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT OutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    if (m_queue)
        return m_queue->NewSegment(start, stop, rate);
    IPin* peer = ConnectedPin();
    return peer ? peer->NewSegment(start, stop, rate) : VFW_E_NOT_CONNECTED;
}
