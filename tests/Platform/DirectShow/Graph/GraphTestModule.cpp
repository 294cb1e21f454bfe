// A filter module as the platform finds them in the host program's folder:
// it lists its class for the mapper and serves it through DllGetClassObject.

#include "GraphTestModule.h"

#include "Platform/Com/NewObject.h"
#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/InputPin.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Mapper/FilterRegistration.h"

#include <atomic>

namespace {

// Number of ModuleFilter objects alive, raised in the constructor and lowered in the destructor;
// DllCanUnloadNow reads it. Atomic, as filters may come and go on different threads.
std::atomic<LONG> liveObjects{0};

class ModuleInput final : public InputPin {
public:
    explicit ModuleInput(FilterBase* owner) : InputPin(owner, u"In") {}
    HRESULT CheckMediaType(const MediaType& mt) override
    {
        // Only the major type is compared, so any subtype connects, although the registration
        // lists one.
        return mt.majortype == graphtest::MEDIATYPE_ModuleOnly ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }

protected:
    // Samples are accepted and discarded, so upstream keeps flowing.
    HRESULT OnReceive(IMediaSample*) override { return S_OK; }
};

class ModuleFilter final : public FilterBase {
public:
    ModuleFilter() : FilterBase(graphtest::CLSID_ModuleFilter, AM_FILTER_MISC_FLAGS_IS_RENDERER)
    {
        AddPin(std::make_unique<ModuleInput>(this));
        ++liveObjects;
    }
    ~ModuleFilter() override { --liveObjects; }
};

// Exists once as a static object, so its reference counts are fixed numbers, Release never deletes
// it and QueryInterface needs no AddRef.
class Factory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        // The output is cleared before the aggregation test, so a refused caller finds null there.
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return QueryNewObject<ModuleFilter>(riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

Factory factory;

const RAVLO_FILTER_PIN_TYPE inputTypes[] = {{graphtest::MEDIATYPE_ModuleOnly, graphtest::SUBTYPE_ModuleOnly}};
// Static data: RavloGetFilterRegistrations hands out a pointer to this table, which callers must
// not free and which is valid only while the module is loaded.
const RAVLO_FILTER_REGISTRATION registrations[] = {
    {graphtest::CLSID_ModuleFilter, u"Graph Test Module Filter", graphtest::ModuleFilterMerit, 1, inputTypes},
};

} // namespace

extern "C" HRESULT RavloGetFilterRegistrations(const RAVLO_FILTER_REGISTRATION** ppTable, ULONG* pcEntries)
{
    if (!ppTable || !pcEntries)
        return E_POINTER;
    *ppTable = registrations;
    *pcEntries = 1;
    return S_OK;
}

extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // Any other class is refused with the output already null.
    if (!IsEqualCLSID(rclsid, graphtest::CLSID_ModuleFilter))
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(riid, ppv);
}

// With two filters alive this gives S_FALSE until both are destroyed.
extern "C" HRESULT DllCanUnloadNow() { return liveObjects == 0 ? S_OK : S_FALSE; }
