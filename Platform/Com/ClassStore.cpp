// The class store behind CoCreateInstance: built-in classes, in-process
// servers named in the registry, and class providers, asked in that order.

#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/Com/GuidText.h"
#include "Platform/Com/NewObject.h"
#include "Platform/Com/ServerModule.h"
#include "Platform/Com/SingleInterfaceObject.h"
#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/Module.h"
#include "Platform/Win32/Registry.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Hands out instances of a built-in class to CoGetClassObject callers.
class BuiltinClassFactory final : public SingleInterfaceObject<IClassFactory, IID_IClassFactory> {
public:
    explicit BuiltinClassFactory(PFN_CreateBuiltinInstance create) : m_create(create) {}

    STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // An outer object has to receive the inner object's own IUnknown to aggregate it, so
        // another interface is refused here.
        if (pUnkOuter && riid != IID_IUnknown)
            return CLASS_E_NOAGGREGATION;
        return m_create(pUnkOuter, riid, ppv);
    }
    // A built-in class has no entry among the loaded server modules, so a lock has nothing to keep
    // loaded and is not counted.
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    ~BuiltinClassFactory() override = default;

    PFN_CreateBuiltinInstance m_create;
};

// The default REG_SZ value of a key under HKEY_CLASSES_ROOT, or "" when
// there is none.
std::string RegisteredDefaultText(const std::string& keyPath)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    std::string text;
    DWORD type = 0;
    DWORD size = 0;
    // The first query passes no buffer and only learns type and size; the second fetches the data
    // into a buffer of that size.
    if (RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
        std::string buffer(size, '\0');
        if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) ==
            ERROR_SUCCESS) {
            buffer.resize(size);
            // Going through c_str() ends the text at its first NUL. "abc" stored as 4 bytes fills
            // the buffer with its terminator, and the text becomes the 3 characters.
            text = buffer.c_str();
        }
    }
    RegCloseKey(key);
    return text;
}

// The InProcServer32 path registered for a class, or "" when there is none.
std::string RegisteredServerPath(REFCLSID rclsid)
{
    return RegisteredDefaultText("CLSID\\" + GuidToString(rclsid) + "\\InProcServer32");
}

// The process-wide tables of built-in classes, providers and loaded server modules. m_tableLock
// guards the first two and is held only while they are read or changed; creators and providers are
// called after it is released, so they may use the store themselves. m_moduleLock guards the
// modules and stays held while a module is loaded, asked for a class object or freed.
class ClassStore {
public:
    static ClassStore& Instance()
    {
        // Never destroyed: modules and other threads may still call in at exit.
        static ClassStore* store = new ClassStore;
        return *store;
    }

    void RegisterBuiltin(REFCLSID rclsid, PFN_CreateBuiltinInstance create)
    {
        std::lock_guard lock(m_tableLock);
        // Registering a CLSID again replaces its earlier creator.
        m_builtins[rclsid] = create;
    }

    bool RevokeBuiltin(REFCLSID rclsid)
    {
        std::lock_guard lock(m_tableLock);
        return m_builtins.erase(rclsid) != 0;
    }

    PFN_CreateBuiltinInstance FindBuiltin(REFCLSID rclsid)
    {
        std::lock_guard lock(m_tableLock);
        const auto it = m_builtins.find(rclsid);
        return it == m_builtins.end() ? nullptr : it->second;
    }

    bool AddProvider(PFN_ClassProvider provider)
    {
        std::lock_guard lock(m_tableLock);
        // A provider is kept once; adding it again changes nothing, and CoRegisterClassProvider
        // then answers S_FALSE.
        for (PFN_ClassProvider known : m_providers)
            if (known == provider)
                return false;
        m_providers.push_back(provider);
        return true;
    }

    std::vector<PFN_ClassProvider> Providers()
    {
        // Returns a copy, so the caller can run the providers without the lock and is not
        // disturbed when another one is added meanwhile.
        std::lock_guard lock(m_tableLock);
        return m_providers;
    }

    // The class object of a registered in-process server; REGDB_E_CLASSNOTREG
    // when the registry names none.
    HRESULT GetServerClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
    {
        const std::string path = RegisteredServerPath(rclsid);
        if (path.empty())
            return REGDB_E_CLASSNOTREG;
        // Held across the factory call so that a concurrent free cannot
        // unload the module before its factory holds the module busy.
        std::lock_guard lock(m_moduleLock);
        // Modules are keyed by their registered path, so classes that name the same path share one
        // loaded module.
        auto it = m_modules.find(path);
        if (it == m_modules.end()) {
            std::shared_ptr<ServerModule> module = ServerModule::Load(path);
            if (!module)
                return CO_E_DLLNOTFOUND;
            // The module is not in the map yet, so one without class objects is not kept for later
            // requests.
            if (!module->HasClassObjects())
                return CO_E_ERRORINDLL;
            it = m_modules.emplace(path, std::move(module)).first;
        }
        const HRESULT hr = it->second->GetClassObject(rclsid, riid, ppv);
        // A module loaded just for this failed request would otherwise stay in the map with
        // nothing using it. The iterator may be invalid afterwards and is not used again.
        if (FAILED(hr))
            FreeIfUnused(it);
        return hr;
    }

