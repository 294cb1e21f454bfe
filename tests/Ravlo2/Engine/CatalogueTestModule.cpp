// A filter module for the catalogue tests. Built several times: the
// definitions CATALOGUE_EXPORT_CLASS_OBJECT and CATALOGUE_EXPORT_CAN_UNLOAD
// choose which of the two exports the copy has.

#include "CatalogueTestModule.h"

#include "Platform/Com/NewObject.h"
#include "Platform/Com/SingleInterfaceObject.h"
#include "Platform/DirectShow/Base/FilterBase.h"

#include <atomic>

namespace {

// Counts the TestFilter objects alive now. It is atomic because filters may be created and
// released on different threads.
std::atomic<LONG> liveObjects{0};

class TestFilter final : public FilterBase {
public:
    explicit TestFilter(REFCLSID clsid) : FilterBase(clsid) { ++liveObjects; }
    ~TestFilter() override { --liveObjects; }
};

}  // namespace

#ifdef CATALOGUE_EXPORT_CLASS_OBJECT
namespace {

class Factory final : public SingleInterfaceObject<IClassFactory, IID_IClassFactory> {
public:
    explicit Factory(REFCLSID clsid) : m_clsid(clsid) {}

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // The out pointer is already null here, so this and the later early returns leave no stale
        // pointer with the caller.
        if (outer)
            return CLASS_E_NOAGGREGATION;
        if (m_clsid == cataloguetest::CLSID_FailingFactory)
            return cataloguetest::FactoryFailure;
        // Reports success while the out pointer stays null, so a caller has to check the pointer
        // as well as the result.
        if (m_clsid == cataloguetest::CLSID_NoObject)
            return S_OK;
        const HRESULT hr = QueryNewObject<TestFilter>(riid, ppv, m_clsid);
        if (FAILED(hr))
            return hr;
        // The filter is created as usual and only the code differs. S_FALSE passes SUCCEEDED, so
        // just a comparison with S_OK tells the two apart.
        return m_clsid == cataloguetest::CLSID_QuietSuccess ? S_FALSE : S_OK;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    ~Factory() override = default;

    // One factory type serves all the classes; this id selects the behaviour in CreateInstance and
    // becomes the filter's own class id.
    const CLSID m_clsid;
};

bool Serves(REFCLSID clsid)
{
    return clsid == cataloguetest::CLSID_Filter || clsid == cataloguetest::CLSID_SecondFilter ||
           clsid == cataloguetest::CLSID_FailingFactory || clsid == cataloguetest::CLSID_NoObject ||
           clsid == cataloguetest::CLSID_QuietSuccess;
}

}  // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // The failing classes do get a factory, because their failures belong to CreateInstance and
    // not to this lookup.
    if (!Serves(rclsid))
        return CLASS_E_CLASSNOTAVAILABLE;
    return QueryNewObject<Factory>(riid, ppv, rclsid);
}
#endif

#ifdef CATALOGUE_EXPORT_CAN_UNLOAD
extern "C" HRESULT DllCanUnloadNow()
{
    // With two filters alive, releasing one leaves a count of 1 and still answers S_FALSE; the
    // second release allows unloading.
    return liveObjects == 0 ? S_OK : S_FALSE;
}
#endif
