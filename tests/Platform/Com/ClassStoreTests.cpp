/*
 * Exercises how a class id becomes an object: a built-in class wins over the InProcServer32 path
 * in the registry, and a registered provider answers for a class found in neither. The fixture
 * registers a real server module; tests create objects directly or through a class factory, then
 * ask the dynamic loader whether the module is still mapped. Modules, registry keys and providers
 * are shared by the whole process, so a test that expects the module gone depends on earlier
 * objects and server locks having been released. An idle module goes when CoFreeUnusedLibraries is
 * called or the last apartment is left.
 */
#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/Com/GuidText.h"
#include "Platform/Com/NewObject.h"
#include "Platform/Com/SingleInterfaceObject.h"
#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/Registry.h"
#include "tests/Platform/Com/ComTestServer.h"
#include "tests/Platform/Com/TestRegistry.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

// Must stay out of the registry, since several tests expect REGDB_E_CLASSNOTREG for it. Its text
// is repeated in lower case in ProgIdNamesTheClassItsKeyGives, so the two must change together.
constexpr CLSID CLSID_Unregistered = {0x0D9B6A53, 0x77E1, 0x4E0F, {0x8A, 0x3C, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};
constexpr CLSID CLSID_MissingModule = {0x0D9B6A54, 0x77E1, 0x4E0F, {0x8A, 0x3C, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};
constexpr CLSID CLSID_Builtin = {0x0D9B6A55, 0x77E1, 0x4E0F, {0x8A, 0x3C, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};
constexpr CLSID CLSID_Provided = {0x0D9B6A56, 0x77E1, 0x4E0F, {0x8A, 0x3C, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};

std::string ServerPath()
{
    return TestBinaryFolder() + "/" + kComTestServerFile;
}

// Whether the test server is mapped, without keeping it mapped.
bool ServerLoaded()
{
    // RTLD_NOLOAD returns a handle only if the module is already mapped. Success still adds a
    // loader reference, which dlclose must give back, or this check itself would keep the module
    // loaded.
    void* handle = dlopen(ServerPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

// Asks the server for its own count through an exported function. The result is -1 when the module
// is not mapped or lacks the export, so an absent server can't be mistaken for an idle one with
// count 0.
LONG ServerBusyCount()
{
    void* handle = dlopen(ServerPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return -1;
    auto count = reinterpret_cast<PFN_ComTestServerBusyCount>(dlsym(handle, "ComTestServerBusyCount"));
    // The function lives in the module, so it must be called before dlclose drops the reference.
    const LONG busy = count ? count() : -1;
    dlclose(handle);
    return busy;
}

// Creates HKEY_CLASSES_ROOT\key with the text as its default value.
void SetKeyDefault(const std::string& key, const std::string& text)
{
    HKEY h = nullptr;
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                              nullptr, &h, nullptr),
              ERROR_SUCCESS);
    // The null name selects the default value. The size of a REG_SZ includes its terminating NUL,
    // hence size() + 1: a text of 3 characters is stored as 4 bytes.
    ASSERT_EQ(RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(h);
}

void RegisterServer(REFCLSID clsid, const std::string& path)
{
    SetKeyDefault("CLSID\\" + GuidToString(clsid) + "\\InProcServer32", path);
}

// A built-in class whose objects are plain IPersist objects.
class BuiltinObject final : public SingleInterfaceObject<IPersist, IID_IPersist> {
public:
    // Counts calls of Create, not live objects. Nothing lowers or resets it, so a test must
    // compare it with a value taken beforehand.
    static std::atomic<int> created;

    static HRESULT Create(IUnknown*, REFIID riid, void** ppv)
    {
        ++created;
        return QueryNewObject<BuiltinObject>(riid, ppv);
    }
    STDMETHODIMP GetClassID(CLSID* id) override
    {
        *id = CLSID_Builtin;
        return S_OK;
    }
};
std::atomic<int> BuiltinObject::created{0};

// Serves one class and turns down the rest with REGDB_E_CLASSNOTREG, which then becomes the
// caller's result. No test withdraws this provider, so claiming more ids would change the outcome
// of tests that run after its registration.
HRESULT ProvideClass(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (rclsid != CLSID_Provided)
        return REGDB_E_CLASSNOTREG;
    return BuiltinObject::Create(nullptr, riid, ppv);
}

class ClassStoreTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the tests share this one registration.
    static void SetUpTestSuite() { RegisterServer(CLSID_ComTestObject, ServerPath()); }
};

TEST_F(ClassStoreTest, CreatesRegisteredClassFromItsModule)
{
    ComPtr<IPersist> object;
    ASSERT_EQ(CoCreateInstance(CLSID_ComTestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IPersist,
                               object.ReleaseAndGetVoidAddressOf()),
              S_OK);
    ASSERT_TRUE(object);
    CLSID reported{};
    EXPECT_EQ(object->GetClassID(&reported), S_OK);
    EXPECT_EQ(reported, CLSID_ComTestObject);
    EXPECT_TRUE(ServerLoaded());
}

TEST_F(ClassStoreTest, ModuleStaysLoadedWhileItHasObjects)
{
    // Raw pointers instead of ComPtr let the test pick the exact point of each Release.
    IPersist* first = nullptr;
    IPersist* second = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_ComTestObject, nullptr, CLSCTX_ALL, IID_IPersist, reinterpret_cast<void**>(&first)),
              S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_ComTestObject, nullptr, CLSCTX_ALL, IID_IPersist, reinterpret_cast<void**>(&second)),
              S_OK);
    // One for each live object. An object left over from an earlier test would raise this number.
    EXPECT_EQ(ServerBusyCount(), 2);

    first->Release();
    CoFreeUnusedLibraries();
    EXPECT_TRUE(ServerLoaded()) << "unloaded while an object was alive";

    second->Release();
    EXPECT_TRUE(ServerLoaded()) << "unloaded before anyone asked";
    CoFreeUnusedLibraries();
    EXPECT_FALSE(ServerLoaded());
}

TEST_F(ClassStoreTest, ServerLockKeepsModuleLoaded)
{
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_ComTestObject, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               factory.ReleaseAndGetVoidAddressOf()),
              S_OK);
    // The lock belongs to the module and not to this factory pointer, so it must outlast the Reset
    // below.
    factory->LockServer(TRUE);
    factory.Reset();
    CoFreeUnusedLibraries();
    EXPECT_TRUE(ServerLoaded());

    ASSERT_EQ(CoGetClassObject(CLSID_ComTestObject, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               factory.ReleaseAndGetVoidAddressOf()),
              S_OK);
    // A newly fetched factory can undo a lock taken through the earlier one, because both act on
    // the same module count.
    factory->LockServer(FALSE);
    factory.Reset();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(ServerLoaded());
}

