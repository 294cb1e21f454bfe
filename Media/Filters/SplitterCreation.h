#pragma once
// The creator the platform's class table and filter mapper call for a
// built-in splitter.

#include "Platform/Win32/HResult.h"

#include <new>

struct IUnknown;

template <class T>
HRESULT CreateSplitterInstance(IUnknown* outer, REFIID riid, void** ppv)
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
