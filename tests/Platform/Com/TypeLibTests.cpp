/*
 * Checks how type library files are loaded, described, registered and unregistered. The fixture
 * gives each test its own temporary folder and writes small text libraries into it; the tests load
 * these and then look at the returned attributes or at the registry keys under HKEY_CLASSES_ROOT.
 * All libraries share one libid and all tests in the process share one registry, so a test that
 * registers a version must also unregister it. Otherwise the checks that the libid key is gone
 * would fail in another test.
 */
#include "Platform/Com/ComPtr.h"
#include "Platform/Com/TypeLib.h"
#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/Registry.h"
#include "tests/Platform/Com/TestRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

constexpr char kLibid[] = "{5B0C3D7A-1E2F-4A6B-9C8D-7E6F5A4B3C2D}";
// The same identifier as kLibid in binary form; the two must be changed together.
constexpr GUID kLibidGuid = {0x5B0C3D7A, 0x1E2F, 0x4A6B, {0x9C, 0x8D, 0x7E, 0x6F, 0x5A, 0x4B, 0x3C, 0x2D}};

// The default value of a key under HKEY_CLASSES_ROOT, or nothing.
std::optional<std::string> DefaultValue(const std::string& keyPath)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    char buffer[512] = {};
    // One byte is held back so that the zeroed buffer still ends in a NUL if the stored value
    // lacks one. A value longer than 511 bytes makes the query fail and reads as nothing.
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    const LONG result = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    return std::string(buffer);
}

bool KeyExists(const std::string& keyPath)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

class TypeLibTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ravlo-typelib-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Writes a file into the test's folder, replacing one of the same name, and returns its path
    // as the UTF-16 text the loader takes.
    std::u16string WriteFile(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = m_folder / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test loads the file.
        std::ofstream(path, std::ios::binary) << text;
        return Utf8ToUtf16(path.string());
    }

    // The version goes into both the file name and the text, so several versions can lie side by
    // side in one test. The two interface lines are what GetTypeInfoCount reports as 2.
    std::u16string WriteLibrary(const std::string& version)
    {
        return WriteFile("lib" + version + ".tlb", std::string("RavloTypeLib 1\nlibid ") + kLibid +
                                                       "\nname ConverterLib\nversion " + version +
                                                       "\nlcid 0\n# comment\ninterface IConverter\ninterface IJob\n");
    }

    std::filesystem::path m_folder;
};

TEST_F(TypeLibTest, MissingFileCannotBeLoaded)
{
    ComPtr<ITypeLib> library;
    EXPECT_EQ(LoadTypeLib(Utf8ToUtf16((m_folder / "absent.tlb").string()).c_str(), &library), TYPE_E_CANTLOADLIBRARY);
    EXPECT_FALSE(library);
}

TEST_F(TypeLibTest, ModuleIsNoTypeLibrary)
{
    ComPtr<ITypeLib> library;
    // The test program itself serves as a file that exists but is no library. It has to keep this
    // name, because an absent file gives the same error code.
    const std::u16string self = Utf8ToUtf16(TestBinaryFolder() + "/PlatformComTests");
    EXPECT_EQ(LoadTypeLib(self.c_str(), &library), TYPE_E_CANTLOADLIBRARY);
}

TEST_F(TypeLibTest, BrokenTextCannotBeLoaded)
{
    const std::string head = "RavloTypeLib 1\n";
    const std::string libid = std::string("libid ") + kLibid + "\n";
    // Each text has a single fault, so a failure names the rule that was not applied. For example,
    // 70000 is refused because a version part is a 16-bit number and ends at 65535.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"no magic line", libid + "name L\nversion 1.0\n"},
        {"no libid", head + "name L\nversion 1.0\n"},
        {"no version", head + libid + "name L\n"},
        {"no name", head + libid + "version 1.0\n"},
        {"bad libid", head + "libid {5B0C3D7A}\nname L\nversion 1.0\n"},
        {"version without minor", head + libid + "name L\nversion 1\n"},
        {"version too large", head + libid + "name L\nversion 70000.0\n"},
        {"unknown syskind", head + libid + "name L\nversion 1.0\nsyskind beos\n"},
        {"unknown keyword", head + libid + "name L\nversion 1.0\ncolour blue\n"},
    };
    for (const auto& c : cases) {
        ComPtr<ITypeLib> library;
        EXPECT_EQ(LoadTypeLib(WriteFile("broken.tlb", c.text).c_str(), &library), TYPE_E_CANTLOADLIBRARY) << c.name;
    }
}

TEST_F(TypeLibTest, AttributesComeFromTheFile)
{
    ComPtr<ITypeLib> library;
    // The minor part is read as the decimal number 10, not as a fraction, so 2.10 differs from
    // 2.1.
    ASSERT_EQ(LoadTypeLib(WriteLibrary("2.10").c_str(), &library), S_OK);
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, kLibidGuid);
    EXPECT_EQ(attr->wMajorVerNum, 2);
    EXPECT_EQ(attr->wMinorVerNum, 10);
    EXPECT_EQ(attr->lcid, 0u);
    // The file has no syskind line, so this is the default.
    EXPECT_EQ(attr->syskind, SYS_LINUX64);
    // The attributes belong to the library, so they go back to it rather than being freed by the
    // caller.
    library->ReleaseTLibAttr(attr);
    EXPECT_EQ(library->GetTypeInfoCount(), 2u);
    EXPECT_EQ(library->GetLibAttr(nullptr), E_INVALIDARG);
    ITypeInfo* info = nullptr;
    // Interfaces are counted by name only; no type information can be fetched for them, even for a
    // valid index.
    EXPECT_EQ(library->GetTypeInfo(0, &info), E_NOTIMPL);
}

