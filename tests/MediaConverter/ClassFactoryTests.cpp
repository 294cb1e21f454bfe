#include "MediaConverter/CMCClassFactory.h"
#include "MediaConverter/MediaConverterRegistration.h"
#include "Platform/Com/ComPtr.h"
#include "tests/MediaConverter/ClassObjectRequests.h"
#include "tests/MediaConverter/KitTestFixture.h"
#include "tests/MediaConverter/KitTestObjects.h"

#include <new>

namespace {

constexpr CLSID CLSID_Failing = {0x5E1A7C21, 0x3B4D, 0x4E8F, {0x9A, 0x01, 0x22, 0x33, 0x44, 0x55, 0x66, 0x01}};
constexpr CLSID CLSID_NotBuilt = {0x5E1A7C21, 0x3B4D, 0x4E8F, {0x9A, 0x01, 0x22, 0x33, 0x44, 0x55, 0x66, 0x02}};

// An object whose construction fails.
class FailingObject final : public CMCUnknown {
public:
    FailingObject(IUnknown* outer, HRESULT* hr) : CMCUnknown(outer) { *hr = E_ACCESSDENIED; }
};

CMCUnknown* NullWithFailure(IUnknown*, HRESULT* hr)
{
    *hr = E_ACCESSDENIED;
    return nullptr;
}

CMCUnknown* NullWithSuccess(IUnknown*, HRESULT* hr)
{
    *hr = S_OK;
    return nullptr;
}

// An object handed back together with a failure: the factory deletes it.
CMCUnknown* ObjectWithFailure(IUnknown* outer, HRESULT* hr)
{
    HRESULT constructed = S_OK;
    CMCUnknown* object = new TestEventSource(outer, &constructed);
    *hr = E_ABORT;
    return object;
}

CMCUnknown* Throwing(IUnknown*, HRESULT*)
{
    throw std::bad_alloc();
}

class ClassFactoryTest : public KitTest {
protected:
    ComPtr<IClassFactory> FactoryFor(const MediaConverterClass& row)
    {
        ComPtr<IClassFactory> factory(new CMCClassFactory(row));
        return factory;
    }

