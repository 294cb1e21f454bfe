// The graph's identity and structure: IUnknown, IFilterGraph, IGraphBuilder
// and IFilterGraph2.

#include "Platform/DirectShow/Graph/FilterGraph.h"

#include "Platform/DirectShow/Graph/FilterEnumerator.h"
#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Mapper/FilterMapper.h"
#include "Platform/Win32/CodePageText.h"

#include <filesystem>
#include <new>

HRESULT FilterGraph::Create(IUnknown* pUnkOuter, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter)
        return CLASS_E_NOAGGREGATION;
    auto* graph = new (std::nothrow) FilterGraph;
    if (!graph)
        return E_OUTOFMEMORY;
    // A failed query still reaches Release, which takes the count from 1 to 0 and deletes the new
    // graph.
    const HRESULT hr = graph->QueryInterface(riid, ppv);
    graph->Release();
    return hr;
}

FilterGraph::~FilterGraph()
{
    std::lock_guard lock(m_lock);
    // Streaming has to end before the pins are taken apart.
    StopLocked();
    // Connected pins hold each other; the graph takes its filters apart.
    for (const ComPtr<IBaseFilter>& filter : m_filters.Filters())
        RemoveFilterLocked(filter);
}

STDMETHODIMP FilterGraph::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // COM compares IUnknown pointers to tell objects apart, so IUnknown has to come from the same
    // base each time. IDispatch is inherited through several bases, so the cast has to name one,
    // here IMediaControl.
    if (riid == IID_IUnknown || riid == IID_IFilterGraph || riid == IID_IGraphBuilder || riid == IID_IFilterGraph2)
        *ppv = static_cast<IFilterGraph2*>(this);
    else if (riid == IID_IMediaControl || riid == IID_IDispatch)
        *ppv = static_cast<IMediaControl*>(this);
    else if (riid == IID_IMediaEvent || riid == IID_IMediaEventEx)
        *ppv = static_cast<IMediaEventEx*>(this);
    else if (riid == IID_IMediaEventSink)
        *ppv = static_cast<IMediaEventSink*>(this);
    else if (riid == IID_IMediaSeeking)
        *ppv = static_cast<IMediaSeeking*>(this);
    else if (riid == IID_IMediaPosition)
        *ppv = static_cast<IMediaPosition*>(this);
    else if (riid == IID_IMediaFilter || riid == IID_IPersist)
        *ppv = static_cast<IMediaFilter*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) FilterGraph::AddRef() { return ++m_refs; }

STDMETHODIMP_(ULONG) FilterGraph::Release()
{
    const ULONG refs = --m_refs;
    if (refs == 0)
        delete this;
    return refs;
}

std::vector<ComPtr<IBaseFilter>> FilterGraph::FilterSnapshot(ULONG* version)
{
    // Version and list are read under one lock, so the version an enumerator stores belongs to the
    // list it walks.
    std::lock_guard lock(m_lock);
    *version = m_filters.Version();
    return m_filters.Filters();
}

ULONG FilterGraph::FilterListVersion()
{
    std::lock_guard lock(m_lock);
    return m_filters.Version();
}

STDMETHODIMP FilterGraph::AddFilter(IBaseFilter* pFilter, LPCWSTR pName)
{
    if (!pFilter)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    return AddFilterLocked(pFilter, pName);
}

// The caller holds m_lock. A filter is listed only after it has joined, so a refusal by UniqueName
// or JoinFilterGraph leaves the list as it was.
HRESULT FilterGraph::AddFilterLocked(IBaseFilter* filter, LPCWSTR name)
{
    if (m_filters.Contains(filter))
        return E_INVALIDARG;
    std::u16string requested;
    if (name) {
        requested = name;
    } else {
        CLSID clsid = CLSID_NULL;
        std::optional<RegisteredFilter> known;
        // Without a name, the one registered for the filter's class is used. A class that cannot
        // be read, is not registered or has an empty name ends up as "Filter".
        if (SUCCEEDED(filter->GetClassID(&clsid)))
            known = FilterMapper::Instance().FindFilter(clsid);
        requested = known && !known->name.empty() ? known->name : u"Filter";
    }
    std::u16string unique;
    const HRESULT naming = m_filters.UniqueName(requested, &unique);
    if (FAILED(naming))
        return naming;
    const HRESULT joined = filter->JoinFilterGraph(static_cast<IFilterGraph2*>(this), unique.c_str());
    if (FAILED(joined))
        return joined;
    m_filters.Add(filter, std::move(unique));
    // Returns the naming result and not a plain S_OK, so that a success code about the name
    // reaches the caller.
    return naming;
}

