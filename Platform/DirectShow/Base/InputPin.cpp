#include "Platform/DirectShow/Base/InputPin.h"

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/MemAllocator.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

InputPin::InputPin(FilterBase* filter, std::u16string name) : PinBase(filter, PINDIR_INPUT, std::move(name)) {}

InputPin::~InputPin() = default;

STDMETHODIMP InputPin::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IMemInputPin) {
        *ppv = static_cast<IMemInputPin*>(this);
        AddRef();
        return S_OK;
    }
    return PinBase::QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) InputPin::AddRef()
{
    return PinBase::AddRef();
}

STDMETHODIMP_(ULONG) InputPin::Release()
{
    return PinBase::Release();
}

HRESULT InputPin::CheckStreaming() const
{
    if (Filter()->State() == State_Stopped)
        return VFW_E_WRONG_STATE;
    if (m_flushing)
        return S_FALSE;
    if (m_endOfStream)
        return VFW_E_SAMPLE_REJECTED_EOS;
    return S_OK;
}

STDMETHODIMP InputPin::Receive(IMediaSample* pSample)
{
    if (!pSample)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_receiveLock);
    const HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    return OnReceive(pSample);
}

STDMETHODIMP InputPin::ReceiveMultiple(IMediaSample** pSamples, LONG nSamples, LONG* nSamplesProcessed)
{
    if (!pSamples || !nSamplesProcessed)
        return E_POINTER;
    *nSamplesProcessed = 0;
    HRESULT hr = S_OK;
    while (*nSamplesProcessed < nSamples) {
        hr = Receive(pSamples[*nSamplesProcessed]);
        if (hr != S_OK)
            break;
        ++*nSamplesProcessed;
    }
    return hr;
}

STDMETHODIMP InputPin::ReceiveCanBlock()
{
    return S_OK;
}

STDMETHODIMP InputPin::EndOfStream()
{
    {
        std::lock_guard<std::mutex> lock(m_receiveLock);
        const HRESULT hr = CheckStreaming();
        if (hr == VFW_E_SAMPLE_REJECTED_EOS)
            return S_OK;
        if (hr != S_OK)
            return hr;
        // Marked once the filter has dealt with the end, so that a renderer
        // with several inputs completes only when every input's end is done.
        const HRESULT ended = OnEndOfStream();
        m_endOfStream = true;
        if (FAILED(ended))
            return ended;
    }
    Filter()->InputEnded();
    return S_OK;
}

STDMETHODIMP InputPin::BeginFlush()
{
    m_flushing = true;
    return OnBeginFlush();
}

STDMETHODIMP InputPin::EndFlush()
{
    std::lock_guard<std::mutex> lock(m_receiveLock);
    const HRESULT hr = OnEndFlush();
    m_endOfStream = false;
    m_flushing = false;
    Filter()->InputRestarted();
    return hr;
}

STDMETHODIMP InputPin::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    std::lock_guard<std::mutex> lock(m_receiveLock);
    m_segmentStart = tStart;
    m_segmentStop = tStop;
    m_segmentRate = dRate;
    return OnNewSegment(tStart, tStop, dRate);
}

HRESULT InputPin::OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    (void)start;
    (void)stop;
    (void)rate;
    return S_OK;
}

STDMETHODIMP InputPin::GetAllocator(IMemAllocator** ppAllocator)
{
    if (!ppAllocator)
        return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(Filter()->Lock());
    if (!m_allocator)
        m_allocator = new MemAllocator();
    return m_allocator.CopyTo(ppAllocator);
}

STDMETHODIMP InputPin::NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly)
{
    if (!pAllocator)
        return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(Filter()->Lock());
    m_allocator = pAllocator;
    m_readOnly = bReadOnly != FALSE;
    return S_OK;
}

STDMETHODIMP InputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* pProps)
{
    (void)pProps;
    return E_NOTIMPL;
}

HRESULT InputPin::Active()
{
    m_endOfStream = false;
    m_flushing = false;
    return S_OK;
}

HRESULT InputPin::Inactive()
{
    // Waits for a Receive in progress; later ones see the stopped state.
    std::lock_guard<std::mutex> lock(m_receiveLock);
    m_endOfStream = false;
    m_flushing = false;
    return S_OK;
}

void InputPin::BreakConnect()
{
    m_allocator = nullptr;
}
