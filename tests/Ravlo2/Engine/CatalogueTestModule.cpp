// A filter module for the catalogue tests. Built several times: the
// definitions CATALOGUE_EXPORT_CLASS_OBJECT and CATALOGUE_EXPORT_CAN_UNLOAD
// choose which of the two exports the copy has.

#include "CatalogueTestModule.h"

#include "Platform/DirectShow/Base/FilterBase.h"

#include <atomic>
#include <new>

namespace {

std::atomic<LONG> liveObjects{0};

class TestFilter final : public FilterBase {
public:
    explicit TestFilter(REFCLSID clsid) : FilterBase(clsid) { ++liveObjects; }
    ~TestFilter() override { --liveObjects; }
};

}  // namespace

#ifdef CATALOGUE_EXPORT_CLASS_OBJECT
namespace {

class Factory final : public IClassFactory {
public:
    explicit Factory(REFCLSID clsid) : m_clsid(clsid) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG refs = --m_refs;
        if (refs == 0)
            delete this;
        return refs;
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        if (m_clsid == cataloguetest::CLSID_FailingFactory)
            return cataloguetest::FactoryFailure;
        if (m_clsid == cataloguetest::CLSID_NoObject)
            return S_OK;
        auto* filter = new (std::nothrow) TestFilter(m_clsid);
        if (!filter)
            return E_OUTOFMEMORY;
        filter->AddRef();
        const HRESULT hr = filter->QueryInterface(riid, ppv);
        filter->Release();
        if (FAILED(hr))
            return hr;
        return m_clsid == cataloguetest::CLSID_QuietSuccess ? S_FALSE : S_OK;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    ~Factory() = default;

    const CLSID m_clsid;
    std::atomic<ULONG> m_refs{0};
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
    if (!Serves(rclsid))
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) Factory(rclsid);
    if (!factory)
        return E_OUTOFMEMORY;
    factory->AddRef();
    const HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
}
#endif

#ifdef CATALOGUE_EXPORT_CAN_UNLOAD
extern "C" HRESULT DllCanUnloadNow()
{
    return liveObjects == 0 ? S_OK : S_FALSE;
}
#endif
