#pragma once
// One row of the module's class table: what registration writes for a class
// and the creator that builds its objects.

#include "MediaConverter/CMCUnknown.h"

#include <new>

// Builds a new object (count 0) for the outer object or null. On a failure it
// returns null and reports the HRESULT; a creator that does not aggregate
// answers CLASS_E_NOAGGREGATION for an outer object.
using MCCreateFunction = CMCUnknown* (*)(IUnknown* outer, HRESULT* hr);

struct MediaConverterClass {
    const char* description;
    const char* versionIndependentProgId;
    const char* progId;
    CLSID clsid;
    GUID libid;
    // Null while the class is not built into the module: its class object
    // is then not available.
    MCCreateFunction create;
};

// The creator of a class T whose constructor is T(IUnknown* outer, HRESULT* hr)
// and reports a construction failure through hr.
template <class T>
CMCUnknown* CreateMCObject(IUnknown* outer, HRESULT* hr)
{
    *hr = S_OK;
    T* object = new (std::nothrow) T(outer, hr);
    if (!object) {
        *hr = E_OUTOFMEMORY;
        return nullptr;
    }
    if (FAILED(*hr)) {
        delete object;
        return nullptr;
    }
    return object;
}
