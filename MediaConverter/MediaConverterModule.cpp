/*
 * Holds the module-wide state behind the DLL exports: instance handle, object count and lock
 * count. DllMain sets the handle, from which Path finds the module's file. The counters change
 * through interlocked calls, and CanUnloadNow reads both to decide whether the module may go.
 */
#include "MediaConverter/MediaConverterModule.h"

#include "Platform/Win32/Module.h"
#include "Platform/Win32/Sync.h"

#include <atomic>

namespace {

constexpr DWORD kMaxModulePath = 1024;

std::atomic<HINSTANCE> g_instance{nullptr};
LONG volatile g_objects = 0;
LONG volatile g_locks = 0;

} // namespace

namespace MCModule {

void SetInstance(HINSTANCE instance)
{
    g_instance = instance;
}

HINSTANCE Instance()
{
    return g_instance;
}

std::string Path()
{
    HMODULE module = Instance();
    // A host that maps the module without LoadLibraryA never calls DllMain:
    // the module then finds itself by an address of its own.
    if (!module &&
        !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&Path), &module))
        return {};
    char path[kMaxModulePath + 1] = {};
    const DWORD length = GetModuleFileNameA(module, path, kMaxModulePath);
    // GetModuleFileNameA returns the given size when it cuts a path short, so a result of 1024 is
    // refused and 1023 characters is the longest path returned.
    if (length == 0 || length >= kMaxModulePath)
        return {};
    return std::string(path, length);
}

void ObjectCreated()
{
    InterlockedIncrement(&g_objects);
}

void ObjectDestroyed()
{
    InterlockedDecrement(&g_objects);
}

LONG ObjectCount()
{
    // Exchanging 0 for 0 leaves the counter as it is and returns its value atomically.
    return InterlockedCompareExchange(&g_objects, 0, 0);
}

void Lock(BOOL lock)
{
    if (lock)
        InterlockedIncrement(&g_locks);
    else
        InterlockedDecrement(&g_locks);
}

LONG LockCount()
{
    return InterlockedCompareExchange(&g_locks, 0, 0);
}

HRESULT CanUnloadNow()
{
    return ObjectCount() != 0 || LockCount() != 0 ? S_FALSE : S_OK;
}

} // namespace MCModule
