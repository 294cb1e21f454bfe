// The server module loaded the way a host loads it, and asked only through
// its exports. Each case keeps its registry in a temporary folder of its own.

#include "MediaConverter/IZRV5MediaConverterJob.h"
#include "MediaConverter/IZRV5MediaConverterSampleProfile.h"
#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComErrors.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/Com/ConnectionPoint.h"
#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/Module.h"
#include "Platform/Win32/Registry.h"
#include "tests/MediaConverter/ClassObjectRequests.h"
#include "tests/Support/TemporaryFolder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Both files are expected in the folder of the test program itself. The extension counts, because
// a copy of the same module named .exe is expected to register as a local server.
constexpr char kModuleFile[] = "ZRV5MediaConverter.dll";
constexpr char kTypeLibraryFile[] = "ZRV5MediaConverter.tlb";
// Relative to HKEY_CLASSES_ROOT, like each path given to the registry helpers below.
constexpr char kLibidKey[] = "TypeLib\\{0C128224-9259-4CA8-AB13-575E671ABDDB}";

constexpr CLSID CLSID_Converter = {
    0x032513A3, 0x83EE, 0x4420, {0xAE, 0xBC, 0xD4, 0x75, 0x80, 0x90, 0x2F, 0xDE}};
constexpr CLSID CLSID_SampleProfile = {
    0x090D0AA2, 0x3608, 0x4406, {0x84, 0x2C, 0xD3, 0xF2, 0xB0, 0xE6, 0x70, 0xC4}};
constexpr CLSID CLSID_Job = {0x0C0AC99E, 0xCD7E, 0x45F6, {0x81, 0xC1, 0x7B, 0xEE, 0xFE, 0x9B, 0xF8, 0xC0}};
// Differs from CLSID_Converter only in its last byte, DD against DE, so the two are easily swapped
// by mistake.
constexpr IID IID_IZRV5MediaConverter = {0x032513A3, 0x83EE, 0x4420, {0xAE, 0xBC, 0xD4, 0x75, 0x80, 0x90, 0x2F, 0xDD}};
// Appears in no row of kClasses. Its text form is the unrelated key that the unregistration test
// expects to survive.
constexpr CLSID CLSID_Unknown = {0x2A4E6C80, 0x1B3D, 0x4F57, {0x90, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};

// The registry text expected for one class. The clsid keeps its braces because it serves both as a
// key name under CLSID and as the value that the ProgID keys point back to.
struct ClassKeys {
    const char* clsid;
    const char* description;
    const char* progId;
    const char* versionIndependentProgId;
};

// The order matters to the unregistration test, which plants extra keys under rows 0 and 1.
const ClassKeys kClasses[] = {
    {"{032513A3-83EE-4420-AEBC-D47580902FDE}", "CZRV5MediaConverter object", "CZRV5MediaConverter.object.1",
     "CZRV5MediaConverter.object"},
    {"{090D0AA2-3608-4406-842C-D3F2B0E670C4}", "CZRV5MediaConverterSampleProfile object",
     "CZRV5MediaConverterSampleProfile.object.1", "CZRV5MediaConverterSampleProfile.object"},
    {"{0C0AC99E-CD7E-45F6-81C1-7BEEFE9BF8C0}", "CIZRV5MediaConverterJob object", "CIZRV5MediaConverterJob.object.1",
     "CIZRV5MediaConverterJob.object"},
};

std::string ClassKey(const ClassKeys& c)
{
    return std::string("CLSID\\") + c.clsid;
}

// Follows the link to the running program, so the result does not depend on the current directory.
// This works only where /proc exists.
std::string BinaryFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// Any failure to open the key reads as absence, not just a key that does not exist.
bool KeyExists(const std::string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// A REG_SZ value of a key under HKEY_CLASSES_ROOT (nullptr: the default).
std::optional<std::string> StringValue(const std::string& path, const char* name = nullptr)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    char buffer[2048] = {};
    // One byte is held back, so the zeroed end of the buffer still terminates a value stored
    // without its own terminator. A value of more than 2047 bytes makes the query fail and comes
    // back as nullopt.
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    const LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    // Closed before the result is looked at, so that both the failing and the successful return
    // leave no key open.
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    return std::string(buffer);
}

// Creates the parent keys on the way and accepts a key that already exists. A failed ASSERT
// returns from this helper only; the calling test carries on.
void CreateKey(const std::string& path)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS)
        << path;
    RegCloseKey(key);
}

