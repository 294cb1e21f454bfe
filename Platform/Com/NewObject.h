#pragma once
// Creating heap objects whose reference count starts at zero: the caller
// gets the only reference, and the object is gone again when the query
// fails. E_OUTOFMEMORY when it cannot be made.

#include "Platform/Com/Unknown.h"

#include <new>
#include <utility>

// Creates a T from args and queries riid on it.
template <class T, class... Args>
HRESULT QueryNewObject(REFIID riid, void** ppv, Args&&... args)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    T* object = new (std::nothrow) T(std::forward<Args>(args)...);
    if (!object)
        return E_OUTOFMEMORY;
    object->AddRef();
    const HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
}

// The creator of a built-in class that takes no aggregation.
template <class T>
HRESULT CreateBuiltinObject(IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    return QueryNewObject<T>(riid, ppv);
}
