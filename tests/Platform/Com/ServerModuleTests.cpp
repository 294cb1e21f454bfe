// The module loader the class store, the mapper and the catalogue share:
// objects come through the module's class object, the module stays mapped
// while an owner holds it and agrees to unload only when its objects are gone.

#include "Platform/Com/ComPtr.h"
#include "Platform/Com/ServerModule.h"
#include "Platform/Win32/Module.h"
#include "tests/Platform/Com/ComTestServer.h"
#include "tests/Platform/Com/TestRegistry.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

constexpr CLSID CLSID_NotServed = {0x0D9B6A57, 0x77E1, 0x4E0F, {0x8A, 0x3C, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};

std::string ServerPath()
{
    return TestBinaryFolder() + "/" + kComTestServerFile;
}

bool Mapped(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

TEST(ServerModuleTest, CreatesThroughTheClassObjectAndUnloadsWithItsLastOwner)
{
    // Another owner in this process (the class store) may hold it already.
    const bool mappedBefore = Mapped(ServerPath());
    std::shared_ptr<ServerModule> module = ServerModule::Load(ServerPath());
    ASSERT_TRUE(module);
    EXPECT_TRUE(module->HasClassObjects());
    ComPtr<IPersist> object;
    ASSERT_EQ(S_OK, module->CreateInstance(CLSID_ComTestObject, nullptr, IID_IPersist,
                                           object.ReleaseAndGetVoidAddressOf()));
    CLSID clsid = CLSID_NULL;
    ASSERT_EQ(S_OK, object->GetClassID(&clsid));
    EXPECT_EQ(CLSID_ComTestObject, clsid);
    EXPECT_FALSE(module->CanUnloadNow());
    object.Reset();
    EXPECT_TRUE(module->CanUnloadNow());
    module.reset();
    EXPECT_EQ(mappedBefore, Mapped(ServerPath()));
}

TEST(ServerModuleTest, RefusalsLeaveNoObject)
{
    EXPECT_EQ(nullptr, ServerModule::Load(TestBinaryFolder() + "/NoSuchModule.dll"));
    const std::shared_ptr<ServerModule> module = ServerModule::Load(ServerPath());
    ASSERT_TRUE(module);
    void* object = &object;
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, module->CreateInstance(CLSID_NotServed, nullptr, IID_IUnknown, &object));
    EXPECT_EQ(nullptr, object);
    object = &object;
    EXPECT_EQ(E_NOINTERFACE, module->CreateInstance(CLSID_ComTestObject, nullptr, IID_IClassFactory, &object));
    EXPECT_EQ(nullptr, object);
}

TEST(ServerModuleTest, AModuleWithoutClassObjectsCreatesNothing)
{
    // The program itself exports no DllGetClassObject.
    const HMODULE self = GetModuleHandleA(nullptr);
    ASSERT_NE(nullptr, self);
    void* object = &object;
    EXPECT_EQ(CO_E_ERRORINDLL, CreateModuleInstance(self, CLSID_ComTestObject, nullptr, IID_IUnknown, &object));
    EXPECT_EQ(nullptr, object);
}

} // namespace
