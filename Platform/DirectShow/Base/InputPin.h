#pragma once
// An input pin of the push model: IPin plus IMemInputPin. Receive and
// EndOfStream are refused while stopped (VFW_E_WRONG_STATE) and while
// flushing (S_FALSE); samples after EndOfStream are rejected until a flush or
// a new start. Stop waits for a Receive in progress, so no sample reaches
// the filter after Stop returns.
//
// A filter derives from it and overrides CheckMediaType and OnReceive, and
// OnEndOfStream, OnBeginFlush, OnEndFlush, OnNewSegment as needed. These run
// on the upstream thread and must not take the filter lock: Stop holds it
// while it waits for them.

#include "Platform/DirectShow/Base/PinBase.h"

#include <mutex>

class InputPin : public PinBase, public IMemInputPin {
public:
    InputPin(FilterBase* filter, std::u16string name);
    ~InputPin() override;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) override;

    STDMETHODIMP GetAllocator(IMemAllocator** ppAllocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* pProps) override;
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP ReceiveMultiple(IMediaSample** pSamples, LONG nSamples, LONG* nSamplesProcessed) override;
    STDMETHODIMP ReceiveCanBlock() override;

    HRESULT Active() override;
    HRESULT Inactive() override;
    bool HasEnded() const override { return m_endOfStream; }

    bool IsFlushing() const { return m_flushing; }
    IMemAllocator* Allocator() const { return m_allocator.Get(); }
    bool IsReadOnly() const { return m_readOnly; }
    REFERENCE_TIME SegmentStart() const { return m_segmentStart; }
    REFERENCE_TIME SegmentStop() const { return m_segmentStop; }
    double SegmentRate() const { return m_segmentRate; }

protected:
    // Called with the receive lock held, on the upstream streaming thread.
    virtual HRESULT OnReceive(IMediaSample* sample) = 0;
    virtual HRESULT OnEndOfStream() { return S_OK; }
    virtual HRESULT OnBeginFlush() { return S_OK; }
    virtual HRESULT OnEndFlush() { return S_OK; }
    virtual HRESULT OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);
    // S_OK when a sample may be processed now.
    HRESULT CheckStreaming() const;

    void BreakConnect() override;

private:
    std::mutex m_receiveLock;
    ComPtr<IMemAllocator> m_allocator;
    bool m_readOnly = false;
    std::atomic<bool> m_flushing{false};
    std::atomic<bool> m_endOfStream{false};
    REFERENCE_TIME m_segmentStart = 0;
    REFERENCE_TIME m_segmentStop = 0;
    double m_segmentRate = 1.0;
};