    void FreeUnusedModules()
    {
        std::lock_guard lock(m_moduleLock);
        // The loop has no increment of its own: FreeIfUnused returns the next entry, whether it
        // kept or erased the current one.
        for (auto it = m_modules.begin(); it != m_modules.end();)
            it = FreeIfUnused(it);
    }

private:
    using ModuleMap = std::map<std::string, std::shared_ptr<ServerModule>>;

    // A module without DllCanUnloadNow stays loaded.
    ModuleMap::iterator FreeIfUnused(ModuleMap::iterator it)
    {
        if (!it->second->CanUnloadNow())
            return std::next(it);
        // Erasing drops the map's reference to the module and yields the following entry.
        return m_modules.erase(it);
    }

    std::mutex m_tableLock;
    std::map<CLSID, PFN_CreateBuiltinInstance> m_builtins;
    std::vector<PFN_ClassProvider> m_providers;
    // Recursive: a module's factory or DllMain may create objects itself.
    std::recursive_mutex m_moduleLock;
    ModuleMap m_modules;
};

} // namespace

extern "C" {

HRESULT CoRegisterBuiltinClass(REFCLSID rclsid, PFN_CreateBuiltinInstance create)
{
    if (!create)
        return E_INVALIDARG;
    ClassStore::Instance().RegisterBuiltin(rclsid, create);
    return S_OK;
}

HRESULT CoRevokeBuiltinClass(REFCLSID rclsid)
{
    return ClassStore::Instance().RevokeBuiltin(rclsid) ? S_OK : REGDB_E_CLASSNOTREG;
}

HRESULT CoRegisterClassProvider(PFN_ClassProvider provider)
{
    if (!provider)
        return E_INVALIDARG;
    return ClassStore::Instance().AddProvider(provider) ? S_OK : S_FALSE;
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter && riid != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;

    ClassStore& store = ClassStore::Instance();
    // A built-in class comes before a registered server of the same CLSID, and its result is final
    // even when it fails.
    if (PFN_CreateBuiltinInstance create = store.FindBuiltin(rclsid))
        return create(pUnkOuter, riid, ppv);

    ComPtr<IClassFactory> factory;
    HRESULT hr = store.GetServerClassObject(rclsid, IID_IClassFactory, factory.ReleaseAndGetVoidAddressOf());
    // Only REGDB_E_CLASSNOTREG passes the request on to the providers. A server that is registered
    // but cannot be loaded, or that refuses the class, ends the search with its own error.
    if (hr != REGDB_E_CLASSNOTREG) {
        if (FAILED(hr))
            return hr;
        hr = factory->CreateInstance(pUnkOuter, riid, ppv);
        // The factory has to go before unused modules are freed: its code lies in the server
        // module, and a live factory can keep that module busy.
        factory.Reset();
        if (FAILED(hr))
            store.FreeUnusedModules();
        return hr;
    }

    // Providers are asked in the order they were registered, and the first answer other than
    // REGDB_E_CLASSNOTREG is returned, be it success or failure.
    for (PFN_ClassProvider provider : store.Providers()) {
        hr = provider(rclsid, riid, ppv);
        if (hr != REGDB_E_CLASSNOTREG) {
            // A provider is not told about the outer object, so this can be checked only after it
            // has made one. That object is released and the result cleared before the refusal.
            if (SUCCEEDED(hr) && pUnkOuter) {
                // Providers make plain objects, which cannot be aggregated.
                static_cast<IUnknown*>(*ppv)->Release();
                *ppv = nullptr;
                return CLASS_E_NOAGGREGATION;
            }
            return hr;
        }
    }
    return REGDB_E_CLASSNOTREG;
}

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD, LPVOID, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    ClassStore& store = ClassStore::Instance();
    // A built-in class is registered as a bare function, so a new factory object is wrapped around
    // it for each request. Providers are not asked here: their callback is used to make instances,
    // not class objects.
    if (PFN_CreateBuiltinInstance create = store.FindBuiltin(rclsid))
        return QueryNewObject<BuiltinClassFactory>(riid, ppv, create);
    return store.GetServerClassObject(rclsid, riid, ppv);
}

// Also runs when a thread leaves its apartment for the last time, through CoUninitialize.
void CoFreeUnusedLibraries()
{
    ClassStore::Instance().FreeUnusedModules();
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid)
{
    if (!lpszProgID || !lpclsid)
        return E_INVALIDARG;
    *lpclsid = CLSID_NULL;
    const std::string progId = Utf16ToUtf8(lpszProgID);
    if (progId.empty())
        return CO_E_CLASSSTRING;
    // Reads the key that registration writes for a ProgID: "CZRV5MediaConverter.object" is looked
    // up as "CZRV5MediaConverter.object\CLSID", whose default value is the CLSID as text.
    return GuidFromString(RegisteredDefaultText(progId + "\\CLSID"), lpclsid) ? S_OK : CO_E_CLASSSTRING;
}

} // extern "C"
