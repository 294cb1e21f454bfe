#include "Platform/Win32/Module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "Platform/Win32/LastError.h"
#include "Platform/Win32/Path.h"

namespace {

struct ModuleTable {
    // Held across dlopen and DllMain, which may load modules again.
    std::recursive_mutex lock;
    // LoadLibraryA references per module; DllMain runs at the first and last.
    std::map<void*, DWORD> loads;
    // Handles handed out by GetModuleHandleA(Ex); only these and the loaded
    // ones are followed, so a made-up handle is an error, not a crash.
    std::set<void*> known;
};

ModuleTable& Table()
{
    static ModuleTable* table = new ModuleTable;  // used by destructors at exit
    return *table;
}

link_map* LinkMapOf(void* handle)
{
    link_map* map = nullptr;
    return dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 ? map : nullptr;
}

bool IsOpenHandle(ModuleTable& table, void* handle)
{
    return table.loads.count(handle) != 0 || table.known.count(handle) != 0;
}

std::string ExecutablePath()
{
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// Windows finds only a module's own exports; dlsym would also search the
// libraries it depends on.
void* OwnSymbol(void* handle, const char* name)
{
    void* symbol = dlsym(handle, name);
    link_map* module = LinkMapOf(handle);
    if (!symbol || !module || module->l_name[0] == '\0')
        return symbol;
    Dl_info info;
    link_map* owner = nullptr;
    if (dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 || owner != module)
        return nullptr;
    return symbol;
}

BOOL CallDllMain(void* handle, DWORD reason)
{
    const auto entry = reinterpret_cast<PFN_DllMain>(OwnSymbol(handle, "DllMain"));
    return entry ? entry(handle, reason, nullptr) : TRUE;
}

std::string AbsolutePath(const std::string& path)
{
    if (path.find('/') == std::string::npos || path.front() == '/')
        return path;
    char* folder = getcwd(nullptr, 0);
    if (!folder)
        return path;
    std::string absolute = std::string(folder) + "/" + path;
    free(folder);
    return absolute;
}

HMODULE Remember(ModuleTable& table, void* handle)
{
    table.known.insert(handle);
    return handle;
}

}  // namespace

extern "C" HMODULE LoadLibraryA(LPCSTR lpLibFileName)
{
    if (!lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (*lpLibFileName == '\0') {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::string path = AbsolutePath(NativePath(lpLibFileName));
    // Module file names match without regard to case, as on Windows.
    const std::size_t slash = path.rfind('/');
    std::string actual;
    if (slash != std::string::npos && access(path.c_str(), F_OK) != 0 &&
        FindFileNoCase(path.substr(0, slash + 1), path.substr(slash + 1), &actual))
        path = actual;
    ModuleTable& table = Table();
    std::lock_guard guard(table.lock);
    void* handle = dlopen(path.c_str(), RTLD_NOW);
    if (!handle) {
        const bool present = path.find('/') != std::string::npos && access(path.c_str(), F_OK) == 0;
        SetLastError(present ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (table.loads[handle]++ == 0 && !CallDllMain(handle, DLL_PROCESS_ATTACH)) {
        CallDllMain(handle, DLL_PROCESS_DETACH);
        table.loads.erase(handle);
        table.known.erase(handle);
        dlclose(handle);
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    return handle;
}

extern "C" FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    ModuleTable& table = Table();
    std::lock_guard guard(table.lock);
    if (!hModule || !IsOpenHandle(table, hModule)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!lpProcName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Small values are ordinals, which these modules do not export.
    void* symbol = reinterpret_cast<uintptr_t>(lpProcName) <= 0xFFFF ? nullptr : OwnSymbol(hModule, lpProcName);
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

extern "C" BOOL FreeLibrary(HMODULE hLibModule)
{
    ModuleTable& table = Table();
    std::lock_guard guard(table.lock);
    const auto found = table.loads.find(hLibModule);
    if (found == table.loads.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (--found->second == 0) {
        CallDllMain(hLibModule, DLL_PROCESS_DETACH);
        table.loads.erase(found);
        table.known.erase(hLibModule);
    }
    dlclose(hLibModule);
    return TRUE;
}

extern "C" DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    std::string path;
    if (!hModule) {
        path = ExecutablePath();
    } else {
        ModuleTable& table = Table();
        std::lock_guard guard(table.lock);
        link_map* map = IsOpenHandle(table, hModule) ? LinkMapOf(hModule) : nullptr;
        if (!map) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        path = map->l_name[0] == '\0' ? ExecutablePath() : std::string(map->l_name);
    }
    if (path.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    if (nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (!lpFilename) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (path.size() >= nSize) {
        std::memcpy(lpFilename, path.data(), nSize - 1);
        lpFilename[nSize - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

extern "C" HMODULE GetModuleHandleA(LPCSTR lpModuleName)
{
    ModuleTable& table = Table();
    std::lock_guard guard(table.lock);
    if (!lpModuleName)
        return Remember(table, dlopen(nullptr, RTLD_NOW));
    void* handle = dlopen(AbsolutePath(NativePath(lpModuleName)).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    dlclose(handle);
    return Remember(table, handle);
}

extern "C" BOOL GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule)
{
    if (!phModule) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *phModule = nullptr;
    if (!(dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) {
        HMODULE module = GetModuleHandleA(lpModuleName);
        // The executable is never unloaded, so it needs no reference.
        if (module && lpModuleName && !(dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)) {
            char path[4096];
            const DWORD length = GetModuleFileNameA(module, path, sizeof(path));
            module = length > 0 && length < sizeof(path) ? LoadLibraryA(path) : nullptr;
        }
        *phModule = module;
        return module ? TRUE : FALSE;
    }
    Dl_info info;
    link_map* owner = nullptr;
    if (!lpModuleName || dladdr1(lpModuleName, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 ||
        !owner) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    if (!(dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)) {
        *phModule = owner->l_name[0] == '\0' ? GetModuleHandleA(nullptr) : LoadLibraryA(owner->l_name);
        return *phModule ? TRUE : FALSE;
    }
    *phModule = owner->l_name[0] == '\0' ? GetModuleHandleA(nullptr) : GetModuleHandleA(owner->l_name);
    return *phModule ? TRUE : FALSE;
}