TEST_F(TypeLibTest, RegisterWritesTheKeysAndUnregisterRemovesThem)
{
    const std::u16string path = WriteLibrary("1.0");
    ComPtr<ITypeLib> library;
    ASSERT_EQ(LoadTypeLib(path.c_str(), &library), S_OK);
    ASSERT_EQ(RegisterTypeLib(library, path.c_str(), u"/opt/help"), S_OK);

    // The version key holds the library name. Below it, the 0 is the lcid and linux64 the
    // platform, whose value is the path of the file.
    const std::string version = std::string("TypeLib\\") + kLibid + "\\1.0";
    EXPECT_EQ(DefaultValue(version), "ConverterLib");
    EXPECT_EQ(DefaultValue(version + "\\0\\linux64"), Utf16ToUtf8(path));
    EXPECT_EQ(DefaultValue(version + "\\FLAGS"), "0");
    EXPECT_EQ(DefaultValue(version + "\\HELPDIR"), "/opt/help");

    EXPECT_EQ(UnRegisterTypeLib(kLibidGuid, 1, 0, 0, SYS_LINUX64), S_OK);
    // Removing the only version takes the whole libid key with it, not just the version key.
    EXPECT_FALSE(KeyExists(std::string("TypeLib\\") + kLibid));
    EXPECT_EQ(UnRegisterTypeLib(kLibidGuid, 1, 0, 0, SYS_LINUX64), TYPE_E_REGISTRYACCESS) << "no longer registered";
}

TEST_F(TypeLibTest, UnregisterKeepsOtherVersions)
{
    const std::u16string one = WriteLibrary("1.0");
    // The text 1.a is the hex form used in the registry; in a file it is refused, since versions
    // there are decimal.
    const std::u16string two = WriteLibrary("1.a");
    ComPtr<ITypeLib> library;
    ASSERT_EQ(LoadTypeLibEx(one.c_str(), REGKIND_REGISTER, &library), S_OK);
    EXPECT_EQ(LoadTypeLibEx(two.c_str(), REGKIND_REGISTER, &library), TYPE_E_CANTLOADLIBRARY) << "decimal only";
    const std::u16string ten = WriteLibrary("1.10");
    ASSERT_EQ(LoadTypeLibEx(ten.c_str(), REGKIND_REGISTER, &library), S_OK);

    const std::string base = std::string("TypeLib\\") + kLibid;
    // Decimal 1.10 is stored as 1.a because 10 is a in hex. The file named 1.a was refused above,
    // so this key can only come from version 1.10.
    EXPECT_TRUE(KeyExists(base + "\\1.a")) << "version keys are hex";
    EXPECT_FALSE(KeyExists(base + "\\1.0\\HELPDIR")) << "no help folder given";
    EXPECT_EQ(UnRegisterTypeLib(kLibidGuid, 1, 0, 0, SYS_LINUX64), S_OK);
    EXPECT_FALSE(KeyExists(base + "\\1.0"));
    EXPECT_EQ(DefaultValue(base + "\\1.a\\0\\linux64"), Utf16ToUtf8(ten));
    // The call takes the minor version as the number 10, and with the last version gone the libid
    // key goes too.
    EXPECT_EQ(UnRegisterTypeLib(kLibidGuid, 1, 10, 0, SYS_LINUX64), S_OK);
    EXPECT_FALSE(KeyExists(base));
}

TEST_F(TypeLibTest, UnregisterOfAnotherPlatformLeavesTheLibrary)
{
    const std::u16string path = WriteLibrary("3.0");
    ComPtr<ITypeLib> library;
    ASSERT_EQ(LoadTypeLibEx(path.c_str(), REGKIND_REGISTER, &library), S_OK);
    // The library is registered for linux64 only, so asking for another platform removes nothing
    // and reports an error.
    EXPECT_EQ(UnRegisterTypeLib(kLibidGuid, 3, 0, 0, SYS_WIN32), TYPE_E_REGISTRYACCESS);
    EXPECT_TRUE(KeyExists(std::string("TypeLib\\") + kLibid + "\\3.0\\0\\linux64"));
    // Cleans up the shared registry for the other tests.
    EXPECT_EQ(UnRegisterTypeLib(kLibidGuid, 3, 0, 0, SYS_LINUX64), S_OK);
}

TEST_F(TypeLibTest, NullArguments)
{
    ComPtr<ITypeLib> library;
    EXPECT_EQ(LoadTypeLib(nullptr, &library), E_INVALIDARG);
    EXPECT_EQ(LoadTypeLib(u"x.tlb", nullptr), E_INVALIDARG);
    EXPECT_EQ(RegisterTypeLib(nullptr, u"x.tlb", nullptr), E_INVALIDARG);
    ASSERT_EQ(LoadTypeLib(WriteLibrary("1.0").c_str(), &library), S_OK);
    EXPECT_EQ(RegisterTypeLib(library, nullptr, nullptr), E_INVALIDARG);
}

} // namespace
