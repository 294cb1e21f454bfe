#pragma once
// Loading in-process server modules and creating objects through their class
// objects, the same way for the class store, the filter mapper and the filter
// catalogue. A ServerModule is freed when its last owner lets it go; when
// that may be is each owner's own rule.

#include "Platform/Com/Unknown.h"

#include <memory>
#include <string>

class ServerModule {
public:
    // nullptr when the module cannot be loaded.
    static std::shared_ptr<ServerModule> Load(const std::string& path);
    ~ServerModule();

    ServerModule(const ServerModule&) = delete;
    ServerModule& operator=(const ServerModule&) = delete;

    HMODULE Handle() const { return m_handle; }
    bool HasClassObjects() const;
    // DllCanUnloadNow answers S_OK; a module without it never agrees.
    bool CanUnloadNow() const;
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) const;
    HRESULT CreateInstance(REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv) const;

private:
    explicit ServerModule(HMODULE handle) : m_handle(handle) {}

    const HMODULE m_handle;
};

// DllGetClassObject of the module, then IClassFactory::CreateInstance:
// CO_E_ERRORINDLL without the export, E_FAIL when the module answers success
// with nothing; *ppv is null on every failure.
HRESULT CreateModuleInstance(HMODULE module, REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv);
