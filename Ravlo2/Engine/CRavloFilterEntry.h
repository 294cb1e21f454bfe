#pragma once
// One row of the filter catalogue: a class, the module file that serves it,
// its friendly name and, once a filter was created from it, the module.

#include "Ravlo2/PropertySystem/CPSLock.h"

#include "Platform/Win32/WinTypes.h"

#include <string>

class CRavloFilterEntry {
public:
    CRavloFilterEntry(REFCLSID clsid, const char* moduleFileName, const WCHAR* friendlyName);
    CRavloFilterEntry(const CRavloFilterEntry&) = delete;
    CRavloFilterEntry& operator=(const CRavloFilterEntry&) = delete;

    CLSID GetCLSID();
    std::string GetModuleFileName();
    // Stays valid for the row's life: the name never changes.
    const WCHAR* GetFriendlyName();
    HMODULE GetModule();
    void SetModule(HMODULE module);

private:
    CPSCriticalSection m_lock;
    const CLSID m_clsid;
    const std::string m_moduleFileName;
    const std::u16string m_friendlyName;
    HMODULE m_module = nullptr;
};
