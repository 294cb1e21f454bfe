// The exports of the COM server module "ZRV5MediaConverter.dll".

#include "MediaConverter/CMCClassFactory.h"
#include "MediaConverter/MediaConverterClassTable.h"
#include "MediaConverter/MediaConverterModule.h"
#include "MediaConverter/MediaConverterRegistration.h"
#include "Platform/Win32/Module.h"

#include <new>

#define MC_EXPORT __attribute__((visibility("default")))

extern "C" {

MC_EXPORT BOOL DllMain(HINSTANCE hinstDLL, DWORD fdwReason, LPVOID)
{
    // Thread notifications fall through without effect. The handle set here is what MCModule::Path
    // starts from; once detach has cleared it, Path looks the module up by address instead.
    if (fdwReason == DLL_PROCESS_ATTACH)
        MCModule::SetInstance(hinstDLL);
    else if (fdwReason == DLL_PROCESS_DETACH)
        MCModule::SetInstance(nullptr);
    return TRUE;
}

MC_EXPORT HRESULT DllCanUnloadNow()
{
    // S_OK allows the caller to unload the module, S_FALSE keeps it loaded.
    return MCModule::CanUnloadNow();
}

MC_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    // Lookup uses the same table as registration, so a class is served from the row that its
    // registry keys were written from.
    return CMCClassFactory::GetClassObject(MediaConverterClasses(), rclsid, riid, ppv);
}

// Registry and file work allocates: no exception may leave the module.
MC_EXPORT HRESULT DllRegisterServer()
{
    try {
        return MCRegisterServer(MediaConverterClasses());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

MC_EXPORT HRESULT DllUnregisterServer()
{
    try {
        return MCUnregisterServer(MediaConverterClasses());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

} // extern "C"