    const MediaConverterClass m_classes[2] = {
        {"test object", "Test.object", "Test.object.1", CLSID_TestEventSource, GUID_NULL,
         CreateMCObject<TestEventSource>},
        {"not built", "NotBuilt.object", "NotBuilt.object.1", CLSID_NotBuilt, GUID_NULL, nullptr},
    };
};

TEST_F(ClassFactoryTest, GetClassObjectRequests)
{
    const ClassObjectRequest cases[] = {
        {"factory", CLSID_TestEventSource, IID_IClassFactory, S_OK},
        {"factory as IUnknown", CLSID_TestEventSource, IID_IUnknown, S_OK},
        {"other interface", CLSID_TestEventSource, IID_IPersist, E_NOINTERFACE},
        {"class not in the table", CLSID_Failing, IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
        {"row without its class", CLSID_NotBuilt, IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
        {"interface checked first", CLSID_Failing, IID_IPersist, E_NOINTERFACE},
    };
    const auto getClassObject = [&](REFCLSID clsid, REFIID iid, void** out) {
        return CMCClassFactory::GetClassObject(m_classes, clsid, iid, out);
    };
    for (const auto& c : cases) {
        IUnknown* factory = RequestClassObject(getClassObject, c);
        if (factory) {
            EXPECT_EQ(MCModule::ObjectCount(), 1) << c.name;
            EXPECT_EQ(factory->Release(), 0u) << c.name << ": handed out with one reference";
        }
    }
    EXPECT_EQ(CMCClassFactory::GetClassObject(m_classes, CLSID_TestEventSource, IID_IClassFactory, nullptr),
              E_POINTER);
}

TEST_F(ClassFactoryTest, FactoryAnswersOnlyItsOwnInterfaces)
{
    ComPtr<IClassFactory> factory = FactoryFor(m_classes[0]);
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(factory.As(IID_IUnknown, &unknown), S_OK);
    EXPECT_EQ(unknown.Get(), static_cast<IUnknown*>(factory.Get()));
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->QueryInterface(IID_IPersist, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(factory->QueryInterface(IID_IClassFactory, nullptr), E_POINTER);
}

TEST_F(ClassFactoryTest, CreateInstanceMakesAnObjectWithOneReference)
{
    ComPtr<IClassFactory> factory = FactoryFor(m_classes[0]);
    IPersist* persist = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPersist, reinterpret_cast<void**>(&persist)), S_OK);
    EXPECT_EQ(TestEventSource::alive, 1);
    EXPECT_EQ(persist->Release(), 0u);
    EXPECT_EQ(TestEventSource::alive, 0);
}

TEST_F(ClassFactoryTest, CreateInstanceFailures)
{
    const struct {
        const char* name;
        MCCreateFunction create;
        IID iid;
        HRESULT expected;
    } cases[] = {
        {"construction fails", CreateMCObject<FailingObject>, IID_IUnknown, E_ACCESSDENIED},
        {"null with a failure", NullWithFailure, IID_IUnknown, E_ACCESSDENIED},
        {"null with success", NullWithSuccess, IID_IUnknown, E_OUTOFMEMORY},
        {"object with a failure", ObjectWithFailure, IID_IUnknown, E_ABORT},
        {"creator throws", Throwing, IID_IUnknown, E_OUTOFMEMORY},
        {"class not built", nullptr, IID_IUnknown, CLASS_E_CLASSNOTAVAILABLE},
        {"interface not offered", CreateMCObject<TestEventSource>, IID_IClassFactory, E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        const MediaConverterClass row = {c.name, "", "", CLSID_Failing, GUID_NULL, c.create};
        ComPtr<IClassFactory> factory = FactoryFor(row);
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(factory->CreateInstance(nullptr, c.iid, &out), c.expected) << c.name;
        EXPECT_EQ(out, nullptr) << c.name;
        factory.Reset();
        EXPECT_EQ(MCModule::ObjectCount(), 0) << c.name << ": the object was not deleted";
    }
    EXPECT_EQ(FactoryFor(m_classes[0])->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(ClassFactoryTest, OuterObjectWithAnInterfaceOtherThanIUnknown)
{
    ComPtr<IClassFactory> factory = FactoryFor(m_classes[0]);
    TestAggregator* outer = TestAggregator::Create();
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(outer, IID_IPersist, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(TestEventSource::alive, 0) << "refused before anything was made";
    outer->Release();
}

TEST_F(ClassFactoryTest, ModuleCanUnloadOnlyWithoutFactoriesObjectsAndLocks)
{
    EXPECT_EQ(MCModule::CanUnloadNow(), S_OK);
    ComPtr<IClassFactory> factory = FactoryFor(m_classes[0]);
    EXPECT_EQ(MCModule::CanUnloadNow(), S_FALSE) << "a factory is alive";

    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    ComPtr<IUnknown> object;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, object.ReleaseAndGetVoidAddressOf()), S_OK);
    factory.Reset();
    EXPECT_EQ(MCModule::CanUnloadNow(), S_FALSE) << "locked, and an object is alive";
    object.Reset();
    EXPECT_EQ(MCModule::CanUnloadNow(), S_FALSE) << "locked twice";

    ASSERT_EQ(CMCClassFactory::GetClassObject(m_classes, CLSID_TestEventSource, IID_IClassFactory,
                                              factory.ReleaseAndGetVoidAddressOf()),
              S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(MCModule::CanUnloadNow(), S_FALSE) << "the factory is alive";
    factory.Reset();
    EXPECT_EQ(MCModule::CanUnloadNow(), S_OK);
}

TEST_F(ClassFactoryTest, EmptyClassTableCannotBeRegistered)
{
    EXPECT_EQ(MCRegisterServer({}), E_FAIL);
    EXPECT_EQ(MCUnregisterServer({}), E_FAIL);
}

} // namespace
