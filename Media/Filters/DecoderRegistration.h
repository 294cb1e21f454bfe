#pragma once
// Built-in decoder classes of the platform: entered in the COM class table
// and in the filter mapper (merit and accepted input types) in one step.

#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Mapper/FilterRegistration.h"

#include <initializer_list>
#include <new>

namespace Media {

bool RegisterBuiltinDecoder(REFCLSID clsid, const char16_t* name, DWORD merit,
                            std::initializer_list<RAVLO_FILTER_PIN_TYPE> inputs, PFN_CreateBuiltinInstance create);

// The class creator of a built-in filter: no aggregation, one reference for the caller.
template <class T>
HRESULT CreateBuiltinDecoder(IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    T* filter = new (std::nothrow) T;
    if (!filter)
        return E_OUTOFMEMORY;
    filter->AddRef();
    const HRESULT hr = filter->QueryInterface(riid, ppv);
    filter->Release();
    return hr;
}

} // namespace Media
