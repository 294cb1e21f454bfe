/*
 * Declares one object that holds the filters, connects their pins, and carries state changes,
 * seeking and events for the whole graph. Removing a filter or connecting pins takes m_lock and
 * needs a stopped graph; adding a filter takes the lock but works in any state. Automatic
 * connections go through IntelligentConnect, which adds and removes filters by way of the private
 * GraphAccess base. A filter is handed the graph's interface when it joins, so calls can also come
 * back from the filters.
 */
#pragma once
// The filter graph manager (CLSID_FilterGraph): one object answering
// IGraphBuilder/IFilterGraph2, IMediaControl, IMediaEvent(Ex),
// IMediaEventSink, IMediaSeeking, IMediaPosition and IMediaFilter.
// It runs without a reference clock: samples flow as fast as filters allow.

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Base/MediaTimeSeeking.h"
#include "Platform/DirectShow/Graph/GraphEventQueue.h"
#include "Platform/DirectShow/Graph/GraphFilterList.h"
#include "Platform/DirectShow/Graph/IntelligentConnect.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/EventInterfaces.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"

#include <atomic>
#include <mutex>

class FilterGraph final : public IFilterGraph2,
                          public IMediaControl,
                          public IMediaEventEx,
                          public IMediaEventSink,
                          public MediaTimeSeeking,
                          public IMediaPosition,
                          public IMediaFilter,
                          private GraphAccess {
public:
    static HRESULT Create(IUnknown* pUnkOuter, REFIID riid, void** ppv);

    // For the graph's own enumerators.
    std::vector<ComPtr<IBaseFilter>> FilterSnapshot(ULONG* version);
    // An enumerator compares this with the version of its snapshot; a difference means the list
    // has changed since.
    ULONG FilterListVersion();
    // Lets an enumerator keep the graph alive. Each call needs one ReleaseGraph, and the last
    // release deletes the graph.
    void AddRefGraph() { AddRef(); }
    void ReleaseGraph() { Release(); }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    // Overrides AddRef for all the interface bases at once, so they share one count.
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IFilterGraph
    STDMETHODIMP AddFilter(IBaseFilter* pFilter, LPCWSTR pName) override;
    // Refused with VFW_E_NOT_STOPPED unless the graph is stopped. The filter's pins are
    // disconnected first. An error the filter reports while leaving is returned, although it is
    // out of the graph by then.
    STDMETHODIMP RemoveFilter(IBaseFilter* pFilter) override;
    STDMETHODIMP EnumFilters(IEnumFilters** ppEnum) override;
    STDMETHODIMP FindFilterByName(LPCWSTR pName, IBaseFilter** ppFilter) override;
    STDMETHODIMP ConnectDirect(IPin* ppinOut, IPin* ppinIn, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP Reconnect(IPin* ppin) override;
    STDMETHODIMP Disconnect(IPin* ppin) override;
    STDMETHODIMP SetDefaultSyncSource() override;

    // IGraphBuilder
    STDMETHODIMP Connect(IPin* ppinOut, IPin* ppinIn) override;
    STDMETHODIMP Render(IPin* ppinOut) override;
    // Succeeds once at least one output of the source rendered, so a caller who needs the whole
    // file has to look for VFW_S_PARTIAL_RENDER as well as for failure.
    STDMETHODIMP RenderFile(LPCWSTR lpcwstrFile, LPCWSTR lpcwstrPlayList) override;
    STDMETHODIMP AddSourceFilter(LPCWSTR lpcwstrFileName, LPCWSTR lpcwstrFilterName, IBaseFilter** ppFilter) override;
    STDMETHODIMP SetLogFile(DWORD_PTR hFile) override;
    // Can be called from another thread while a connection is being built.
    STDMETHODIMP Abort() override;
    STDMETHODIMP ShouldOperationContinue() override;

    // IFilterGraph2
    STDMETHODIMP AddSourceFilterForMoniker(IMoniker* pMoniker, IBindCtx* pCtx, LPCWSTR lpcwstrFilterName,
                                           IBaseFilter** ppFilter) override;
    STDMETHODIMP ReconnectEx(IPin* ppin, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP RenderEx(IPin* pPinOut, DWORD dwFlags, DWORD* pvContext) override;

    // IDispatch, shared by IMediaControl, IMediaEvent and IMediaPosition
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // IMediaControl (Stop and Pause also serve IMediaFilter)
    STDMETHODIMP Run() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Stop() override;
    // The form for IMediaControl. The DWORD overload further down serves IMediaFilter; differing
    // parameter types make them two overrides.
    STDMETHODIMP GetState(LONG msTimeout, OAFilterState* pfs) override;
    // The BSTR forms of RenderFile and AddSourceFilter belong to IMediaControl, the LPCWSTR forms
    // above to IGraphBuilder. Their argument counts tell them apart.
    STDMETHODIMP RenderFile(BSTR strFilename) override;
    STDMETHODIMP AddSourceFilter(BSTR strFilename, IDispatch** ppUnk) override;
    STDMETHODIMP get_FilterCollection(IDispatch** ppUnk) override;
    STDMETHODIMP get_RegFilterCollection(IDispatch** ppUnk) override;
    STDMETHODIMP StopWhenReady() override;

    // IMediaEvent, IMediaEventEx
    STDMETHODIMP GetEventHandle(OAEVENT* hEvent) override;
    // Event parameters may own memory or references, so each fetched event has to go to
    // FreeEventParams afterwards.
    STDMETHODIMP GetEvent(LONG* lEventCode, LONG_PTR* lParam1, LONG_PTR* lParam2, LONG msTimeout) override;
    STDMETHODIMP WaitForCompletion(LONG msTimeout, LONG* pEvCode) override;
    STDMETHODIMP CancelDefaultHandling(LONG lEvCode) override;
    STDMETHODIMP RestoreDefaultHandling(LONG lEvCode) override;
    STDMETHODIMP FreeEventParams(LONG lEvCode, LONG_PTR lParam1, LONG_PTR lParam2) override;
    STDMETHODIMP SetNotifyWindow(OAHWND hwnd, LONG lMsg, LONG_PTR lInstanceData) override;
    STDMETHODIMP SetNotifyFlags(LONG lNoNotifyFlags) override;
    STDMETHODIMP GetNotifyFlags(LONG* lplNoNotifyFlags) override;

    // IMediaEventSink
    STDMETHODIMP Notify(LONG EventCode, LONG_PTR EventParam1, LONG_PTR EventParam2) override;

    // IMediaSeeking
    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* pStop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* pCurrent, LONGLONG* pStop) override;
    STDMETHODIMP GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest) override;
    STDMETHODIMP SetRate(double dRate) override;
    STDMETHODIMP GetRate(double* pdRate) override;
    STDMETHODIMP GetPreroll(LONGLONG* pllPreroll) override;

    // IMediaPosition
    STDMETHODIMP get_Duration(REFTIME* plength) override;
    // REFTIME counts seconds as a double, while reference times count units of 100 ns: 1.5 here
    // stands for 15,000,000 there.
    STDMETHODIMP put_CurrentPosition(REFTIME llTime) override;
    STDMETHODIMP get_CurrentPosition(REFTIME* pllTime) override;
    STDMETHODIMP get_StopTime(REFTIME* pllTime) override;
    STDMETHODIMP put_StopTime(REFTIME llTime) override;
    STDMETHODIMP get_PrerollTime(REFTIME* pllTime) override;
    STDMETHODIMP put_PrerollTime(REFTIME llTime) override;
    STDMETHODIMP put_Rate(double dRate) override;
    STDMETHODIMP get_Rate(double* pdRate) override;
    STDMETHODIMP CanSeekForward(LONG* pCanSeekForward) override;
    STDMETHODIMP CanSeekBackward(LONG* pCanSeekBackward) override;

    // IPersist, IMediaFilter
    STDMETHODIMP GetClassID(CLSID* pClassID) override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;
    STDMETHODIMP GetState(DWORD dwMilliSecsTimeout, FILTER_STATE* State) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* pClock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** pClock) override;