// Holds one loaded module at a time, together with the exports taken from it. The function
// pointers are valid only while m_module stays loaded, so a test that wants another module goes
// through Load, which replaces them all.
class ServerModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, but TearDown still runs.
        ASSERT_FALSE(m_folder.Path().empty());
        // Set before the module is loaded, so that nothing it does can reach a registry outside
        // the case's folder.
        setenv("RAVLO_REGISTRY_FILE", m_folder.File("registry").c_str(), 1);
        Load(BinaryFolder() + "/" + kModuleFile);
    }
    void TearDown() override
    {
        // Null when loading failed or when the test freed the module itself; freeing it again
        // would then be wrong.
        if (m_module) {
            EXPECT_TRUE(FreeLibrary(m_module));
        }
        unsetenv("RAVLO_REGISTRY_FILE");
    }

    // Loads the module at path in place of the one loaded so far.
    void Load(const std::string& path)
    {
        if (m_module)
            FreeLibrary(m_module);
        // Kept exactly as passed, because the tests compare the registered server path with this
        // spelling character by character.
        m_path = path;
        m_module = LoadLibraryA(path.c_str());
        ASSERT_NE(m_module, nullptr) << path;
        m_dllMain = Export<PFN_DllMain>("DllMain");
        m_getClassObject = Export<PFN_DllGetClassObject>("DllGetClassObject");
        m_canUnloadNow = Export<PFN_DllCanUnloadNow>("DllCanUnloadNow");
        m_register = Export<HRESULT (*)()>("DllRegisterServer");
        m_unregister = Export<HRESULT (*)()>("DllUnregisterServer");
    }

    // A copy of the module in the case's folder, without a type library
    // beside it.
    std::string CopyModule(const char* name = kModuleFile)
    {
        const std::string copy = m_folder.File(name);
        // Throws if the target exists, so one test can copy to a given name only once.
        std::filesystem::copy_file(BinaryFolder() + "/" + kModuleFile, copy);
        return copy;
    }

    // Uses EXPECT rather than ASSERT because a function that returns a value cannot contain a
    // fatal assertion. An absent export is therefore recorded and null is returned.
    template <class Function>
    Function Export(const char* name)
    {
        auto function = reinterpret_cast<Function>(GetProcAddress(m_module, name));
        EXPECT_NE(function, nullptr) << name;
        return function;
    }

    // Checks the in-process form of registration, so it does not suit a module named .exe. A value
    // that cannot be read is an empty optional, which compares unequal to the expected text and
    // fails as well.
    void ExpectClassKeys(const std::string& serverPath)
    {
        for (const ClassKeys& c : kClasses) {
            const std::string key = ClassKey(c);
            EXPECT_EQ(StringValue(key), c.description) << key;
            EXPECT_EQ(StringValue(key + "\\InProcServer32"), serverPath) << key;
            EXPECT_EQ(StringValue(key + "\\InProcServer32", "ThreadingModel"), "Both") << key;
            EXPECT_EQ(StringValue(key + "\\ProgID"), c.progId) << key;
            EXPECT_EQ(StringValue(key + "\\VersionIndependentProgID"), c.versionIndependentProgId) << key;
            EXPECT_FALSE(KeyExists(key + "\\LocalServer32")) << key;
            const std::string progId = c.progId;
            const std::string versionIndependentProgId = c.versionIndependentProgId;
            EXPECT_EQ(StringValue(progId), c.description) << progId;
            EXPECT_EQ(StringValue(progId + "\\CLSID"), c.clsid) << progId;
            EXPECT_EQ(StringValue(versionIndependentProgId), c.description) << versionIndependentProgId;
            EXPECT_EQ(StringValue(versionIndependentProgId + "\\CLSID"), c.clsid) << versionIndependentProgId;
            // CurVer leads from the version-independent name to the current one, for example from
            // CZRV5MediaConverter.object to CZRV5MediaConverter.object.1.
            EXPECT_EQ(StringValue(versionIndependentProgId + "\\CurVer"), progId) << versionIndependentProgId;
        }
    }

    // Looks at the top key of each group only; with that gone, no subkey can be left below it.
    void ExpectNoClassKeys()
    {
        for (const ClassKeys& c : kClasses) {
            EXPECT_FALSE(KeyExists(ClassKey(c))) << c.clsid;
            EXPECT_FALSE(KeyExists(c.progId)) << c.progId;
            EXPECT_FALSE(KeyExists(c.versionIndependentProgId)) << c.versionIndependentProgId;
        }
    }

    // Destroyed with the fixture, after TearDown has freed the module, so a module copied into the
    // folder is unloaded before its file goes.
    TestSupport::TemporaryFolder m_folder{"ravlo-mcserver-"};
    std::string m_path;
    HMODULE m_module = nullptr;
    PFN_DllMain m_dllMain = nullptr;
    PFN_DllGetClassObject m_getClassObject = nullptr;
    PFN_DllCanUnloadNow m_canUnloadNow = nullptr;
    HRESULT (*m_register)() = nullptr;
    HRESULT (*m_unregister)() = nullptr;
};

