/*
 * Wraps a loaded server module and creates objects through its exported class factory. Load yields
 * a shared owner whose destructor frees the library. Exports are looked up by name at each call,
 * and ServerModule::CreateInstance shares its path with callers that hold a bare module handle.
 */
#include "Platform/Com/ServerModule.h"

#include "Platform/Com/ComPtr.h"
#include "Platform/Win32/Module.h"

namespace {

PFN_DllGetClassObject ClassObjectExport(HMODULE module)
{
    return reinterpret_cast<PFN_DllGetClassObject>(GetProcAddress(module, "DllGetClassObject"));
}

} // namespace

std::shared_ptr<ServerModule> ServerModule::Load(const std::string& path)
{
    const HMODULE handle = LoadLibraryA(path.c_str());
    if (!handle)
        return nullptr;
    // Uses new directly because std::make_shared cannot reach the private constructor.
    return std::shared_ptr<ServerModule>(new ServerModule(handle));
}

ServerModule::~ServerModule()
{
    FreeLibrary(m_handle);
}

bool ServerModule::HasClassObjects() const
{
    return ClassObjectExport(m_handle) != nullptr;
}

bool ServerModule::CanUnloadNow() const
{
    const auto canUnloadNow = reinterpret_cast<PFN_DllCanUnloadNow>(GetProcAddress(m_handle, "DllCanUnloadNow"));
    return canUnloadNow && canUnloadNow() == S_OK;
}

HRESULT ServerModule::GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) const
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    const PFN_DllGetClassObject getClassObject = ClassObjectExport(m_handle);
    return getClassObject ? getClassObject(clsid, riid, ppv) : CO_E_ERRORINDLL;
}

HRESULT ServerModule::CreateInstance(REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv) const
{
    return CreateModuleInstance(m_handle, clsid, outer, riid, ppv);
}

HRESULT CreateModuleInstance(HMODULE module, REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    const PFN_DllGetClassObject getClassObject = ClassObjectExport(module);
    if (!getClassObject)
        return CO_E_ERRORINDLL;
    // Released when the function returns, on failure paths too; the created object keeps its own
    // reference.
    ComPtr<IClassFactory> factory;
    HRESULT hr = getClassObject(clsid, IID_IClassFactory, factory.ReleaseAndGetVoidAddressOf());
    if (FAILED(hr))
        return hr;
    if (!factory)
        return E_FAIL;
    hr = factory->CreateInstance(outer, riid, ppv);
    // Clears whatever a failing factory may have left in *ppv, so callers can rely on null after
    // an error.
    if (FAILED(hr)) {
        *ppv = nullptr;
        return hr;
    }
    return *ppv ? hr : E_FAIL;
}
