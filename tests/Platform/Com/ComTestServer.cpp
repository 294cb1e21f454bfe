// A minimal in-process server: DllCanUnloadNow agrees only while no object,
// factory or server lock of the module is alive.

#include "tests/Platform/Com/ComTestServer.h"

#include "Platform/Com/NewObject.h"
#include "Platform/Com/SingleInterfaceObject.h"

#include <atomic>

namespace {

// One count covers all three kinds of holder. It is atomic because objects may be created and
// released on different threads.
std::atomic<LONG> g_busy{0};

class TestObject final : public SingleInterfaceObject<IPersist, IID_IPersist> {
public:
    TestObject() { ++g_busy; }

    STDMETHODIMP GetClassID(CLSID* pClassID) override
    {
        if (!pClassID)
            return E_POINTER;
        *pClassID = CLSID_ComTestObject;
        return S_OK;
    }

private:
    // Private, so code outside the class can neither delete an object directly nor put one on the
    // stack.
    ~TestObject() override { --g_busy; }
};

class TestFactory final : public SingleInterfaceObject<IClassFactory, IID_IClassFactory> {
public:
    TestFactory() { ++g_busy; }

    STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // Checked after *ppv is cleared, so a refused caller still reads a null pointer.
        if (pUnkOuter)
            return CLASS_E_NOAGGREGATION;
        return QueryNewObject<TestObject>(riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL fLock) override
    {
        // Each lock adds one and each unlock takes one away, so the calls must pair up for the
        // count to return to zero.
        g_busy += fLock ? 1 : -1;
        return S_OK;
    }

private:
    ~TestFactory() override { --g_busy; }
};

} // namespace

extern "C" {

__attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (rclsid != CLSID_ComTestObject)
        return CLASS_E_CLASSNOTAVAILABLE;
    // Every call makes a new factory, which itself counts as busy until its caller releases it.
    return QueryNewObject<TestFactory>(riid, ppv);
}

__attribute__((visibility("default"))) HRESULT DllCanUnloadNow()
{
    return g_busy == 0 ? S_OK : S_FALSE;
}

__attribute__((visibility("default"))) LONG ComTestServerBusyCount()
{
    return g_busy;
}

} // extern "C"
