// Running the graph: IMediaControl, IMediaFilter and the IDispatch stubs.

#include "Platform/DirectShow/Graph/FilterGraph.h"

#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>

// Puts each filter after those its output pins feed, cycles aside, so a filter changes state only
// once whatever takes its samples has done so. For a source, decoder and renderer added in that
// order, downstream is {1}, {2}, {}: the first pass places the renderer, the second the decoder,
// the third the source.
std::vector<ComPtr<IBaseFilter>> FilterGraph::DownstreamFirst()
{
    const std::vector<ComPtr<IBaseFilter>> filters = m_filters.Filters();
    const size_t count = filters.size();
    auto indexOf = [&](IBaseFilter* filter) {
        for (size_t i = 0; i < count; ++i)
            if (SameObject(filters[i], filter))
                return i;
        return count;
    };
    std::vector<std::vector<size_t>> downstream(count);
    for (size_t i = 0; i < count; ++i)
        for (const ComPtr<IPin>& output : FilterPins(filters[i], PINDIR_OUTPUT))
            if (const ComPtr<IPin> peer = ConnectedPeer(output)) {
                const size_t j = indexOf(OwnerFilter(peer));
                // An index equal to count means the peer's filter is not in this graph. Such an
                // edge, or one from a filter to itself, could never be met by placing another
                // filter first.
                if (j < count && j != i)
                    downstream[i].push_back(j);
            }

    std::vector<ComPtr<IBaseFilter>> order;
    std::vector<bool> placed(count, false);
    while (order.size() < count) {
        bool progress = false;
        for (size_t i = 0; i < count; ++i) {
            if (placed[i])
                continue;
            // all_of is true for an empty list, so filters that feed nothing go in on the first
            // pass.
            if (std::all_of(downstream[i].begin(), downstream[i].end(), [&](size_t j) { return placed[j]; })) {
                placed[i] = true;
                order.push_back(filters[i]);
                progress = true;
            }
        }
        if (!progress) {
            // A cycle: take the rest in the order they were added.
            for (size_t i = 0; i < count; ++i)
                if (!placed[i]) {
                    placed[i] = true;
                    order.push_back(filters[i]);
                }
        }
    }
    return order;
}

// The raw pointers serve only as identities, which GraphEventQueue compares with the sender of an
// EC_COMPLETE. A renderer without a connected input receives no stream to finish, so listing it
// would hold back the graph's own completion.
std::vector<const void*> FilterGraph::RenderersToWaitFor()
{
    std::vector<const void*> renderers;
    for (const ComPtr<IBaseFilter>& filter : m_filters.Filters())
        if (IsRenderer(filter) && HasConnectedInput(filter))
            renderers.push_back(filter.Get());
    return renderers;
}

HRESULT FilterGraph::PauseLocked()
{
    if (m_state == State_Paused)
        return S_OK;
    // The queue must open before the first filter pauses, because it drops whatever is posted
    // while shut.
    if (m_state == State_Stopped)
        m_events.Accept();
    for (const ComPtr<IBaseFilter>& filter : DownstreamFirst()) {
        const HRESULT hr = filter->Pause();
        if (FAILED(hr)) {
            // Some filters may already be paused, so all are stopped. The caller gets the pause
            // error, not the result of the stop.
            StopLocked();
            return hr;
        }
    }
    m_state = State_Paused;
    return S_OK;
}

HRESULT FilterGraph::RunLocked()
{
    if (m_state == State_Running)
        return S_OK;
    // The queue is reset before any filter runs; a renderer that completes during its own Run call
    // would otherwise have its EC_COMPLETE wiped.
    m_events.BeginRun(RenderersToWaitFor());
    const std::vector<ComPtr<IBaseFilter>> order = DownstreamFirst();
    if (m_state == State_Stopped) {
        for (const ComPtr<IBaseFilter>& filter : order) {
            const HRESULT hr = filter->Pause();
            if (FAILED(hr)) {
                StopLocked();
                return hr;
            }
        }
        // All filters are paused before the first one runs, and GetState can report this
        // intermediate state.
        m_state = State_Paused;
    }
    for (const ComPtr<IBaseFilter>& filter : order) {
        const HRESULT hr = filter->Run(0);
        if (FAILED(hr)) {
            StopLocked();
            return hr;
        }
    }
    m_state = State_Running;
    // From now on the renderers' own progress, not the last seek target, gives the position after
    // a stop.
    m_positionFromSeek = false;
    return S_OK;
}

