/*
 * Answers a renderer's seeking calls by passing them to m_upstream, except for GetCurrentPosition,
 * which reads m_position. The owner moves that value through SetPosition as samples and segments
 * arrive. COM identity also goes through m_upstream, so this object keeps no reference count of
 * its own and must live inside its owner.
 */
#include "Filters/VxTRnd/RendererSeeking.h"

RendererSeeking::RendererSeeking(IUnknown* owner, IPin* input) : m_upstream(owner, input) {}

// Forwarded so that a caller holding IMediaSeeking gets the owner's interfaces and keeps the owner
// alive.
STDMETHODIMP RendererSeeking::QueryInterface(REFIID riid, void** ppv) { return m_upstream.QueryInterface(riid, ppv); }
STDMETHODIMP_(ULONG) RendererSeeking::AddRef() { return m_upstream.AddRef(); }
STDMETHODIMP_(ULONG) RendererSeeking::Release() { return m_upstream.Release(); }

STDMETHODIMP RendererSeeking::GetCapabilities(DWORD* pCapabilities)
{
    return m_upstream.GetCapabilities(pCapabilities);
}

STDMETHODIMP RendererSeeking::CheckCapabilities(DWORD* pCapabilities)
{
    return m_upstream.CheckCapabilities(pCapabilities);
}

STDMETHODIMP RendererSeeking::IsFormatSupported(const GUID* pFormat) { return m_upstream.IsFormatSupported(pFormat); }
STDMETHODIMP RendererSeeking::QueryPreferredFormat(GUID* pFormat) { return m_upstream.QueryPreferredFormat(pFormat); }
STDMETHODIMP RendererSeeking::GetTimeFormat(GUID* pFormat) { return m_upstream.GetTimeFormat(pFormat); }
STDMETHODIMP RendererSeeking::IsUsingTimeFormat(const GUID* pFormat) { return m_upstream.IsUsingTimeFormat(pFormat); }
STDMETHODIMP RendererSeeking::SetTimeFormat(const GUID* pFormat) { return m_upstream.SetTimeFormat(pFormat); }
STDMETHODIMP RendererSeeking::GetDuration(LONGLONG* pDuration) { return m_upstream.GetDuration(pDuration); }
STDMETHODIMP RendererSeeking::GetStopPosition(LONGLONG* pStop) { return m_upstream.GetStopPosition(pStop); }

// Reads the atomic without a lock, so an application thread can poll it while the streaming thread
// stores new positions. Before the first sample it gives 0.
STDMETHODIMP RendererSeeking::GetCurrentPosition(LONGLONG* pCurrent)
{
    if (!pCurrent)
        return E_POINTER;
    *pCurrent = m_position.load();
    return S_OK;
}

STDMETHODIMP RendererSeeking::ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                                const GUID* pSourceFormat)
{
    return m_upstream.ConvertTimeFormat(pTarget, pTargetFormat, Source, pSourceFormat);
}

// Leaves m_position alone; it changes only when the owner calls SetPosition, for instance on the
// new segment that follows a seek.
STDMETHODIMP RendererSeeking::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                                           DWORD dwStopFlags)
{
    return m_upstream.SetPositions(pCurrent, dwCurrentFlags, pStop, dwStopFlags);
}

// Both values come from upstream, so the current position here is not the one GetCurrentPosition
// reports.
STDMETHODIMP RendererSeeking::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    return m_upstream.GetPositions(pCurrent, pStop);
}

STDMETHODIMP RendererSeeking::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest)
{
    return m_upstream.GetAvailable(pEarliest, pLatest);
}

STDMETHODIMP RendererSeeking::SetRate(double dRate) { return m_upstream.SetRate(dRate); }
STDMETHODIMP RendererSeeking::GetRate(double* pdRate) { return m_upstream.GetRate(pdRate); }
STDMETHODIMP RendererSeeking::GetPreroll(LONGLONG* pllPreroll) { return m_upstream.GetPreroll(pllPreroll); }
