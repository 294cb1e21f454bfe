/*
 * Connects a module's class table to COM: a requested class id is looked up in the table, wrapped
 * in a factory, and the factory calls the row's create function. Factories and filter objects hold
 * tokens that feed one shared counter, which also takes the server locks and decides whether the
 * module may unload. The registration export turns the same table into plain rows for the mapper.
 */
#include "Filters/Common/FilterModule.h"

#include "Platform/Com/SingleInterfaceObject.h"

#include <vector>

namespace {

// Atomic because objects may be created and released on different threads.
std::atomic<LONG> liveCount{0};

// Keeps a reference to its table row, not a copy, so the module's table must outlive each factory.
// Its own token keeps the module loaded while a client holds only the factory.
class ClassFactory final : public SingleInterfaceObject<IClassFactory, IID_IClassFactory> {
public:
    explicit ClassFactory(const FilterClass& filterClass) : m_class(filterClass) {}

    STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        *ppvObject = nullptr;
        if (pUnkOuter)
            return CLASS_E_NOAGGREGATION;
        return m_class.create(riid, ppvObject);
    }
    STDMETHODIMP LockServer(BOOL fLock) override
    {
        if (fLock)
            ModuleObjectToken::Lock();
        else
            ModuleObjectToken::Unlock();
        return S_OK;
    }

private:
    ~ClassFactory() override = default;

    const FilterClass& m_class;
    ModuleObjectToken m_token;
};

const FilterClass* FindClass(REFCLSID clsid)
{
    for (const FilterClass& c : ModuleFilterClasses())
        if (c.clsid == clsid)
            return &c;
    return nullptr;
}

} // namespace

void ModuleObjectToken::Lock() noexcept { ++liveCount; }
void ModuleObjectToken::Unlock() noexcept { --liveCount; }
LONG ModuleObjectToken::Count() noexcept { return liveCount.load(); }

extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    const FilterClass* filterClass = FindClass(rclsid);
    if (!filterClass)
        return CLASS_E_CLASSNOTAVAILABLE;
    // The factory is queried for riid, so an interface it lacks fails here and not in
    // CreateInstance.
    return QueryNewObject<ClassFactory>(riid, ppv, *filterClass);
}

extern "C" HRESULT DllCanUnloadNow()
{
    return ModuleObjectToken::Count() == 0 ? S_OK : S_FALSE;
}

extern "C" HRESULT RavloGetFilterRegistrations(const RAVLO_FILTER_REGISTRATION** ppTable, ULONG* pcEntries)
{
    if (!ppTable || !pcEntries)
        return E_POINTER;
    // Built once: the table must stay valid while the mapper copies it.
    static const std::vector<RAVLO_FILTER_REGISTRATION> table = [] {
        // Rows borrow the name and input type pointers from the module's table, so those arrays
        // need static storage.
        std::vector<RAVLO_FILTER_REGISTRATION> rows;
        for (const FilterClass& c : ModuleFilterClasses())
            rows.push_back(
                {c.clsid, c.name, c.merit, static_cast<ULONG>(c.inputTypes.size()), c.inputTypes.data(), c.scope});
        return rows;
    }();
    *ppTable = table.data();
    *pcEntries = static_cast<ULONG>(table.size());
    return S_OK;
}
