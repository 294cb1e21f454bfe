#pragma once
// Loadable modules over dlopen. A module's exported DllMain is called with
// DLL_PROCESS_ATTACH when LoadLibraryA first maps it and with
// DLL_PROCESS_DETACH when the last FreeLibrary unloads it. Paths may use '\'
// and drive letters (see NativePath); the file name matches without regard
// to case.

#include "Platform/Win32/HResult.h"
#include "Platform/Win32/WinTypes.h"

constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;

constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_PIN = 0x00000001;
constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x00000002;
constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x00000004;

using PFN_DllMain = BOOL (*)(HINSTANCE hinstDLL, DWORD fdwReason, LPVOID lpvReserved);

extern "C" {
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
BOOL FreeLibrary(HMODULE hLibModule);
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
// NULL gives the executable; a name gives an already loaded module.
HMODULE GetModuleHandleA(LPCSTR lpModuleName);
// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, lpModuleName is an address
// inside the module wanted: a module finds itself with its own function.
// Without GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT the handle counts as a
// LoadLibraryA reference and needs its FreeLibrary.
BOOL GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule);
}