private:
    FilterGraph() : MediaTimeSeeking(VFW_E_NO_TIME_FORMAT) {}
    // Private, since only Release may delete the graph. It need not be virtual, because the class
    // is final and Release deletes through the full type.
    ~FilterGraph();

    // GraphAccess, for intelligent connect (called with m_lock held)
    HRESULT AddInsertedFilter(IBaseFilter* filter, LPCWSTR name) override;
    HRESULT RemoveInsertedFilter(IBaseFilter* filter) override;
    std::vector<ComPtr<IBaseFilter>> GraphFilters() override;

    // The helpers named Locked, and CheckPinInGraph, neither take nor check m_lock: the caller has
    // to hold it.
    HRESULT AddFilterLocked(IBaseFilter* filter, LPCWSTR name);
    HRESULT RemoveFilterLocked(IBaseFilter* filter);
    HRESULT CheckPinInGraph(IPin* pin, PIN_DIRECTION direction);
    HRESULT ReconnectLocked(IPin* pin, const AM_MEDIA_TYPE* pmt);
    HRESULT AddSourceFilterLocked(LPCWSTR fileName, LPCWSTR filterName, IBaseFilter** ppFilter);

    // Renderers first, then upstream: the order of every state change.
    std::vector<ComPtr<IBaseFilter>> DownstreamFirst();
    std::vector<const void*> RenderersToWaitFor();
    HRESULT PauseLocked();
    HRESULT RunLocked();
    // Also called by the destructor, before the filters are removed.
    HRESULT StopLocked();

    // The pins or filters that carry SetPositions for the renderers' streams.
    std::vector<ComPtr<IMediaSeeking>> Seekers();
    std::vector<ComPtr<IMediaSeeking>> RendererSeeking();
    HRESULT CurrentPositionLocked(LONGLONG* current);
    HRESULT DurationLocked(LONGLONG* duration);

    // Starts at 1 for Create, which releases that reference after its query.
    std::atomic<ULONG> m_refs{1};
    // Recursive, because filters are called while it is held, in JoinFilterGraph, Connect or Load,
    // and can then call the graph again on the same thread.
    std::recursive_mutex m_lock;
    GraphFilterList m_filters;
    GraphEventQueue m_events;
    // Calls that remove filters or change connections read it under m_lock and go on only at
    // State_Stopped.
    std::atomic<FILTER_STATE> m_state{State_Stopped};
    // Atomic, as Abort sets it and ShouldOperationContinue reads it without m_lock.
    std::atomic<bool> m_abort{false};

    LONGLONG m_segmentStart = 0;
    LONGLONG m_segmentStop = 0;
    bool m_stopSet = false;
    // Between SetPositions and the next run the renderers still report the old segment.
    bool m_positionFromSeek = true;
};
