#pragma once
// The common part of the enumerators over a connection-point container's
// points and over a point's sinks: an enumerator keeps the map's owner alive
// through one reference and walks the map as it is when Next runs. The
// position is an index, so that a map that changed meanwhile leaves nothing
// dangling. Derived supplies ItemOf(entry), which adds the item's reference.

#include "MediaConverter/CMCUnknown.h"

#include <iterator>
#include <new>

template <class Derived, class Interface, const IID& InterfaceId, class Map, class Item>
class CMCMapEnumerator : public CMCUnknown, public CMCInterfacePart<Derived, Interface> {
public:
    HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == InterfaceId)
            return GetInterface(static_cast<Interface*>(this), ppv);
        return CMCUnknown::NonDelegatingQueryInterface(riid, ppv);
    }

    STDMETHODIMP Next(ULONG count, Item* items, ULONG* fetched) override
    {
        if (!items)
            return E_POINTER;
        ULONG delivered = 0;
        if (m_position < m_map.size()) {
            for (auto entry = std::next(m_map.begin(), m_position); entry != m_map.end() && delivered < count;
                 ++entry) {
                items[delivered++] = Derived::ItemOf(*entry);
                ++m_position;
            }
        }
        if (fetched)
            *fetched = delivered;
        return delivered == count ? S_OK : S_FALSE;
    }

    STDMETHODIMP Skip(ULONG count) override
    {
        const ULONG left = m_position < m_map.size() ? static_cast<ULONG>(m_map.size()) - m_position : 0;
        if (count > left) {
            m_position += left;
            return S_FALSE;
        }
        m_position += count;
        return S_OK;
    }

    STDMETHODIMP Reset() override
    {
        m_position = 0;
        return S_OK;
    }

    STDMETHODIMP Clone(Interface** ppEnum) override
    {
        if (!ppEnum)
            return E_POINTER;
        *ppEnum = nullptr;
        auto* clone = new (std::nothrow) Derived(static_cast<const Derived&>(*this));
        if (!clone)
            return E_OUTOFMEMORY;
        const HRESULT hr = clone->NonDelegatingQueryInterface(InterfaceId, reinterpret_cast<void**>(ppEnum));
        if (FAILED(hr))
            delete clone;
        return hr;
    }

protected:
    // owner: the interface of the map's owner through which it is kept alive.
    CMCMapEnumerator(IUnknown* owner, const Map& map, ULONG position)
        : CMCUnknown(nullptr), m_owner(owner), m_map(map), m_position(position)
    {
        m_owner->AddRef();
    }
    // A clone: a new object over the same owner at the same position.
    CMCMapEnumerator(const CMCMapEnumerator& other) : CMCMapEnumerator(other.m_owner, other.m_map, other.m_position) {}
    ~CMCMapEnumerator() override { m_owner->Release(); }

private:
    IUnknown* const m_owner;
    const Map& m_map;
    ULONG m_position;
};
