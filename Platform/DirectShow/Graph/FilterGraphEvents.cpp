// Events: IMediaEvent(Ex) for the application, IMediaEventSink for filters.

#include "Platform/DirectShow/Graph/FilterGraph.h"

STDMETHODIMP FilterGraph::GetEventHandle(OAEVENT* hEvent)
{
    if (!hEvent)
        return E_POINTER;
    *hEvent = 0;
    return E_NOTIMPL;
}

STDMETHODIMP FilterGraph::GetEvent(LONG* lEventCode, LONG_PTR* lParam1, LONG_PTR* lParam2, LONG msTimeout)
{
    return m_events.GetEvent(lEventCode, lParam1, lParam2, msTimeout);
}

STDMETHODIMP FilterGraph::WaitForCompletion(LONG msTimeout, LONG* pEvCode)
{
    return m_events.WaitForCompletion(msTimeout, pEvCode);
}

STDMETHODIMP FilterGraph::CancelDefaultHandling(LONG lEvCode) { return m_events.CancelDefaultHandling(lEvCode); }

STDMETHODIMP FilterGraph::RestoreDefaultHandling(LONG lEvCode) { return m_events.RestoreDefaultHandling(lEvCode); }

STDMETHODIMP FilterGraph::FreeEventParams(LONG /*lEvCode*/, LONG_PTR /*lParam1*/, LONG_PTR /*lParam2*/)
{
    // No event the graph or the platform's filters post carries owned memory.
    return S_OK;
}

STDMETHODIMP FilterGraph::SetNotifyWindow(OAHWND hwnd, LONG /*lMsg*/, LONG_PTR /*lInstanceData*/)
{
    // There are no windows to post to; clearing the window is all that can succeed.
    return hwnd ? E_NOTIMPL : S_OK;
}

STDMETHODIMP FilterGraph::SetNotifyFlags(LONG lNoNotifyFlags)
{
    return lNoNotifyFlags == 0 || lNoNotifyFlags == 1 ? S_OK : E_INVALIDARG;
}

STDMETHODIMP FilterGraph::GetNotifyFlags(LONG* lplNoNotifyFlags)
{
    if (!lplNoNotifyFlags)
        return E_POINTER;
    *lplNoNotifyFlags = 0;
    return S_OK;
}

STDMETHODIMP FilterGraph::Notify(LONG EventCode, LONG_PTR EventParam1, LONG_PTR EventParam2)
{
    m_events.Notify(EventCode, EventParam1, EventParam2);
    return S_OK;
}
