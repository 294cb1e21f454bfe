/*
 * Keeps a map from outgoing interface to connection point and serves it through
 * IConnectionPointContainer. The owner fills the map with AddConnectionPoint; hosts then look a
 * point up or enumerate them all. The map holds one reference per point, and a point may outlive
 * the container.
 */
#include "MediaConverter/CMCCPContainer.h"

#include "MediaConverter/CMCConnectionPoint.h"
#include "MediaConverter/CMCEnumCP.h"

#include <new>
#include <utility>

CMCCPContainer::CMCCPContainer(IUnknown* outer) : CMCUnknown(outer) {}

CMCCPContainer::~CMCCPContainer()
{
    // The member is emptied first, so a call that comes back during the releases finds no points.
    const PointMap points = std::exchange(m_points, {});
    for (const auto& [iid, point] : points) {
        // A host may still hold the point; it must not reach this container.
        point->DetachContainer();
        static_cast<IConnectionPoint*>(point)->Release();
    }
}

HRESULT CMCCPContainer::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IConnectionPointContainer)
        return GetInterface(static_cast<IConnectionPointContainer*>(this), ppv);
    return CMCUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CMCCPContainer::AddConnectionPoint(REFIID iid)
{
    if (m_points.count(iid) != 0)
        return E_INVALIDARG;
    auto* point = new (std::nothrow) CMCConnectionPoint(this, nullptr, iid);
    if (!point)
        return E_OUTOFMEMORY;
    // This is the map's reference. If the insertion below throws, releasing it destroys the new
    // point.
    point->NonDelegatingAddRef();
    try {
        m_points.emplace(iid, point);
    } catch (const std::bad_alloc&) {
        point->NonDelegatingRelease();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

STDMETHODIMP CMCCPContainer::EnumConnectionPoints(IEnumConnectionPoints** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = nullptr;
    auto* enumerator = new (std::nothrow) CMCEnumCP(this, m_points, 0);
    if (!enumerator)
        return E_OUTOFMEMORY;
    // The query takes the enumerator's first reference for the caller. When it fails nobody holds
    // one, hence the plain delete.
    const HRESULT hr =
        enumerator->NonDelegatingQueryInterface(IID_IEnumConnectionPoints, reinterpret_cast<void**>(ppEnum));
    if (FAILED(hr))
        delete enumerator;
    return hr;
}

STDMETHODIMP CMCCPContainer::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP)
{
    if (!ppCP)
        return E_POINTER;
    *ppCP = nullptr;
    const auto found = m_points.find(riid);
    if (found == m_points.end())
        return CONNECT_E_NOCONNECTION;
    // The caller gets a reference of its own, besides the map's.
    return static_cast<IConnectionPoint*>(found->second)
        ->QueryInterface(IID_IConnectionPoint, reinterpret_cast<void**>(ppCP));
}