STDMETHODIMP FilterGraph::RemoveFilter(IBaseFilter* pFilter)
{
    if (!pFilter)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    // Only this public path checks the state. The destructor, which has stopped the graph, and the
    // undo steps after a failed load or render call RemoveFilterLocked directly.
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    return RemoveFilterLocked(pFilter);
}

HRESULT FilterGraph::RemoveFilterLocked(IBaseFilter* filter)
{
    if (!m_filters.Contains(filter))
        return VFW_E_NOT_IN_GRAPH;
    // Keeps the filter alive through the steps below, even if the list held the last other
    // reference.
    const ComPtr<IBaseFilter> keep(filter);
    for (PIN_DIRECTION direction : {PINDIR_INPUT, PINDIR_OUTPUT}) {
        for (const ComPtr<IPin>& pin : FilterPins(filter, direction)) {
            if (const ComPtr<IPin> peer = ConnectedPeer(pin)) {
                // Disconnect acts on one pin, so both ends are told. The peer's filter stays in
                // the graph.
                peer->Disconnect();
                pin->Disconnect();
            }
        }
    }
    // The filter is out of the graph either way; a failure it reports while
    // leaving (a file it could not complete) is the caller's to know.
    const HRESULT left = filter->JoinFilterGraph(nullptr, nullptr);
    m_filters.Remove(filter);
    return FAILED(left) ? left : S_OK;
}

STDMETHODIMP FilterGraph::EnumFilters(IEnumFilters** ppEnum) { return FilterEnumerator::Create(this, ppEnum); }

STDMETHODIMP FilterGraph::FindFilterByName(LPCWSTR pName, IBaseFilter** ppFilter)
{
    if (!pName || !ppFilter)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    *ppFilter = m_filters.FindByName(pName);
    // FindByName gives a plain pointer. The reference is added while the lock is still held,
    // before another thread could remove the filter.
    if (!*ppFilter)
        return VFW_E_NOT_FOUND;
    (*ppFilter)->AddRef();
    return S_OK;
}

// Expects m_lock to be held. The checks run in order: a null pin gives E_POINTER, an input pin
// passed as an output VFW_E_INVALID_DIRECTION, and a pin without an owner, or whose owner is not
// listed, VFW_E_NOT_IN_GRAPH.
HRESULT FilterGraph::CheckPinInGraph(IPin* pin, PIN_DIRECTION direction)
{
    if (!pin)
        return E_POINTER;
    if (!IsPinDirection(pin, direction))
        return VFW_E_INVALID_DIRECTION;
    const ComPtr<IBaseFilter> owner = OwnerFilter(pin);
    return owner && m_filters.Contains(owner) ? S_OK : VFW_E_NOT_IN_GRAPH;
}

STDMETHODIMP FilterGraph::ConnectDirect(IPin* ppinOut, IPin* ppinIn, const AM_MEDIA_TYPE* pmt)
{
    std::lock_guard lock(m_lock);
    HRESULT hr = CheckPinInGraph(ppinOut, PINDIR_OUTPUT);
    if (SUCCEEDED(hr))
        hr = CheckPinInGraph(ppinIn, PINDIR_INPUT);
    if (FAILED(hr))
        return hr;
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    return ppinOut->Connect(ppinIn, pmt);
}

STDMETHODIMP FilterGraph::Reconnect(IPin* ppin) { return ReconnectEx(ppin, nullptr); }

STDMETHODIMP FilterGraph::ReconnectEx(IPin* ppin, const AM_MEDIA_TYPE* pmt)
{
    if (!ppin)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    return ReconnectLocked(ppin, pmt);
}