TEST_F(ClassStoreTest, FailedCreationLeavesNoModuleLoaded)
{
    void* object = nullptr;
    // The class is found and its module has to be loaded, but the object does not offer
    // IClassFactory. The module must then go without a call to CoFreeUnusedLibraries.
    EXPECT_EQ(CoCreateInstance(CLSID_ComTestObject, nullptr, CLSCTX_ALL, IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_FALSE(ServerLoaded());
}

TEST_F(ClassStoreTest, LeavingTheLastApartmentFreesUnusedModules)
{
    // S_OK, not S_FALSE, shows that this thread was in no apartment before, so the single
    // CoUninitialize below takes its count from 1 to 0.
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    ComPtr<IPersist> object;
    ASSERT_EQ(CoCreateInstance(CLSID_ComTestObject, nullptr, CLSCTX_ALL, IID_IPersist,
                               object.ReleaseAndGetVoidAddressOf()),
              S_OK);
    object.Reset();
    // Releasing the last object does not unload the module by itself; leaving the apartment does.
    EXPECT_TRUE(ServerLoaded());
    CoUninitialize();
    EXPECT_FALSE(ServerLoaded());
}

TEST_F(ClassStoreTest, UnknownClassIsNotRegistered)
{
    // Starting from a non-null value shows that the failed call clears the output and does not
    // merely leave it alone.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_Unregistered, nullptr, CLSCTX_ALL, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoGetClassObject(CLSID_Unregistered, CLSCTX_ALL, nullptr, IID_IClassFactory, &object),
              REGDB_E_CLASSNOTREG);
}

TEST_F(ClassStoreTest, MissingModuleIsAnError)
{
    RegisterServer(CLSID_MissingModule, TestBinaryFolder() + "/NoSuchServer.dll");
    void* object = nullptr;
    // The class has a registry entry, so the error names the file that can't be loaded and not a
    // missing registration.
    EXPECT_EQ(CoCreateInstance(CLSID_MissingModule, nullptr, CLSCTX_ALL, IID_IUnknown, &object), CO_E_DLLNOTFOUND);
    EXPECT_EQ(object, nullptr);
}

TEST_F(ClassStoreTest, ProgIdNamesTheClassItsKeyGives)
{
    SetKeyDefault("Ravlo.TestObject.1\\CLSID", GuidToString(CLSID_ComTestObject));
    // Hex digits are accepted in either case. The id itself has no server, so this row also shows
    // that the lookup reads the key without checking that the class can be created.
    SetKeyDefault("Ravlo.LowerCase.1\\CLSID", "{0d9b6a53-77e1-4e0f-8a3c-112233445566}");
    SetKeyDefault("Ravlo.NotAGuid.1\\CLSID", "ComTestObject");
    SetKeyDefault("Ravlo.NoClsidKey.1", "a ProgID without its CLSID key");
    const struct {
        const char16_t* progId;
        HRESULT expected;
        CLSID clsid;
    } cases[] = {
        {u"Ravlo.TestObject.1", S_OK, CLSID_ComTestObject},
        {u"RAVLO.TESTOBJECT.1", S_OK, CLSID_ComTestObject},
        {u"Ravlo.LowerCase.1", S_OK, CLSID_Unregistered},
        {u"Ravlo.NotAGuid.1", CO_E_CLASSSTRING, CLSID_NULL},
        {u"Ravlo.NoClsidKey.1", CO_E_CLASSSTRING, CLSID_NULL},
        {u"Ravlo.NotRegistered.1", CO_E_CLASSSTRING, CLSID_NULL},
        {u"", CO_E_CLASSSTRING, CLSID_NULL},
    };
    for (const auto& c : cases) {
        // No row expects this id, so a call that leaves the output untouched fails the comparison.
        // The failing rows expect CLSID_NULL.
        CLSID clsid = CLSID_Builtin;
        EXPECT_EQ(CLSIDFromProgID(c.progId, &clsid), c.expected) << Utf16ToUtf8(c.progId);
        EXPECT_EQ(clsid, c.clsid) << Utf16ToUtf8(c.progId);
    }
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(nullptr, &clsid), E_INVALIDARG);
    EXPECT_EQ(CLSIDFromProgID(u"Ravlo.TestObject.1", nullptr), E_INVALIDARG);

    ASSERT_EQ(CLSIDFromProgID(u"Ravlo.TestObject.1", &clsid), S_OK);
    ComPtr<IPersist> object;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IPersist, object.ReleaseAndGetVoidAddressOf()), S_OK)
        << "a ProgID leads to the registered server";
}