TEST_F(ServerModuleTest, ClassObjectRequestsThatFail)
{
    // The first two rows pair a served class with a wrong interface, the last two an unknown class
    // with a valid interface. Each request thus has a single cause of failure.
    const ClassObjectRequest cases[] = {
        {"interface other than IClassFactory", CLSID_Job, IID_IZRV5MediaConverter, E_NOINTERFACE},
        {"connection point container", CLSID_Job, IID_IConnectionPointContainer, E_NOINTERFACE},
        {"class not served", CLSID_Unknown, IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
        {"class not served, as IUnknown", CLSID_Unknown, IID_IUnknown, CLASS_E_CLASSNOTAVAILABLE},
    };
    for (const auto& c : cases)
        RequestClassObject(m_getClassObject, c);
    // Class and interface are both valid here, which leaves the null result pointer as the only
    // reason to refuse.
    EXPECT_EQ(m_getClassObject(CLSID_Job, IID_IClassFactory, nullptr), E_POINTER);
    EXPECT_EQ(m_canUnloadNow(), S_OK) << "a failed request leaves nothing alive";
}

TEST_F(ServerModuleTest, RegistrationWritesTheKeysOfEveryClass)
{
    ASSERT_EQ(m_register(), S_OK);
    ExpectClassKeys(m_path);
    EXPECT_EQ(m_register(), S_OK) << "registering again only rewrites the keys";
    ExpectClassKeys(m_path);
}

TEST_F(ServerModuleTest, RegistrationRegistersTheTypeLibraryBesideTheModule)
{
    ASSERT_EQ(m_register(), S_OK);
    // The doubled backslashes are separators, so the path continues with a subkey named 0, the
    // neutral locale, and below it the platform's subkey.
    const std::string version = std::string(kLibidKey) + "\\1.0";
    EXPECT_EQ(StringValue(version), "ZRV5MediaConverterLib");
    EXPECT_EQ(StringValue(version + "\\0\\linux64"), BinaryFolder() + "/" + kTypeLibraryFile);
    EXPECT_EQ(StringValue(version + "\\HELPDIR"), BinaryFolder());

    ASSERT_EQ(m_unregister(), S_OK);
    // The whole library key must go, not merely its 1.0 subkey.
    EXPECT_FALSE(KeyExists(kLibidKey));
}

TEST_F(ServerModuleTest, RegistrationAcceptsAMissingOrUnreadableTypeLibrary)
{
    // Running from the copy keeps the type library in the build folder out of reach.
    const std::string copy = CopyModule();
    Load(copy);
    const std::string tlb = m_folder.File(kTypeLibraryFile);
    for (const char* state : {"missing", "unreadable"}) {
        // The first pass finds no file and the second finds plain text under the expected name.
        // Unregistering at the end of each pass lets the second one start without class keys.
        if (std::string(state) == "unreadable")
            std::ofstream(tlb) << "not a type library\n";
        ASSERT_EQ(m_register(), S_OK) << state;
        ExpectClassKeys(copy);
        EXPECT_FALSE(KeyExists(kLibidKey)) << state;
        ASSERT_EQ(m_unregister(), S_OK) << state;
        ExpectNoClassKeys();
    }
}

TEST_F(ServerModuleTest, ModuleNamedLikeAProgramRegistersAsLocalServer)
{
    // The copy has the same bytes as the DLL, so only its file name can account for the different
    // registration.
    const std::string copy = CopyModule("ZRV5MediaConverter.exe");
    Load(copy);
    ASSERT_EQ(m_register(), S_OK);
    for (const ClassKeys& c : kClasses) {
        const std::string key = ClassKey(c);
        EXPECT_EQ(StringValue(key + "\\LocalServer32"), copy) << key;
        EXPECT_FALSE(KeyExists(key + "\\InProcServer32")) << key;
        EXPECT_EQ(StringValue(key + "\\ProgID"), c.progId) << key;
    }
}

TEST_F(ServerModuleTest, ModuleLeavesMemoryWhenFreed)
{
    ASSERT_EQ(m_canUnloadNow(), S_OK);
    ASSERT_TRUE(FreeLibrary(m_module));
    // Cleared so that TearDown does not free the handle a second time.
    m_module = nullptr;
    // RTLD_NOLOAD maps nothing and returns a handle only if the module is still in memory. Such a
    // handle counts as a reference, hence the dlclose below.
    void* mapped = dlopen(m_path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(mapped, nullptr) << "something pins the module in memory";
    if (mapped)
        dlclose(mapped);
}

TEST_F(ServerModuleTest, RegistrationEndsWithTheTypeLibraryRegistrationFailure)
{
    // A registry file that cannot be written: the class keys are silently
    // missing, but the type library's refusal is reported.
    const std::string blocker = m_folder.File("blocker");
    std::ofstream(blocker) << "a file, not a folder\n";
    // The parent of this path is a plain file, so the registry file can be neither opened nor
    // created. The module is already loaded, so the case relies on the variable being read when
    // the registry is used.
    setenv("RAVLO_REGISTRY_FILE", (blocker + "/registry").c_str(), 1);
    EXPECT_EQ(m_register(), TYPE_E_REGISTRYACCESS);
    EXPECT_EQ(m_unregister(), S_OK) << "the type library's registry access failure is accepted";
}

TEST_F(ServerModuleTest, RegistrationFindsTheModuleWithoutDllMain)
{
    // A host that maps the module without LoadLibraryA never calls DllMain.
    ASSERT_TRUE(m_dllMain(nullptr, DLL_PROCESS_DETACH, nullptr));
    ASSERT_EQ(m_register(), S_OK);
    ExpectClassKeys(m_path);
    // Attaches again, so that TearDown frees the module in the state in which loading left it.
    EXPECT_TRUE(m_dllMain(m_module, DLL_PROCESS_ATTACH, nullptr));
}

TEST_F(ServerModuleTest, UnregistrationRemovesEveryClassKeyWithItsSubkeys)
{
    ASSERT_EQ(m_register(), S_OK);
    const std::string unrelated = "CLSID\\{2A4E6C80-1B3D-4F57-9011-223344556677}\\InProcServer32";
    CreateKey(unrelated);
    // Registration writes neither this nested key nor the category key below, so both disappear
    // only if removal descends into subkeys it does not know.
    CreateKey(ClassKey(kClasses[0]) + "\\InProcServer32\\Extra\\Deeper");
    CreateKey(ClassKey(kClasses[1]) + "\\Implemented Categories\\{00000000-0000-0000-0000-000000000000}");
    for (const ClassKeys& c : kClasses) {
        CreateKey(std::string(c.progId) + "\\CLSID");
        CreateKey(std::string(c.versionIndependentProgId) + "\\CurVer");
    }

    ASSERT_EQ(m_unregister(), S_OK);
    ExpectNoClassKeys();
    EXPECT_FALSE(KeyExists(kLibidKey));
    EXPECT_TRUE(KeyExists(unrelated)) << "keys of other classes stay";
}

TEST_F(ServerModuleTest, HostsCreateTheObjectsByClsidAndByProgIdOnceRegistered)
{
    const struct {
        const char16_t* progId;
        CLSID clsid;
        IID iid;
    } cases[] = {
        {u"CIZRV5MediaConverterJob.object.1", CLSID_Job, IID_IZRV5MediaConverterJob},
        {u"CIZRV5MediaConverterJob.object", CLSID_Job, IID_IZRV5MediaConverterJobInfo},
        {u"CZRV5MediaConverterSampleProfile.object.1", CLSID_SampleProfile, IID_IZRV5MediaConverterSampleProfile},
        {u"CZRV5MediaConverterSampleProfile.object", CLSID_SampleProfile, IID_IUnknown},
    };
    // Starts from a non-null value, so the check that follows proves that the failed lookup
    // cleared it.
    CLSID clsid = CLSID_Unknown;
    EXPECT_EQ(CLSIDFromProgID(cases[0].progId, &clsid), CO_E_CLASSSTRING) << "not registered yet";
    EXPECT_EQ(clsid, CLSID_NULL);

    ASSERT_EQ(m_register(), S_OK);
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.progId));
        ASSERT_EQ(CLSIDFromProgID(c.progId, &clsid), S_OK);
        EXPECT_EQ(clsid, c.clsid);
        ComPtr<IUnknown> byProgId;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, c.iid, byProgId.ReleaseAndGetVoidAddressOf()),
                  S_OK);
        EXPECT_TRUE(byProgId);
        ComPtr<IUnknown> byClsid;
        EXPECT_EQ(CoCreateInstance(c.clsid, nullptr, CLSCTX_ALL, c.iid, byClsid.ReleaseAndGetVoidAddressOf()), S_OK);
        // Both objects are still held at this point, so equal addresses could not come from reused
        // memory.
        EXPECT_NE(byClsid.Get(), byProgId.Get()) << "each creation makes a new object";
        EXPECT_EQ(m_canUnloadNow(), S_FALSE) << "objects alive";
    }
    EXPECT_EQ(CLSIDFromProgID(u"CZRV5MediaConverter.object", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_Converter);
    // The loop's pointers are gone by now, and this lets COM drop servers it no longer needs. The
    // module must then report itself idle.
    CoFreeUnusedLibraries();
    EXPECT_EQ(m_canUnloadNow(), S_OK);

    ASSERT_EQ(m_unregister(), S_OK);
    EXPECT_EQ(CLSIDFromProgID(cases[0].progId, &clsid), CO_E_CLASSSTRING);
    void* object = nullptr;
    // The module is still loaded at this point, so the refusal shows that creation depends on the
    // registry.
    EXPECT_EQ(CoCreateInstance(CLSID_Job, nullptr, CLSCTX_ALL, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
}

TEST_F(ServerModuleTest, UnregistrationSucceedsWhenTheTypeLibraryIsNotRegistered)
{
    EXPECT_EQ(m_unregister(), S_OK) << "nothing registered at all";

    // Builds only part of a registration: no ProgIDs and no type library. Unregistering must get
    // past what is absent and still remove what is there.
    for (const ClassKeys& c : kClasses)
        CreateKey(ClassKey(c) + "\\InProcServer32");
    ASSERT_EQ(m_unregister(), S_OK);
    ExpectNoClassKeys();
}

} // namespace
