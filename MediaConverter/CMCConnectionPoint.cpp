/*
 * Holds the sinks for one outgoing interface and gives them out by enumeration. Advise stores a
 * sink under a new cookie with a reference, Unadvise removes it and drops that reference, and the
 * destructor releases whatever is left. The link to the container is a plain pointer, which the
 * container clears when it goes first.
 */
#include "MediaConverter/CMCConnectionPoint.h"

#include "MediaConverter/CMCCPContainer.h"
#include "MediaConverter/CMCCPEnumConnections.h"

#include <new>
#include <utility>

CMCConnectionPoint::CMCConnectionPoint(CMCCPContainer* container, IUnknown* outer, REFIID iid)
    : CMCUnknown(outer), m_container(container), m_iid(iid)
{
}

CMCConnectionPoint::~CMCConnectionPoint()
{
    // The references Advise took go with the point; a sink's Release may
    // call back, so the map is emptied first.
    const SinkMap sinks = std::exchange(m_sinks, {});
    for (const auto& [cookie, sink] : sinks)
        sink->Release();
}

HRESULT CMCConnectionPoint::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IConnectionPoint)
        return GetInterface(static_cast<IConnectionPoint*>(this), ppv);
    return CMCUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CMCConnectionPoint::GetConnectionInterface(IID* pIID)
{
    if (!pIID)
        return E_POINTER;
    *pIID = m_iid;
    return S_OK;
}

STDMETHODIMP CMCConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** ppCPC)
{
    if (!ppCPC)
        return E_POINTER;
    *ppCPC = nullptr;
    // Null once DetachContainer has been called, when a host has kept the point longer than its
    // container.
    if (!m_container)
        return E_UNEXPECTED;
    return static_cast<IConnectionPointContainer*>(m_container)
        ->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(ppCPC));
}

STDMETHODIMP CMCConnectionPoint::Advise(IUnknown* pUnkSink, DWORD* pdwCookie)
{
    if (!pUnkSink || !pdwCookie)
        return E_POINTER;
    try {
        // Inserted before AddRef, so a failed allocation leaves no reference to undo. Cookies
        // start at 1 and count up; a sink advised twice gets two cookies and two references.
        m_sinks.emplace(m_nextCookie, pUnkSink);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    pUnkSink->AddRef();
    *pdwCookie = m_nextCookie++;
    return S_OK;
}

STDMETHODIMP CMCConnectionPoint::Unadvise(DWORD dwCookie)
{
    const auto found = m_sinks.find(dwCookie);
    // An unknown cookie, such as one already removed, changes nothing and still returns S_OK.
    if (found == m_sinks.end())
        return S_OK;
    IUnknown* sink = found->second;
    // The entry goes before the release, because the sink may call back into this point or be
    // destroyed by it.
    m_sinks.erase(found);
    sink->Release();
    return S_OK;
}

STDMETHODIMP CMCConnectionPoint::EnumConnections(IEnumConnections** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = nullptr;
    auto* enumerator = new (std::nothrow) CMCCPEnumConnections(this, m_sinks, 0);
    if (!enumerator)
        return E_OUTOFMEMORY;
    // As in the container, a successful query gives the caller the first reference, and a failed
    // one leaves the enumerator to be deleted here.
    const HRESULT hr = enumerator->NonDelegatingQueryInterface(IID_IEnumConnections, reinterpret_cast<void**>(ppEnum));
    if (FAILED(hr))
        delete enumerator;
    return hr;
}