TEST_F(ClassStoreTest, BadArguments)
{
    EXPECT_EQ(CoCreateInstance(CLSID_ComTestObject, nullptr, CLSCTX_ALL, IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(CoGetClassObject(CLSID_ComTestObject, CLSCTX_ALL, nullptr, IID_IClassFactory, nullptr), E_POINTER);

    BuiltinObject* outerObject = nullptr;
    ASSERT_EQ(BuiltinObject::Create(nullptr, IID_IUnknown, reinterpret_cast<void**>(&outerObject)), S_OK);
    // Again a non-null start value: refusing aggregation must clear the output too.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_ComTestObject, outerObject, CLSCTX_ALL, IID_IPersist, &object),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    outerObject->Release();

    EXPECT_EQ(CoRegisterBuiltinClass(CLSID_Builtin, nullptr), E_INVALIDARG);
    EXPECT_EQ(CoRegisterClassProvider(nullptr), E_INVALIDARG);
    EXPECT_EQ(CoRevokeBuiltinClass(CLSID_Unregistered), REGDB_E_CLASSNOTREG);
}

TEST_F(ClassStoreTest, BuiltinClassComesBeforeTheRegistry)
{
    // The same CLSID in the registry must not be asked.
    RegisterServer(CLSID_Builtin, TestBinaryFolder() + "/NoSuchServer.dll");
    ASSERT_EQ(CoRegisterBuiltinClass(CLSID_Builtin, &BuiltinObject::Create), S_OK);
    const int before = BuiltinObject::created;

    ComPtr<IPersist> object;
    EXPECT_EQ(CoCreateInstance(CLSID_Builtin, nullptr, CLSCTX_INPROC_SERVER, IID_IPersist,
                               object.ReleaseAndGetVoidAddressOf()),
              S_OK);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_Builtin, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               factory.ReleaseAndGetVoidAddressOf()),
              S_OK);
    // The pointer still holds the first object, which is released before the new one is stored.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPersist, object.ReleaseAndGetVoidAddressOf()), S_OK);
    // One object came from CoCreateInstance and one from the factory, hence + 2. Fetching the
    // factory creates no object.
    EXPECT_EQ(BuiltinObject::created, before + 2);

    EXPECT_EQ(CoRevokeBuiltinClass(CLSID_Builtin), S_OK);
    // With the built-in class revoked, the same id falls through to the registry entry made above,
    // whose file does not exist. The error shows that the entry was there all along and was passed
    // over before.
    EXPECT_EQ(CoCreateInstance(CLSID_Builtin, nullptr, CLSCTX_ALL, IID_IPersist, object.ReleaseAndGetVoidAddressOf()),
              CO_E_DLLNOTFOUND);
}

TEST_F(ClassStoreTest, ClassProviderAnswersLast)
{
    ASSERT_EQ(CoRegisterClassProvider(&ProvideClass), S_OK);
    // Registering the same provider twice is not an error; S_FALSE reports that it was already
    // there.
    EXPECT_EQ(CoRegisterClassProvider(&ProvideClass), S_FALSE);
    ComPtr<IPersist> object;
    EXPECT_EQ(CoCreateInstance(CLSID_Provided, nullptr, CLSCTX_ALL, IID_IPersist, object.ReleaseAndGetVoidAddressOf()),
              S_OK);
    EXPECT_TRUE(object);
    EXPECT_EQ(CoCreateInstance(CLSID_Unregistered, nullptr, CLSCTX_ALL, IID_IPersist,
                               object.ReleaseAndGetVoidAddressOf()),
              REGDB_E_CLASSNOTREG);
}

} // namespace
