#pragma once
// Small helpers shared by the graph utility sources.

#include <memory>

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/DirectShowInterfaces.h"

namespace GraphUtilitiesDetail {

struct MediaTypeDeleter {
    void operator()(AM_MEDIA_TYPE* mt) const { DeleteMediaType(mt); }
};
// A media type handed out by an enumerator.
using MediaTypePtr = std::unique_ptr<AM_MEDIA_TYPE, MediaTypeDeleter>;

// Next media type of an enumeration: S_OK with a type (possibly null), or
// whatever else Next answered.
inline HRESULT NextMediaType(IEnumMediaTypes* types, MediaTypePtr* mt)
{
    AM_MEDIA_TYPE* raw = nullptr;
    ULONG fetched = 0;
    const HRESULT hr = types->Next(1, &raw, &fetched);
    mt->reset(hr == S_OK ? raw : nullptr);
    if (hr != S_OK && raw)
        DeleteMediaType(raw);
    return hr;
}

// Objects compared by their IUnknown identity.
inline bool SameObject(IUnknown* a, IUnknown* b)
{
    if (!a || !b)
        return false;
    ComPtr<IUnknown> ua;
    ComPtr<IUnknown> ub;
    if (FAILED(a->QueryInterface(IID_IUnknown, ua.ReleaseAndGetVoidAddressOf())) ||
        FAILED(b->QueryInterface(IID_IUnknown, ub.ReleaseAndGetVoidAddressOf())))
        return false;
    return ua.Get() == ub.Get();
}

// The BITMAPINFOHEADER of a VideoInfo or VideoInfo2 block, or null when the
// type has neither or its block is too short.
inline const BITMAPINFOHEADER* VideoBitmapHeader(const AM_MEDIA_TYPE& mt)
{
    if (!mt.pbFormat)
        return nullptr;
    if (mt.formattype == FORMAT_VideoInfo && mt.cbFormat >= sizeof(VIDEOINFOHEADER))
        return &reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat)->bmiHeader;
    if (mt.formattype == FORMAT_VideoInfo2 && mt.cbFormat >= sizeof(VIDEOINFOHEADER2))
        return &reinterpret_cast<const VIDEOINFOHEADER2*>(mt.pbFormat)->bmiHeader;
    return nullptr;
}

// The ZRV5 video decoder takes two configuration calls before it can be used.
HRESULT ConfigureZRV5Decoder(IBaseFilter* decoder);

} // namespace GraphUtilitiesDetail
