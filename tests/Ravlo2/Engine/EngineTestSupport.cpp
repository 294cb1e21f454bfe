/*
 * Lets a test register a small filter of its own under a chosen CLSID, and answers questions about
 * loaded modules, the program's folder and the filters in a graph. A BuiltinFilterClass stores its
 * class and kind in variables shared by the whole file and registers CreateProgramFilter, which
 * reads them whenever the class is created. One lock guards these variables.
 */
#include "EngineTestSupport.h"

#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/Win32/Module.h"

#include <dlfcn.h>

#include <mutex>
#include <new>
#include <string>

namespace enginetest {

namespace {

class ProgramFilter final : public FilterBase {
public:
    ProgramFilter(REFCLSID clsid, ProgramFilterKind kind) : FilterBase(clsid), m_kind(kind) {}

    STDMETHODIMP QueryFilterInfo(FILTER_INFO* pInfo) override
    {
        if (m_kind == ProgramFilterKind::InfoFails)
            return E_UNEXPECTED;
        const HRESULT hr = FilterBase::QueryFilterInfo(pInfo);
        // Offers its own name only while outside a graph; once it has joined one, the base class's
        // answer stands.
        if (SUCCEEDED(hr) && m_kind == ProgramFilterKind::Named && !Graph()) {
            const std::u16string name = u"Own name";
            // The copy writes no terminator, so one is added below.
            name.copy(pInfo->achName, name.size());
            pInfo->achName[name.size()] = u'\0';
        }
        return hr;
    }

private:
    const ProgramFilterKind m_kind;
};

// Built-in creators get no context: they serve the guard registered last.
std::mutex classLock;
CLSID registeredClass = GUID_NULL;
ProgramFilterKind registeredKind = ProgramFilterKind::Plain;
// Set only for the SameInstance kind, where every creation hands out this one object.
ComPtr<IBaseFilter> sameInstance;

HRESULT CreateProgramFilter(IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    std::lock_guard guard(classLock);
    if (registeredKind == ProgramFilterKind::SameInstance)
        return sameInstance->QueryInterface(riid, ppv);
    auto* filter = new (std::nothrow) ProgramFilter(registeredClass, registeredKind);
    if (!filter)
        return E_OUTOFMEMORY;
    // Held during the query, so that the release below destroys the filter if the interface is
    // refused.
    filter->AddRef();
    const HRESULT hr = filter->QueryInterface(riid, ppv);
    filter->Release();
    return hr;
}

}  // namespace

// Keeps the final slash: "/a/b/test" gives "/a/b/".
std::string HostFolder()
{
    char path[4096] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
    const std::string program(path, length);
    return program.substr(0, program.rfind('/') + 1);
}

bool IsModuleLoaded(const std::string& path)
{
    // RTLD_NOLOAD finds a module without loading it, but still adds a reference, which dlclose
    // gives back.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

CLSID ClassOf(IBaseFilter* filter)
{
    CLSID clsid = GUID_NULL;
    if (filter)
        filter->GetClassID(&clsid);
    return clsid;
}

// A null graph gives an empty list, just as an empty graph does.
std::vector<ComPtr<IBaseFilter>> FiltersOf(IFilterGraph* graph)
{
    std::vector<ComPtr<IBaseFilter>> filters;
    ComPtr<IEnumFilters> enumerator;
    if (!graph || FAILED(graph->EnumFilters(&enumerator)) || !enumerator)
        return filters;
    ComPtr<IBaseFilter> filter;
    while (enumerator->Next(1, &filter, nullptr) == S_OK)
        filters.push_back(filter);
    return filters;
}

BuiltinFilterClass::BuiltinFilterClass(REFCLSID clsid, ProgramFilterKind kind) : m_clsid(clsid)
{
    {
        // Filled in before the class is registered, so no creation can see the previous values.
        std::lock_guard guard(classLock);
        registeredClass = clsid;
        registeredKind = kind;
        if (kind == ProgramFilterKind::SameInstance)
            sameInstance = new ProgramFilter(clsid, kind);
    }
    CoRegisterBuiltinClass(clsid, &CreateProgramFilter);
}

BuiltinFilterClass::~BuiltinFilterClass()
{
    // Revoked first, so that no new creation looks for the instance dropped below.
    CoRevokeBuiltinClass(m_clsid);
    std::lock_guard guard(classLock);
    sameInstance.Reset();
}

// A borrowed pointer, null for the other kinds; the guard must outlive its use.
IBaseFilter* BuiltinFilterClass::Instance() const
{
    std::lock_guard guard(classLock);
    return sameInstance.Get();
}

}  // namespace enginetest
