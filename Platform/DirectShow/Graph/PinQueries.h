#pragma once
// Small questions the graph asks of any filter or pin, answered through the
// public interfaces only.

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"
#include "Platform/DirectShow/Mapper/FilterRegistration.h"

#include <vector>

// Owns the media types a pin enumerates.
class OfferedMediaTypes {
public:
    explicit OfferedMediaTypes(IPin* pin);
    ~OfferedMediaTypes();
    OfferedMediaTypes(const OfferedMediaTypes&) = delete;
    OfferedMediaTypes& operator=(const OfferedMediaTypes&) = delete;

    const std::vector<AM_MEDIA_TYPE*>& Types() const { return m_types; }
    std::vector<RAVLO_FILTER_PIN_TYPE> Pairs() const;

private:
    std::vector<AM_MEDIA_TYPE*> m_types;
};

bool IsPinDirection(IPin* pin, PIN_DIRECTION direction);
ComPtr<IPin> ConnectedPeer(IPin* pin);
ComPtr<IBaseFilter> OwnerFilter(IPin* pin);
// The filter's pins of one direction, in enumeration order; unconnectedOnly
// drops the pins that already have a peer.
std::vector<ComPtr<IPin>> FilterPins(IBaseFilter* filter, PIN_DIRECTION direction, bool unconnectedOnly = false);
bool IsRenderer(IBaseFilter* filter);
bool HasConnectedInput(IBaseFilter* filter);
// Objects compared by their IUnknown identity.
bool SameObject(IUnknown* a, IUnknown* b);
