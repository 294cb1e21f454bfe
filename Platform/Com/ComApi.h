#pragma once
// COM runtime functions: apartments, object creation, task memory and GUID text.

#include "Platform/Com/Unknown.h"

enum COINIT : DWORD {
    COINIT_MULTITHREADED = 0x0,
    COINIT_APARTMENTTHREADED = 0x2,
    COINIT_DISABLE_OLE1DDE = 0x4,
    COINIT_SPEED_OVER_MEMORY = 0x8,
};

enum CLSCTX : DWORD {
    CLSCTX_INPROC_SERVER = 0x1,
    CLSCTX_INPROC_HANDLER = 0x2,
    CLSCTX_LOCAL_SERVER = 0x4,
    CLSCTX_REMOTE_SERVER = 0x10,
    CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
    CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
    CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
};

extern "C" {
HRESULT CoInitialize(LPVOID pvReserved);
HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
void CoUninitialize();

// Every class context is served in-process; CoInitializeEx is not a
// precondition, since nothing is marshalled.
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv);
// The factory of a built-in class or of a registered module (class providers
// hand out objects, not factories, and are not asked here).
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid, LPVOID* ppv);
// Frees every module loaded for a registered class whose DllCanUnloadNow
// answers S_OK. Also run when a thread leaves its last apartment.
void CoFreeUnusedLibraries();

LPVOID CoTaskMemAlloc(SIZE_T cb);
LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb);
void CoTaskMemFree(LPVOID pv);

HRESULT CoCreateGuid(GUID* pguid);
HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz);
HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz);
int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
HRESULT IIDFromString(LPCOLESTR lpsz, LPGUID lpiid);
// The CLSID that HKEY_CLASSES_ROOT\<ProgID>\CLSID names: E_INVALIDARG for
// a null argument, CO_E_CLASSSTRING (and CLSID_NULL) when the ProgID is not
// registered or its CLSID is not one.
HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid);
}

// Built-in classes: the platform's own objects (filter graph, capture graph
// builder, DOM document) register a creator here; CoCreateInstance looks here
// first, then in the registry under HKEY_CLASSES_ROOT\CLSID\{...}\InProcServer32.
// Registering a class again replaces its creator.
using PFN_CreateBuiltinInstance = HRESULT (*)(IUnknown* pUnkOuter, REFIID riid, void** ppv);
extern "C" HRESULT CoRegisterBuiltinClass(REFCLSID rclsid, PFN_CreateBuiltinInstance create);
extern "C" HRESULT CoRevokeBuiltinClass(REFCLSID rclsid);

// A class provider answers for classes that are neither built in nor in the
// registry (the system-filter module and the filter modules of the host
// program's folder). It returns
// REGDB_E_CLASSNOTREG for a class it does not serve.
using PFN_ClassProvider = HRESULT (*)(REFCLSID rclsid, REFIID riid, void** ppv);
extern "C" HRESULT CoRegisterClassProvider(PFN_ClassProvider provider);
