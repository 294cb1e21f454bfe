// A module for the module-loading tests. Its DllMain reports each call to the
// loading executable, which also decides what DllMain answers.

#include "Platform/Win32/Module.h"

extern "C" BOOL Win32TestModuleObserver(HINSTANCE instance, DWORD reason) __attribute__((weak));

extern "C" BOOL DllMain(HINSTANCE hinstDLL, DWORD fdwReason, LPVOID)
{
    return Win32TestModuleObserver ? Win32TestModuleObserver(hinstDLL, fdwReason) : TRUE;
}

extern "C" int Win32TestModuleAnswer()
{
    return 42;
}

extern "C" HMODULE Win32TestModuleSelf()
{
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&Win32TestModuleSelf), &self);
    return self;
}
