#include "Ravlo2/Engine/CRavloFiltersManager.h"

#include "Ravlo2/Engine/CRavloFilterEntry.h"
#include "Ravlo2/Engine/FilterCatalogueRows.h"

#include "Platform/Com/ComApi.h"
#include "Platform/Com/ServerModule.h"
#include "Platform/Win32/Module.h"
#include "Platform/Win32/Path.h"
#include "Platform/Win32/SafeFormat.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

// Rows are held by pointer so that a friendly name handed out stays put
// while the table grows.
struct Catalogue {
    CPSCriticalSection lock;
    std::vector<std::unique_ptr<CRavloFilterEntry>> table;
    std::string hostFolder;
    std::uint64_t useCount = 0;
};

// The catalogue lives while a manager does, so that unloading the module
// that holds the engine leaves nothing behind. The lock has nothing to
// destroy, so a manager held by a static object may still go at exit.
std::mutex g_catalogueLifetime;
Catalogue* g_catalogue = nullptr;

// Valid while a manager lives.
Catalogue& TheCatalogue()
{
    return *g_catalogue;
}

CRavloFilterEntry* FindEntry(Catalogue& catalogue, REFCLSID clsid)
{
    for (const auto& entry : catalogue.table) {
        if (entry->GetCLSID() == clsid)
            return entry.get();
    }
    return nullptr;
}

HRESULT AppendEntry(Catalogue& catalogue, REFCLSID clsid, const char* moduleFileName, const WCHAR* friendlyName)
{
    if (clsid == GUID_NULL || !moduleFileName || !friendlyName)
        return E_INVALIDARG;
    if (FindEntry(catalogue, clsid))
        return S_FALSE;
    auto entry =
        std::unique_ptr<CRavloFilterEntry>(new (std::nothrow) CRavloFilterEntry(clsid, moduleFileName, friendlyName));
    if (!entry)
        return E_OUTOFMEMORY;
    catalogue.table.push_back(std::move(entry));
    return S_OK;
}

// Rows of modules that stayed loaded survive an unload; the rows missing
// beside them are added again, so that the catalogue never stays partial.
void FillTable(Catalogue& catalogue)
{
    for (const FilterCatalogueRow& row : kFilterCatalogueRows)
        AppendEntry(catalogue, row.clsid, row.moduleFileName, row.friendlyName);
}

// The drive and folder of the host program's executable, with the separator.
void FindHostFolder(Catalogue& catalogue)
{
    char path[_MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, _MAX_PATH);
    if (length == 0 || length >= _MAX_PATH)
        return;
    char drive[_MAX_DRIVE] = {};
    char dir[_MAX_DIR] = {};
    _splitpath(path, drive, dir, nullptr, nullptr);
    char folder[_MAX_PATH] = {};
    if (StringCchPrintfA(folder, _MAX_PATH, "%s%s", drive, dir) == S_OK)
        catalogue.hostFolder = folder;
}

void UnloadModules(Catalogue& catalogue)
{
    for (const auto& entry : catalogue.table) {
        const HMODULE module = entry->GetModule();
        if (!module)
            continue;
        const auto canUnloadNow = reinterpret_cast<PFN_DllCanUnloadNow>(GetProcAddress(module, "DllCanUnloadNow"));
        if (canUnloadNow && canUnloadNow() == S_OK) {
            FreeLibrary(module);
            entry->SetModule(nullptr);
        }
    }
    for (std::size_t index = catalogue.table.size(); index-- > 0;) {
        if (!catalogue.table[index]->GetModule())
            catalogue.table.erase(catalogue.table.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

HRESULT CreateThroughCom(IBaseFilter** out, REFCLSID clsid)
{
    const HRESULT hr =
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(out));
    if (FAILED(hr)) {
        *out = nullptr;
        return hr;
    }
    return *out ? S_OK : E_FAIL;
}

HRESULT CreateFromModule(IBaseFilter** out, HMODULE module, REFCLSID clsid)
{
    if (!module)
        return E_POINTER;
    if (!GetProcAddress(module, "DllGetClassObject") || !GetProcAddress(module, "DllCanUnloadNow"))
        return E_INVALIDARG;
    const HRESULT hr = CreateModuleInstance(module, clsid, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(out));
    return FAILED(hr) ? hr : S_OK;
}

HMODULE LoadEntryModule(const Catalogue& catalogue, const std::string& moduleFileName)
{
    HMODULE module = nullptr;
    if (!catalogue.hostFolder.empty())
        module = LoadLibraryA((catalogue.hostFolder + moduleFileName).c_str());
    if (!module)
        module = LoadLibraryA(moduleFileName.c_str());
    return module;
}

}  // namespace

CRavloFiltersManager::CRavloFiltersManager()
{
    std::lock_guard lifetime(g_catalogueLifetime);
    if (!g_catalogue)
        g_catalogue = new Catalogue;
    Catalogue& catalogue = TheCatalogue();
    CPSAutoLock guard(catalogue.lock);
    if (catalogue.useCount == 0)
        FillTable(catalogue);
    if (catalogue.hostFolder.empty())
        FindHostFolder(catalogue);
    ++catalogue.useCount;
}

CRavloFiltersManager::~CRavloFiltersManager()
{
    std::lock_guard lifetime(g_catalogueLifetime);
    bool unused = false;
    {
        Catalogue& catalogue = TheCatalogue();
        CPSAutoLock guard(catalogue.lock);
        if (--catalogue.useCount == 0)
            UnloadModules(catalogue);
        // Rows of modules that refused to unload keep the catalogue.
        unused = catalogue.useCount == 0 && catalogue.table.empty();
    }
    if (unused) {
        delete g_catalogue;
        g_catalogue = nullptr;
    }
}

HRESULT CRavloFiltersManager::CreateFilter(IBaseFilter** out, REFCLSID clsid)
{
    CPSAutoLock handleGuard(m_lock);
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (clsid == GUID_NULL)
        return E_INVALIDARG;

    Catalogue& catalogue = TheCatalogue();
    CPSAutoLock guard(catalogue.lock);
    CRavloFilterEntry* entry = FindEntry(catalogue, clsid);
    if (!entry)
        return CreateThroughCom(out, clsid);
    const std::string moduleFileName = entry->GetModuleFileName();
    if (moduleFileName.size() < 3)
        return E_INVALIDARG;
    if (const HMODULE loaded = entry->GetModule())
        return CreateFromModule(out, loaded, clsid);

    const HMODULE module = LoadEntryModule(catalogue, moduleFileName);
    if (!module)
        return CreateThroughCom(out, clsid);
    const HRESULT hr = CreateFromModule(out, module, clsid);
    if (FAILED(hr)) {
        // Not kept for the row, so nothing else would ever free it.
        FreeLibrary(module);
        return hr;
    }
    entry->SetModule(module);
    return S_OK;
}

const WCHAR* CRavloFiltersManager::GetFilterName(REFCLSID clsid)
{
    CPSAutoLock handleGuard(m_lock);
    Catalogue& catalogue = TheCatalogue();
    CPSAutoLock guard(catalogue.lock);
    CRavloFilterEntry* entry = FindEntry(catalogue, clsid);
    return entry ? entry->GetFriendlyName() : nullptr;
}

HRESULT CRavloFiltersManager::AddFilterEntry(REFCLSID clsid, const char* moduleFileName, const WCHAR* friendlyName)
{
    CPSAutoLock handleGuard(m_lock);
    Catalogue& catalogue = TheCatalogue();
    CPSAutoLock guard(catalogue.lock);
    return AppendEntry(catalogue, clsid, moduleFileName, friendlyName);
}
