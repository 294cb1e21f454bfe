// The test renderer as a module in bin/: its exports, the class factory and
// the unload rule, and creation by CLSID through COM and the mapper.

#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"
#include "Platform/DirectShow/Mapper/FilterMapper.h"
#include "Platform/Win32/Module.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Finds the module beside the running test program, so the result does not depend on the current
// directory: bin/Tests.exe leads to bin/VxTRnd.ax.
std::string ModulePath()
{
    // The extra zeroed byte keeps the path terminated even if the call fills all MAX_PATH
    // characters.
    char exe[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    return (std::filesystem::path(exe).parent_path() / "VxTRnd.ax").string();
}

// Each test takes its own reference to the module and looks up the exports by name, as COM would,
// so nothing here links against the filter.
class TestRendererModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryA(ModulePath().c_str());
        // A failed assertion in SetUp skips the test body but not TearDown, which is why TearDown
        // checks the handle before freeing it.
        ASSERT_NE(nullptr, module);
        getClassObject = reinterpret_cast<PFN_DllGetClassObject>(GetProcAddress(module, "DllGetClassObject"));
        canUnloadNow = reinterpret_cast<PFN_DllCanUnloadNow>(GetProcAddress(module, "DllCanUnloadNow"));
        getRegistrations = reinterpret_cast<PFN_RavloGetFilterRegistrations>(
            GetProcAddress(module, RavloGetFilterRegistrationsExport));
        ASSERT_NE(nullptr, getClassObject);
        ASSERT_NE(nullptr, canUnloadNow);
        ASSERT_NE(nullptr, getRegistrations);
    }
    void TearDown() override
    {
        if (module)
            FreeLibrary(module);
    }

    // Calls the export directly, so the tests that use it need no CoInitializeEx. The factory
    // returned is itself a live object and keeps the module from reporting that it can unload.
    ComPtr<IClassFactory> Factory()
    {
        ComPtr<IClassFactory> factory;
        EXPECT_EQ(S_OK, getClassObject(CLSID_VxTestRenderer, IID_IClassFactory, factory.ReleaseAndGetVoidAddressOf()));
        return factory;
    }

    HMODULE module = nullptr;
    PFN_DllGetClassObject getClassObject = nullptr;
    PFN_DllCanUnloadNow canUnloadNow = nullptr;
    PFN_RavloGetFilterRegistrations getRegistrations = nullptr;
};

TEST_F(TestRendererModuleTest, RegistersOneClassThatIntelligentConnectNeverInserts)
{
    const RAVLO_FILTER_REGISTRATION* table = nullptr;
    ULONG entries = 0;
    ASSERT_EQ(S_OK, getRegistrations(&table, &entries));
    ASSERT_EQ(1u, entries);
    EXPECT_EQ(CLSID_VxTestRenderer, table[0].clsid);
    EXPECT_EQ(std::u16string(u"VX Test Renderer"), table[0].name);
    // Intelligent Connect passes over filters whose merit is not above MERIT_DO_NOT_USE, so a
    // higher value would let the test renderer into ordinary graphs.
    EXPECT_LE(table[0].merit, MERIT_DO_NOT_USE);
    EXPECT_EQ(E_POINTER, getRegistrations(nullptr, &entries));
    EXPECT_EQ(E_POINTER, getRegistrations(&table, nullptr));
}

TEST_F(TestRendererModuleTest, FactoryCreatesTheRendererAndRefusesWhatItCannotServe)
{
    ComPtr<IClassFactory> unknownClass;
    // An interface ID serves as a well-formed GUID that is no class of the module.
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE,
              getClassObject(IID_TestRendererTypes, IID_IClassFactory, unknownClass.ReleaseAndGetVoidAddressOf()));
    EXPECT_EQ(nullptr, unknownClass.Get());
    EXPECT_EQ(E_POINTER, getClassObject(CLSID_VxTestRenderer, IID_IClassFactory, nullptr));

    ComPtr<IClassFactory> factory = Factory();
    ASSERT_TRUE(factory);
    ComPtr<IBaseFilter> filter;
    // Any non-null outer object asks for aggregation; the factory is simply one at hand.
    EXPECT_EQ(CLASS_E_NOAGGREGATION,
              factory->CreateInstance(factory.Get(), IID_IBaseFilter, filter.ReleaseAndGetVoidAddressOf()));
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IBaseFilter, filter.ReleaseAndGetVoidAddressOf()));
    CLSID clsid = CLSID_NULL;
    EXPECT_EQ(S_OK, filter->GetClassID(&clsid));
    EXPECT_EQ(CLSID_VxTestRenderer, clsid);
    ComPtr<TestRendererTypes> types;
    EXPECT_EQ(S_OK, filter.As(IID_TestRendererTypes, &types));
}

TEST_F(TestRendererModuleTest, UnloadsOnlyWhenNoObjectOrLockIsLeft)
{
    EXPECT_EQ(S_OK, canUnloadNow());
    ComPtr<IClassFactory> factory = Factory();
    // The factory alone is enough to hold the module.
    EXPECT_EQ(S_FALSE, canUnloadNow());
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IBaseFilter, filter.ReleaseAndGetVoidAddressOf()));
    EXPECT_EQ(S_OK, factory->LockServer(TRUE));
    factory.Reset();
    // The lock and the filter both hold the module here; after the filter goes, the lock alone
    // must still do so.
    EXPECT_EQ(S_FALSE, canUnloadNow());
    filter.Reset();
    EXPECT_EQ(S_FALSE, canUnloadNow());
    // The factory that took the lock is gone, and another one releases it: the count belongs to
    // the module, not to a factory.
    ComPtr<IClassFactory> again = Factory();
    EXPECT_EQ(S_OK, again->LockServer(FALSE));
    again.Reset();
    EXPECT_EQ(S_OK, canUnloadNow());
}

TEST(TestRendererCreationTest, ComAndTheMapperCreateItByClsidWithoutRegistration)
{
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    {
        // The inner scope releases both filters before CoUninitialize, after which COM may have
        // unloaded the module that holds their code.
        ComPtr<IBaseFilter> viaCom;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxTestRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         viaCom.ReleaseAndGetVoidAddressOf()));
        ComPtr<IBaseFilter> viaMapper;
        ASSERT_EQ(S_OK, FilterMapper::Instance().CreateInstance(CLSID_VxTestRenderer, IID_IBaseFilter,
                                                                viaMapper.ReleaseAndGetVoidAddressOf()));
        EXPECT_NE(viaCom.Get(), viaMapper.Get());

        const std::optional<RegisteredFilter> entry = FilterMapper::Instance().FindFilter(CLSID_VxTestRenderer);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(u"VX Test Renderer", entry->name);
        EXPECT_EQ("VxTRnd.ax", std::filesystem::path(entry->modulePath).filename().string());
    }
    CoUninitialize();
}

} // namespace
