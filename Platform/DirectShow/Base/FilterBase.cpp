#include "Platform/DirectShow/Base/FilterBase.h"

#include "Platform/DirectShow/Base/Enumerators.h"
#include "Platform/DirectShow/Base/PinBase.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"

#include <algorithm>

FilterBase::FilterBase(REFCLSID clsid, ULONG miscFlags) : m_clsid(clsid), m_miscFlags(miscFlags) {}

FilterBase::~FilterBase() = default;

STDMETHODIMP FilterBase::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPersist || riid == IID_IMediaFilter || riid == IID_IBaseFilter) {
        *ppv = static_cast<IBaseFilter*>(this);
    } else if (riid == IID_IAMFilterMiscFlags) {
        *ppv = static_cast<IAMFilterMiscFlags*>(this);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) FilterBase::AddRef()
{
    return ++m_refs;
}

STDMETHODIMP_(ULONG) FilterBase::Release()
{
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP FilterBase::GetClassID(CLSID* pClassID)
{
    if (!pClassID)
        return E_POINTER;
    *pClassID = m_clsid;
    return S_OK;
}

STDMETHODIMP FilterBase::Stop()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_state == State_Stopped)
        return S_OK;
    m_state = State_Stopped;
    // Outputs first: decommitting their allocators frees a streaming thread
    // that waits for a buffer while an input holds its receive lock.
    HRESULT result = S_OK;
    for (PIN_DIRECTION direction : {PINDIR_OUTPUT, PINDIR_INPUT}) {
        for (auto& pin : m_pins) {
            if (pin->Direction() != direction)
                continue;
            const HRESULT hr = pin->Inactive();
            if (FAILED(hr) && SUCCEEDED(result))
                result = hr;
        }
    }
    OnInactive();
    {
        std::lock_guard<std::mutex> events(m_eventLock);
        m_completePosted = false;
    }
    return result;
}

STDMETHODIMP FilterBase::Pause()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_state == State_Paused)
        return S_OK;
    if (m_state == State_Running) {
        m_state = State_Paused;
        return S_OK;
    }
    {
        std::lock_guard<std::mutex> events(m_eventLock);
        m_completePosted = false;
    }
    m_state = State_Paused;
    // Inputs first, so that a streaming thread started by an output finds them ready.
    HRESULT hr = S_OK;
    for (PIN_DIRECTION direction : {PINDIR_INPUT, PINDIR_OUTPUT}) {
        for (auto& pin : m_pins) {
            if (pin->Direction() == direction && SUCCEEDED(hr))
                hr = pin->Active();
        }
    }
    if (SUCCEEDED(hr))
        hr = OnActive();
    if (FAILED(hr)) {
        Stop();
        return hr;
    }
    return S_OK;
}

STDMETHODIMP FilterBase::Run(REFERENCE_TIME tStart)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_state == State_Running)
        return S_OK;
    if (m_state == State_Stopped) {
        const HRESULT hr = Pause();
        if (FAILED(hr))
            return hr;
    }
    m_startTime = tStart;
    m_state = State_Running;
    OnRun();
    PostCompleteIfEnded();
    return S_OK;
}

STDMETHODIMP FilterBase::GetState(DWORD dwMilliSecsTimeout, FILTER_STATE* State)
{
    (void)dwMilliSecsTimeout;
    if (!State)
        return E_POINTER;
    *State = m_state;
    return S_OK;
}

STDMETHODIMP FilterBase::SetSyncSource(IReferenceClock* pClock)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_clock = pClock;
    return S_OK;
}

STDMETHODIMP FilterBase::GetSyncSource(IReferenceClock** pClock)
{
    if (!pClock)
        return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_clock.CopyTo(pClock);
}

STDMETHODIMP FilterBase::EnumPins(IEnumPins** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    auto* pins = new PinEnumerator(this);
    pins->AddRef();
    *ppEnum = pins;
    return S_OK;
}

STDMETHODIMP FilterBase::FindPin(LPCWSTR Id, IPin** ppPin)
{
    if (!Id || !ppPin)
        return E_POINTER;
    *ppPin = nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const std::u16string wanted(Id);
    for (auto& pin : m_pins) {
        if (pin->Name() == wanted) {
            pin->AddRef();
            *ppPin = pin.get();
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

STDMETHODIMP FilterBase::QueryFilterInfo(FILTER_INFO* pInfo)
{
    if (!pInfo)
        return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const std::size_t length = std::min<std::size_t>(m_name.size(), MAX_FILTER_NAME - 1);
    std::copy_n(m_name.data(), length, pInfo->achName);
    pInfo->achName[length] = u'\0';
    pInfo->pGraph = m_graph;
    if (pInfo->pGraph)
        pInfo->pGraph->AddRef();
    return S_OK;
}

STDMETHODIMP FilterBase::JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The graph owns its filters, so the filter keeps plain pointers to it.
    IMediaEventSink* sink = nullptr;
    if (pGraph && SUCCEEDED(pGraph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&sink))) && sink)
        sink->Release();
    m_graph = pGraph;
    m_sink = pGraph ? sink : nullptr;
    m_name = pGraph && pName ? std::u16string(pName) : std::u16string();
    return S_OK;
}

STDMETHODIMP FilterBase::QueryVendorInfo(LPWSTR* pVendorInfo)
{
    (void)pVendorInfo;
    return E_NOTIMPL;
}

STDMETHODIMP_(ULONG) FilterBase::GetMiscFlags()
{
    return m_miscFlags;
}

int FilterBase::PinCount() const
{
    return static_cast<int>(m_pins.size());
}

PinBase* FilterBase::PinAt(int index) const
{
    if (index < 0 || index >= PinCount())
        return nullptr;
    return m_pins[static_cast<std::size_t>(index)].get();
}

HRESULT FilterBase::NotifyEvent(LONG code, LONG_PTR param1, LONG_PTR param2)
{
    IMediaEventSink* sink = m_sink;
    if (!sink)
        return S_FALSE;
    return sink->Notify(code, param1, param2);
}

void FilterBase::ReportStreamingError(HRESULT hr)
{
    NotifyEvent(EC_ERRORABORT, hr, 0);
}

void FilterBase::InputEnded()
{
    if (IsRenderer())
        PostCompleteIfEnded();
}

void FilterBase::InputRestarted()
{
    std::lock_guard<std::mutex> events(m_eventLock);
    m_completePosted = false;
}

void FilterBase::PostCompleteIfEnded()
{
    if (!IsRenderer() || m_state != State_Running)
        return;
    {
        std::lock_guard<std::mutex> events(m_eventLock);
        if (m_completePosted)
            return;
        // A renderer with nothing connected has no stream to end: the graph
        // does not wait for it, and it must not complete the graph either.
        bool connected = false;
        for (auto& pin : m_pins) {
            if (pin->Direction() != PINDIR_INPUT || !pin->IsConnected())
                continue;
            if (!pin->HasEnded())
                return;
            connected = true;
        }
        if (!connected)
            return;
        m_completePosted = true;
    }
    NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this)));
}