// Takes either end of a connection. Given an input pin, its peer becomes out, because Connect has
// to be called on the output. If the new Connect fails, both pins stay disconnected.
HRESULT FilterGraph::ReconnectLocked(IPin* pin, const AM_MEDIA_TYPE* pmt)
{
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    const ComPtr<IPin> peer = ConnectedPeer(pin);
    if (!peer)
        return VFW_E_NOT_CONNECTED;
    const bool isOutput = IsPinDirection(pin, PINDIR_OUTPUT);
    IPin* out = isOutput ? pin : peer.Get();
    IPin* in = isOutput ? peer.Get() : pin;
    out->Disconnect();
    in->Disconnect();
    return out->Connect(in, pmt);
}

STDMETHODIMP FilterGraph::Disconnect(IPin* ppin)
{
    if (!ppin)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    // Breaks only this end; the caller has to disconnect the peer as well.
    return ppin->Disconnect();
}

STDMETHODIMP FilterGraph::SetDefaultSyncSource()
{
    // The graph has no clock of its own: filters run free.
    return SetSyncSource(nullptr);
}

STDMETHODIMP FilterGraph::Connect(IPin* ppinOut, IPin* ppinIn)
{
    std::lock_guard lock(m_lock);
    HRESULT hr = CheckPinInGraph(ppinOut, PINDIR_OUTPUT);
    if (SUCCEEDED(hr))
        hr = CheckPinInGraph(ppinIn, PINDIR_INPUT);
    if (FAILED(hr))
        return hr;
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    if (ConnectedPeer(ppinOut) || ConnectedPeer(ppinIn))
        return VFW_E_ALREADY_CONNECTED;
    // Runs with m_lock held and changes the graph through GraphAccess, whose methods rely on that
    // lock and do not take it.
    return IntelligentConnect(*this, FilterMapper::Instance()).Connect(ppinOut, ppinIn);
}

STDMETHODIMP FilterGraph::Render(IPin* ppinOut)
{
    std::lock_guard lock(m_lock);
    const HRESULT hr = CheckPinInGraph(ppinOut, PINDIR_OUTPUT);
    if (FAILED(hr))
        return hr;
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    if (ConnectedPeer(ppinOut))
        return VFW_E_ALREADY_CONNECTED;
    return IntelligentConnect(*this, FilterMapper::Instance()).Render(ppinOut);
}

STDMETHODIMP FilterGraph::RenderFile(LPCWSTR lpcwstrFile, LPCWSTR /*lpcwstrPlayList*/)
{
    if (!lpcwstrFile)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    ComPtr<IBaseFilter> source;
    HRESULT hr = AddSourceFilterLocked(lpcwstrFile, lpcwstrFile, &source);
    if (FAILED(hr))
        return hr;
    const std::vector<ComPtr<IPin>> outputs = FilterPins(source, PINDIR_OUTPUT, true);
    size_t rendered = 0;
    bool partial = false;
    // One failing output does not stop the others. With 3 outputs, 2 rendered give
    // VFW_S_PARTIAL_RENDER; 3 rendered give S_OK, unless one of them was itself partial.
    for (const ComPtr<IPin>& output : outputs) {
        hr = IntelligentConnect(*this, FilterMapper::Instance()).Render(output);
        if (SUCCEEDED(hr)) {
            ++rendered;
            partial = partial || hr == VFW_S_PARTIAL_RENDER;
        }
    }
    // Also reached when the source has no outputs. The source is taken out again, so a failed call
    // does not leave it in the graph.
    if (rendered == 0) {
        RemoveFilterLocked(source);
        return VFW_E_CANNOT_RENDER;
    }
    return partial || rendered < outputs.size() ? VFW_S_PARTIAL_RENDER : S_OK;
}

