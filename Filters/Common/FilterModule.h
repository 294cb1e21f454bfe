#pragma once
// Boilerplate every filter module shares: the class table, the exports
// DllGetClassObject, DllCanUnloadNow and RavloGetFilterRegistrations driven
// by it, a class factory and the live-object count.
//
// Usage, in the module's one table file:
//
//   namespace {
//   const RAVLO_FILTER_PIN_TYPE decoderInputs[] = {{MEDIATYPE_Audio, MEDIASUBTYPE_X}};
//   const FilterClass classes[] = {
//       {CLSID_MyDecoder, u"My decoder", MERIT_NORMAL, &CreateFilterObject<MyDecoder>, decoderInputs},
//   };
//   }
//   std::span<const FilterClass> ModuleFilterClasses() { return classes; }
//
// and in CMake: target_link_libraries(<module target> PRIVATE FilterModuleSupport).
// Each object the module hands out holds a ModuleObjectToken member, so the
// module refuses to unload while any of them lives.

#include "Platform/Com/NewObject.h"
#include "Platform/Com/Unknown.h"
#include "Platform/DirectShow/Mapper/FilterRegistration.h"

#include <atomic>
#include <span>

// Creates one object and queries riid on it; the caller gets the only reference.
using PFN_CreateFilterObject = HRESULT (*)(REFIID riid, void** ppv);

struct FilterClass {
    CLSID clsid;
    LPCWSTR name;
    DWORD merit;
    PFN_CreateFilterObject create;
    // Major type / subtype pairs the first input accepts, for intelligent connect.
    std::span<const RAVLO_FILTER_PIN_TYPE> inputTypes;
    RAVLO_CLASS_SCOPE scope = RAVLO_SCOPE_CLASS_AND_FILTER;
};

// Defined by each module: its classes in the order it registers them.
std::span<const FilterClass> ModuleFilterClasses();

// Counts live objects and server locks; DllCanUnloadNow answers S_OK at zero.
class ModuleObjectToken {
public:
    ModuleObjectToken() noexcept { Lock(); }
    ModuleObjectToken(const ModuleObjectToken&) noexcept { Lock(); }
    ModuleObjectToken& operator=(const ModuleObjectToken&) noexcept { return *this; }
    ~ModuleObjectToken() { Unlock(); }

    static void Lock() noexcept;
    static void Unlock() noexcept;
    static LONG Count() noexcept;
};

// For T whose reference count starts at zero (every FilterBase does).
template <class T>
HRESULT CreateFilterObject(REFIID riid, void** ppv)
{
    return QueryNewObject<T>(riid, ppv);
}
