/*
 * Builds a DirectShow filter graph, fetches its control, event, seeking and position interfaces,
 * and takes it down again. CreateGraph fills the interface pointers and ReleaseInterfaces empties
 * them, both under the lock; RecreateGraph runs the release and then the creation.
 * AddFilterByCLSID works on the graph that is current, and RemoveAllFilters empties it without
 * replacing it. A borrowed interface fetched before a rebuild must not be used after it.
 */
#include "Ravlo2/Engine/CRavloBaseManager.h"

#include "Platform/Com/ComApi.h"
#include "Platform/Win32/FloatControl.h"
#include "Platform/Win32/SafeFormat.h"

namespace {

// Every floating-point exception masked: filters of any origin run on the thread.
constexpr unsigned int kAllExceptionsMasked = 0x8001F;

constexpr std::size_t kAddressNameSize = 20;

bool IsEmpty(const WCHAR* name)
{
    return !name || name[0] == u'\0';
}

}  // namespace

CRavloBaseManager::CRavloBaseManager(HRESULT* phr)
{
    _controlfp(kAllExceptionsMasked, kAllExceptionsMasked);
    const HRESULT hr = CreateGraph();
    if (phr)
        *phr = hr;
}

CRavloBaseManager::~CRavloBaseManager()
{
    ReleaseInterfaces();
}

void CRavloBaseManager::ReleaseInterfaces()
{
    CPSAutoLock guard(m_lock);
    m_mediaControl.Reset();
    m_mediaSeeking.Reset();
    m_mediaPosition.Reset();
    m_mediaEvent.Reset();
    m_mediaEventEx.Reset();
    m_captureBuilder.Reset();
    m_graphBuilder.Reset();
    m_filterGraph2.Reset();
}

HRESULT CRavloBaseManager::CreateGraph()
{
    CPSAutoLock guard(m_lock);
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  m_graphBuilder.ReleaseAndGetVoidAddressOf());
    if (FAILED(hr)) {
        ReportDirectShowError(hr);
        return hr;
    }
    hr = m_graphBuilder.As(IID_IFilterGraph2, &m_filterGraph2);
    if (FAILED(hr))
        return hr;
    hr = CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER, IID_ICaptureGraphBuilder2,
                          m_captureBuilder.ReleaseAndGetVoidAddressOf());
    // Each query runs only if the one before succeeded, so hr keeps the first failure for the
    // cleanup below.
    if (SUCCEEDED(hr))
        hr = m_graphBuilder.As(IID_IMediaControl, &m_mediaControl);
    if (SUCCEEDED(hr))
        hr = m_graphBuilder.As(IID_IMediaEvent, &m_mediaEvent);
    if (SUCCEEDED(hr))
        hr = m_graphBuilder.As(IID_IMediaEventEx, &m_mediaEventEx);
    if (SUCCEEDED(hr))
        hr = m_graphBuilder.As(IID_IMediaSeeking, &m_mediaSeeking);
    if (SUCCEEDED(hr))
        hr = m_graphBuilder.As(IID_IMediaPosition, &m_mediaPosition);
    if (FAILED(hr)) {
        m_captureBuilder.Reset();
        m_graphBuilder.Reset();
        m_filterGraph2.Reset();
        return hr;
    }
    m_captureBuilder->SetFiltergraph(m_graphBuilder.Get());
    return S_OK;
}

HRESULT CRavloBaseManager::RemoveAllFilters()
{
    if (!m_graphBuilder || !m_mediaControl)
        return E_POINTER;
    m_mediaControl->Stop();
    ComPtr<IEnumFilters> filters;
    HRESULT hr = m_graphBuilder->EnumFilters(&filters);
    if (FAILED(hr))
        return hr;
    if (!filters)
        return E_FAIL;
    ComPtr<IBaseFilter> filter;
    while (filters->Next(1, &filter, nullptr) == S_OK && filter) {
        // A filter the graph refuses to remove would come back for ever.
        hr = m_graphBuilder->RemoveFilter(filter.Get());
        if (FAILED(hr))
            return hr;
        filter.Reset();
        // Removing a filter changes the graph and puts the enumerator out of step, so it starts
        // again after each one. With filters A, B and C, three rounds each take the current first
        // and the fourth Next finds none.
        filters->Reset();
    }
    return S_OK;
}

HRESULT CRavloBaseManager::RecreateGraph()
{
    ReleaseInterfaces();
    return SUCCEEDED(CreateGraph()) ? S_OK : E_FAIL;
}

IMediaSeeking* CRavloBaseManager::GetMediaSeeking()
{
    CPSAutoLock guard(m_lock);
    return m_mediaSeeking.Get();
}

HRESULT CRavloBaseManager::AddFilterByCLSID(REFCLSID clsid, IBaseFilter** out, const WCHAR* name)
{
    // Cleared before any check, so every failure leaves the caller with null.
    if (out)
        *out = nullptr;
    if (!m_filterGraph2)
        return E_POINTER;
    ComPtr<IBaseFilter> filter;
    HRESULT hr = m_filters.CreateFilter(&filter, clsid);
    if (FAILED(hr))
        return hr;

    // Both buffers live at this level because name may point into either until AddFilter has run.
    FILTER_INFO info = {};
    WCHAR addressName[kAddressNameSize] = {};
    if (IsEmpty(name))
        name = m_filters.GetFilterName(clsid);
    if (IsEmpty(name)) {
        hr = filter->QueryFilterInfo(&info);
        if (FAILED(hr))
            return hr;
        // QueryFilterInfo adds a reference to the graph it reports; unless given back, it would
        // keep the graph alive.
        if (info.pGraph) {
            info.pGraph->Release();
            info.pGraph = nullptr;
        }
        info.achName[MAX_FILTER_NAME - 1] = u'\0';
        name = info.achName;
    }
    if (IsEmpty(name)) {
        // A 64-bit address printed as 16 hex digits needs 2 + 16 + 1 = 19 characters with the
        // prefix and terminator, which fits the 20 available.
        hr = StringCchPrintfW(addressName, kAddressNameSize, u"F-%p", static_cast<void*>(filter.Get()));
        if (FAILED(hr))
            return hr;
        name = addressName;
    }
    hr = m_filterGraph2->AddFilter(filter.Get(), name);
    if (FAILED(hr))
        return hr;
    // The graph holds its own reference after AddFilter. Detach passes the local one to the
    // caller; without out, the smart pointer releases it on return.
    if (out)
        *out = filter.Detach();
    return S_OK;
}
