#pragma once
// A handle on the process-wide filter catalogue. Constructing one acquires
// the catalogue (the first acquisition fills its table), destroying one
// releases it; at the last release the modules that agree are unloaded.
// Filters of catalogued classes come from the class's module in the host
// program's folder, else from the module found by the library search, else
// through COM; other classes come through COM.

#include "Ravlo2/PropertySystem/CPSLock.h"

#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"
#include "Platform/Win32/HResult.h"

class CRavloFiltersManager {
public:
    CRavloFiltersManager();
    virtual ~CRavloFiltersManager();
    CRavloFiltersManager(const CRavloFiltersManager&) = delete;
    CRavloFiltersManager& operator=(const CRavloFiltersManager&) = delete;

    // E_POINTER for a null out, E_INVALIDARG for GUID_NULL; on success *out
    // holds the caller's reference and the result is S_OK.
    HRESULT CreateFilter(IBaseFilter** out, REFCLSID clsid);
    // The catalogue's friendly name, or null for a class it does not list.
    // Valid while this handle lives.
    const WCHAR* GetFilterName(REFCLSID clsid);
    // Appends a row; S_FALSE when the class is listed already.
    HRESULT AddFilterEntry(REFCLSID clsid, const char* moduleFileName, const WCHAR* friendlyName);

private:
    CPSCriticalSection m_lock;
};