STDMETHODIMP FilterGraph::AddSourceFilter(LPCWSTR lpcwstrFileName, LPCWSTR lpcwstrFilterName, IBaseFilter** ppFilter)
{
    if (!lpcwstrFileName || !ppFilter)
        return E_POINTER;
    *ppFilter = nullptr;
    std::lock_guard lock(m_lock);
    // Without a filter name, the file name serves as one.
    return AddSourceFilterLocked(lpcwstrFileName, lpcwstrFilterName ? lpcwstrFilterName : lpcwstrFileName, ppFilter);
}

// The caller holds m_lock. On success Detach passes the local reference to the caller. On failure
// *ppFilter is not written, and the source is not left in the graph.
HRESULT FilterGraph::AddSourceFilterLocked(LPCWSTR fileName, LPCWSTR filterName, IBaseFilter** ppFilter)
{
    const std::string path = Utf16ToUtf8(fileName);
    std::error_code error;
    // Directories and missing files end here, and so do web addresses, since they name no regular
    // file. With the error argument a file system problem counts as false and does not throw.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

    const std::optional<SourceRule> rule = FilterMapper::Instance().SourceRuleFor(path);
    const CLSID sourceClass = rule ? rule->source : CLSID_AsyncReader;
    ComPtr<IBaseFilter> source;
    if (FAILED(FilterMapper::Instance().CreateInstance(sourceClass, IID_IBaseFilter,
                                                       source.ReleaseAndGetVoidAddressOf())) ||
        !source)
        return VFW_E_CANNOT_LOAD_SOURCE_FILTER;
    // Asked for before the filter joins the graph, so a source that cannot load files needs no
    // removal.
    ComPtr<IFileSourceFilter> loader;
    if (FAILED(source->QueryInterface(IID_IFileSourceFilter, loader.ReleaseAndGetVoidAddressOf())) || !loader)
        return VFW_E_CANNOT_LOAD_SOURCE_FILTER;

    // The filter joins before Load and is thus already in the graph while it opens the file. That
    // is why a failed Load has to remove it.
    HRESULT hr = AddFilterLocked(source, filterName);
    if (FAILED(hr))
        return hr;
    AM_MEDIA_TYPE type = {};
    // A rule without a major type still picks the source class, but Load then gets null and the
    // source has to settle the type itself.
    const bool typed = rule && !IsEqualGUID(rule->majortype, GUID_NULL);
    if (typed) {
        type.majortype = rule->majortype;
        type.subtype = rule->subtype;
        type.formattype = FORMAT_None;
    }
    hr = loader->Load(fileName, typed ? &type : nullptr);
    if (FAILED(hr)) {
        RemoveFilterLocked(source);
        return hr;
    }
    *ppFilter = source.Detach();
    return S_OK;
}

STDMETHODIMP FilterGraph::SetLogFile(DWORD_PTR /*hFile*/) { return S_OK; }

STDMETHODIMP FilterGraph::Abort()
{
    // Takes no lock: a Connect or Render on another thread may hold m_lock for its whole run, and
    // the atomic flag still gets through.
    m_abort = true;
    return S_OK;
}

STDMETHODIMP FilterGraph::ShouldOperationContinue() { return m_abort ? S_FALSE : S_OK; }

STDMETHODIMP FilterGraph::AddSourceFilterForMoniker(IMoniker* /*pMoniker*/, IBindCtx* /*pCtx*/,
                                                    LPCWSTR /*lpcwstrFilterName*/, IBaseFilter** ppFilter)
{
    if (ppFilter)
        *ppFilter = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP FilterGraph::RenderEx(IPin* pPinOut, DWORD dwFlags, DWORD* /*pvContext*/)
{
    // Flags restrict how a pin may be rendered, so they are refused and not silently ignored.
    if (dwFlags != 0)
        return E_NOTIMPL;
    return Render(pPinOut);
}

HRESULT FilterGraph::AddInsertedFilter(IBaseFilter* filter, LPCWSTR name) { return AddFilterLocked(filter, name); }

HRESULT FilterGraph::RemoveInsertedFilter(IBaseFilter* filter) { return RemoveFilterLocked(filter); }

// Returns a list of its own, so filters can be inserted while the caller walks it.
std::vector<ComPtr<IBaseFilter>> FilterGraph::GraphFilters() { return m_filters.Filters(); }
