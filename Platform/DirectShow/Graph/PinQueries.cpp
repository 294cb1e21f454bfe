/*
 * Wraps the COM calls that read pins, filters and media types, and turns their answers into lists,
 * smart pointers and booleans. Errors are not passed on: a failed call looks the same as an empty
 * list, a missing peer or owner, or a plain no.
 */
#include "Platform/DirectShow/Graph/PinQueries.h"

OfferedMediaTypes::OfferedMediaTypes(IPin* pin)
{
    ComPtr<IEnumMediaTypes> types;
    if (!pin || FAILED(pin->EnumMediaTypes(&types)) || !types)
        return;
    // A pin that keeps answering S_OK cannot hold the graph forever.
    constexpr size_t MaxTypes = 1024;
    AM_MEDIA_TYPE* type = nullptr;
    ULONG fetched = 0;
    while (m_types.size() < MaxTypes && types->Next(1, &type, &fetched) == S_OK && fetched == 1) {
        if (type)
            m_types.push_back(type);
        // Without this reset, an answer that sets no pointer would store the previous type again,
        // and the destructor would free it twice.
        type = nullptr;
    }
}

OfferedMediaTypes::~OfferedMediaTypes()
{
    for (AM_MEDIA_TYPE* type : m_types)
        DeleteMediaType(type);
}

std::vector<RAVLO_FILTER_PIN_TYPE> OfferedMediaTypes::Pairs() const
{
    std::vector<RAVLO_FILTER_PIN_TYPE> pairs;
    for (const AM_MEDIA_TYPE* type : m_types)
        pairs.push_back({type->majortype, type->subtype});
    return pairs;
}

bool IsPinDirection(IPin* pin, PIN_DIRECTION direction)
{
    PIN_DIRECTION actual = PINDIR_INPUT;
    return pin && SUCCEEDED(pin->QueryDirection(&actual)) && actual == direction;
}

ComPtr<IPin> ConnectedPeer(IPin* pin)
{
    ComPtr<IPin> peer;
    if (pin && FAILED(pin->ConnectedTo(&peer)))
        peer.Reset();
    return peer;
}

ComPtr<IBaseFilter> OwnerFilter(IPin* pin)
{
    ComPtr<IBaseFilter> owner;
    PIN_INFO info = {};
    if (pin && SUCCEEDED(pin->QueryPinInfo(&info)))
        owner.Attach(info.pFilter);
    return owner;
}

std::vector<ComPtr<IPin>> FilterPins(IBaseFilter* filter, PIN_DIRECTION direction, bool unconnectedOnly)
{
    std::vector<ComPtr<IPin>> pins;
    ComPtr<IEnumPins> all;
    if (!filter || FAILED(filter->EnumPins(&all)) || !all)
        return pins;
    constexpr size_t MaxPins = 1024;
    ComPtr<IPin> pin;
    ULONG fetched = 0;
    // The cap counts pins of both directions, including those skipped below.
    for (size_t seen = 0; seen < MaxPins && all->Next(1, &pin, &fetched) == S_OK && fetched == 1; ++seen) {
        if (!IsPinDirection(pin, direction))
            continue;
        if (unconnectedOnly && ConnectedPeer(pin))
            continue;
        pins.push_back(pin);
    }
    return pins;
}

bool IsRenderer(IBaseFilter* filter)
{
    ComPtr<IAMFilterMiscFlags> flags;
    // The filter's own flags decide when it exposes them. Otherwise its shape does: inputs but no
    // outputs.
    if (filter && SUCCEEDED(filter->QueryInterface(IID_IAMFilterMiscFlags, flags.ReleaseAndGetVoidAddressOf())) &&
        flags)
        return (flags->GetMiscFlags() & AM_FILTER_MISC_FLAGS_IS_RENDERER) != 0;
    return FilterPins(filter, PINDIR_OUTPUT).empty() && !FilterPins(filter, PINDIR_INPUT).empty();
}

bool HasConnectedInput(IBaseFilter* filter)
{
    for (const ComPtr<IPin>& pin : FilterPins(filter, PINDIR_INPUT))
        if (ConnectedPeer(pin))
            return true;
    return false;
}

bool SameObject(IUnknown* a, IUnknown* b)
{
    if (!a || !b)
        return a == b;
    // Pointers to different interfaces of one object may differ, but COM requires each query for
    // IUnknown to return the same pointer.
    ComPtr<IUnknown> ua;
    ComPtr<IUnknown> ub;
    a->QueryInterface(IID_IUnknown, ua.ReleaseAndGetVoidAddressOf());
    b->QueryInterface(IID_IUnknown, ub.ReleaseAndGetVoidAddressOf());
    // Testing ua keeps two failed queries from comparing equal as null.
    return ua && ua.Get() == ub.Get();
}