HRESULT FilterGraph::StopLocked()
{
    // Nothing a stopping filter posts reaches the queue, and waiters wake.
    m_events.Shut();
    HRESULT result = S_OK;
    // An error does not end the loop: the remaining filters are still stopped, the graph counts as
    // stopped, and the first error is returned.
    for (const ComPtr<IBaseFilter>& filter : DownstreamFirst()) {
        const HRESULT hr = filter->Stop();
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    m_state = State_Stopped;
    return result;
}

STDMETHODIMP FilterGraph::Run()
{
    std::lock_guard lock(m_lock);
    return RunLocked();
}

STDMETHODIMP FilterGraph::Pause()
{
    std::lock_guard lock(m_lock);
    return PauseLocked();
}

STDMETHODIMP FilterGraph::Stop()
{
    std::lock_guard lock(m_lock);
    return StopLocked();
}

// Takes no lock: m_state is loaded atomically, so this answers even while another thread is inside
// Run, Pause or Stop.
STDMETHODIMP FilterGraph::GetState(LONG /*msTimeout*/, OAFilterState* pfs)
{
    if (!pfs)
        return E_POINTER;
    *pfs = m_state.load();
    return S_OK;
}

STDMETHODIMP FilterGraph::RenderFile(BSTR strFilename) { return RenderFile(strFilename, nullptr); }

STDMETHODIMP FilterGraph::AddSourceFilter(BSTR /*strFilename*/, IDispatch** ppUnk)
{
    if (ppUnk)
        *ppUnk = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP FilterGraph::get_FilterCollection(IDispatch** ppUnk)
{
    if (ppUnk)
        *ppUnk = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP FilterGraph::get_RegFilterCollection(IDispatch** ppUnk)
{
    if (ppUnk)
        *ppUnk = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP FilterGraph::StopWhenReady()
{
    // One lock covers both steps, so no other control call gets between them.
    std::lock_guard lock(m_lock);
    const HRESULT hr = PauseLocked();
    if (FAILED(hr))
        return hr;
    return StopLocked();
}

STDMETHODIMP FilterGraph::GetClassID(CLSID* pClassID)
{
    if (!pClassID)
        return E_POINTER;
    *pClassID = CLSID_FilterGraph;
    return S_OK;
}

STDMETHODIMP FilterGraph::Run(REFERENCE_TIME /*tStart*/)
{
    // Without a clock there is no start time to honour.
    return Run();
}

STDMETHODIMP FilterGraph::GetState(DWORD /*dwMilliSecsTimeout*/, FILTER_STATE* State)
{
    if (!State)
        return E_POINTER;
    *State = m_state.load();
    return S_OK;
}

STDMETHODIMP FilterGraph::SetSyncSource(IReferenceClock* pClock)
{
    if (pClock)
        return E_NOTIMPL;
    std::lock_guard lock(m_lock);
    HRESULT result = S_OK;
    for (const ComPtr<IBaseFilter>& filter : m_filters.Filters()) {
        const HRESULT hr = filter->SetSyncSource(nullptr);
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    return result;
}

STDMETHODIMP FilterGraph::GetSyncSource(IReferenceClock** pClock)
{
    if (!pClock)
        return E_POINTER;
    *pClock = nullptr;
    return S_OK;
}

STDMETHODIMP FilterGraph::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

STDMETHODIMP FilterGraph::GetTypeInfo(UINT /*iTInfo*/, LCID /*lcid*/, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP FilterGraph::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

STDMETHODIMP FilterGraph::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}
