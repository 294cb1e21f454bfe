/*
 * Checks the registry calls against a registry kept in an ordinary file, whose path the fixture
 * passes through RAVLO_REGISTRY_FILE. Each test gets a fixture object with a temporary folder,
 * makes its keys through Create and reads values back through Query. Where one process is not
 * enough, StartHelper runs Win32RegistryHelper, which inherits the environment and so works on the
 * same file. Later tests kill a writer or damage the file, then look at what the calls answer. The
 * last test does without the fixture, because it checks where the file goes when nothing names it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Win32/Registry.h"
#include "Win32TestSupport.h"

// POSIX leaves this declaration to the program. Handing it to posix_spawn lets a child see the
// registry path that the fixture set.
extern char** environ;

namespace {

// The calls return a signed LONG, while the error names are used as DWORD values. The casts here
// and in Result keep EXPECT_EQ from comparing signed with unsigned.
constexpr LONG Success = static_cast<LONG>(ERROR_SUCCESS);

LONG Result(DWORD error)
{
    return static_cast<LONG>(error);
}

// Binary mode keeps the bytes exact for the comparisons with written content. A file that cannot
// be opened gives an empty string, because the iterator is then at its end from the start.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Builds the environment for one test. Its static members touch no fixture state; they reach the
// test's file only through the environment or a handle.
class RegistryTest : public ::testing::Test {
protected:
    RegistryTest() : file_(folder_ / "config/ravlo2/registry"), environment_("RAVLO_REGISTRY_FILE", file_.c_str()) {}

    // Opens the key if it exists and makes it otherwise; disposition tells which. The caller
    // closes the handle. The check is EXPECT because a fatal gtest assertion needs a function
    // returning void, so after a failure the test goes on with whatever handle it got.
    HKEY Create(HKEY parent, const char* subKey, DWORD* disposition = nullptr)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(parent, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                  disposition),
                  Success)
            << subKey;
        return key;
    }

    // Stores the four bytes as they lie in memory, which is why the tests compare with
    // little-endian lists: 17 comes back as 17, 0, 0, 0.
    static void SetNumber(HKEY key, const char* name, DWORD value)
    {
        EXPECT_EQ(RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)),
                  Success);
    }

    // Asks twice: the first call has no buffer and only learns the size, the second fills a vector
    // of that size. A null or empty name means the key's default value.
    static std::vector<BYTE> Query(HKEY key, const char* name, DWORD* type = nullptr)
    {
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExA(key, name, nullptr, type, nullptr, &size), Success) << (name ? name : "");
        std::vector<BYTE> data(size);
        // For an empty value the vector has no elements and data() may be null; the call must
        // still succeed with a size of 0.
        EXPECT_EQ(RegQueryValueExA(key, name, nullptr, type, data.data(), &size), Success);
        return data;
    }

    // Runs the helper program to its end; its exit status.
    static int RunHelper(const std::vector<std::string>& arguments)
    {
        // The result -1 covers a helper that did not start or was ended by a signal, so it cannot
        // be mistaken for the helper's own statuses 0, 1 and 2.
        const pid_t child = StartHelper(arguments);
        int status = 0;
        if (child <= 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    // Returns at once with the child's process id, or -1 if it could not be started. The caller
    // has to wait for the child. The arguments are taken by value because argv needs writable
    // character pointers.
    static pid_t StartHelper(std::vector<std::string> arguments)
    {
        // The program path goes in before any pointer is collected, since an insertion moves the
        // strings and would leave earlier pointers dangling.
        arguments.insert(arguments.begin(), ExecutableFolder() + "/Win32RegistryHelper");
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        // The argument array has to end with a null pointer.
        argv.push_back(nullptr);
        pid_t child = 0;
        return posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? child : -1;
    }

    // The order of these members matters: file_ is built from folder_, and environment_ from
    // file_. Destruction runs backwards, so the environment override ends before the path and the
    // folder go.
    TemporaryFolder folder_;
    const std::string file_;
    const ScopedEnvironment environment_;
};

// Writes names and data full of characters that a text file could confuse with its own syntax,
// then reads them through a copy. In the key name, %41 would turn into A if percent escapes were
// decoded in text that had been stored raw.
TEST_F(RegistryTest, AnyNameAndAnyBytesSurviveTheFile)
{
    DWORD disposition = 0;
    const HKEY key = Create(HKEY_CURRENT_USER, "Software\\Ravlo Test\\Odd %41 key=", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);

    // All 256 byte values, among them zero, line ends and bytes above 127, so a value that is
    // altered on the way shows up.
    std::vector<BYTE> everyByte(256);
    for (std::size_t i = 0; i < everyByte.size(); ++i)
        everyByte[i] = static_cast<BYTE>(i);
    // The length 31 takes in the zero byte and the four characters after it, but not the literal's
    // closing terminator. REG_SZ data must therefore come back by its stated size, neither cut at
    // the zero nor given an extra one.
    const std::string text("Line one\nline two %20 = \\ \0 end", 31);
    const char* oddName = "we=ird\\name %\n\t";
    EXPECT_EQ(RegSetValueExA(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                             static_cast<DWORD>(text.size())),
              Success);
    EXPECT_EQ(RegSetValueExA(key, oddName, 0, REG_BINARY, everyByte.data(), 256), Success);
    // A null name sets the default value, which is read back below under the name "". The size 8
    // is seven letters and the terminator.
    EXPECT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("default"), 8), Success);
    EXPECT_EQ(RegSetValueExA(key, "Empty", 0, REG_BINARY, nullptr, 0), Success);
    SetNumber(key, "Disable Logo", 1);
    EXPECT_EQ(RegCloseKey(key), Success);

    // A copy of the file under another name is read afresh.
    std::filesystem::copy_file(file_, folder_ / "copy");
    const ScopedEnvironment copy("RAVLO_REGISTRY_FILE", (folder_ / "copy").c_str());
    HKEY reopened = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Ravlo Test\\Odd %41 key=", 0, KEY_READ, &reopened), Success);
    DWORD type = 0;
    const std::vector<BYTE> readText = Query(reopened, "Text", &type);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::string(readText.begin(), readText.end()), text);
    EXPECT_EQ(Query(reopened, oddName, &type), everyByte);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(Query(reopened, ""), std::vector<BYTE>({'d', 'e', 'f', 'a', 'u', 'l', 't', 0}));
    EXPECT_TRUE(Query(reopened, "Empty").empty());
    EXPECT_EQ(Query(reopened, "Disable Logo", &type), std::vector<BYTE>({1, 0, 0, 0}));
    EXPECT_EQ(type, REG_DWORD);
    RegCloseKey(reopened);
}

// A query may ask for the type, the size, the data or nothing but whether the value exists.
TEST_F(RegistryTest, QueryAnswersSizesAndMissingValuesAsWindows)
{
    const HKEY key = Create(HKEY_CURRENT_USER, "Software\\DivXNetworks\\DivX4Windows");
    SetNumber(key, "Deinterlacing", 5);

    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Deinterlacing", nullptr, &type, nullptr, &size), Success);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    // Two bytes cannot hold a REG_DWORD, so the call fails and replaces the size 2 with the 4 it
    // needs.
    BYTE small[2];
    size = sizeof(small);
    EXPECT_EQ(RegQueryValueExA(key, "Deinterlacing", nullptr, &type, small, &size), Result(ERROR_MORE_DATA));
    EXPECT_EQ(size, 4u);
    // With every output null the result alone says that the value exists.
    EXPECT_EQ(RegQueryValueExA(key, "Deinterlacing", nullptr, nullptr, nullptr, nullptr), Success);
    EXPECT_EQ(RegQueryValueExA(key, "Extended Overlay Mode", nullptr, &type, nullptr, &size),
              Result(ERROR_FILE_NOT_FOUND));
    // The key was made without a default value, so asking for it by a null name finds nothing.
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size), Result(ERROR_FILE_NOT_FOUND));

    // Starts as a non-null value, so that the null seen afterwards must have been written by the
    // failing call.
    HKEY missing = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Missing", 0, KEY_READ, &missing),
              Result(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(missing, nullptr);
    RegCloseKey(key);
}

// The first spelling of a key or value is the one kept; later spellings find the same entry.
TEST_F(RegistryTest, NamesIgnoreCaseAndKeepIt)
{
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\MixedCase"));
    DWORD disposition = 0;
    const HKEY key = Create(HKEY_CURRENT_USER, "SOFTWARE\\mixedcase", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    SetNumber(key, "Disable Logo", 1);
    // Replaces the data 1 with 2 under the existing entry. The enumeration below shows one value,
    // still spelled as in the first write.
    SetNumber(key, "DISABLE LOGO", 2);
    EXPECT_EQ(Query(key, "disable logo"), std::vector<BYTE>({2, 0, 0, 0}));

    char name[64];
    DWORD length = sizeof(name);
    EXPECT_EQ(RegEnumValueA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), Success);
    EXPECT_STREQ(name, "Disable Logo");
    EXPECT_EQ(RegEnumValueA(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), Result(ERROR_NO_MORE_ITEMS));

    HKEY software = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software", 0, KEY_READ, &software), Success);
    // Each enumeration overwrites the length with that of the name found, so it is set to the
    // buffer size again before another name is read.
    length = sizeof(name);
    EXPECT_EQ(RegEnumKeyExA(software, 0, name, &length, nullptr, nullptr, nullptr, nullptr), Success);
    EXPECT_STREQ(name, "MixedCase");
    // On return the length leaves out the terminator: MixedCase has 9 letters, though the buffer
    // needs 10 characters.
    EXPECT_EQ(length, 9u);
    RegCloseKey(software);
    RegCloseKey(key);
}

// Subkeys come back sorted by name whatever order they were made in, unlike values. Both
// enumerations must tell the end of the list from a buffer that is too small.
TEST_F(RegistryTest, EnumerationOrderAndBufferLimits)
{
    const HKEY parent = Create(HKEY_CLASSES_ROOT, "CLSID\\{032513A3-83EE-4420-AEBC-D47580902FDE}");
    // Made out of alphabetical order on purpose, so that creation order cannot pass for sorted
    // order.
    for (const char* name : {"VersionIndependentProgID", "InProcServer32", "ProgID"})
        RegCloseKey(Create(parent, name));
    const char* expectedKeys[] = {"InProcServer32", "ProgID", "VersionIndependentProgID"};
    char name[256];
    for (DWORD i = 0; i < 3; ++i) {
        DWORD length = sizeof(name);
        FILETIME written{};
        EXPECT_EQ(RegEnumKeyExA(parent, i, name, &length, nullptr, nullptr, nullptr, &written), Success);
        EXPECT_STREQ(name, expectedKeys[i]);
        // FILETIME counts steps of 100 nanoseconds from 1601, and its high half grows by one about
        // every 7 minutes. Any present-day time therefore has a high half other than zero.
        EXPECT_NE(written.dwHighDateTime, 0u);
    }
    // Index 3 is one past the last of the three subkeys.
    DWORD length = sizeof(name);
    EXPECT_EQ(RegEnumKeyExA(parent, 3, name, &length, nullptr, nullptr, nullptr, nullptr), Result(ERROR_NO_MORE_ITEMS));
    length = 6;  // "ProgID" needs 7 with its terminator
    EXPECT_EQ(RegEnumKeyExA(parent, 1, name, &length, nullptr, nullptr, nullptr, nullptr), Result(ERROR_MORE_DATA));

    // Values come back in the order they were made.
    for (const char* value : {"Zeta", "Alpha", "Mid"})
        SetNumber(parent, value, 1);
    const char* expectedValues[] = {"Zeta", "Alpha", "Mid"};
    for (DWORD i = 0; i < 3; ++i) {
        length = sizeof(name);
        DWORD type = 0;
        DWORD data = 0;
        DWORD size = sizeof(data);
        EXPECT_EQ(RegEnumValueA(parent, i, name, &length, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size),
                  Success);
        EXPECT_STREQ(name, expectedValues[i]);
        EXPECT_EQ(type, REG_DWORD);
        EXPECT_EQ(data, 1u);
    }
    // Here the name fits but the data does not: two bytes are offered for four, and the size comes
    // back as 4.
    BYTE small[2];
    DWORD size = sizeof(small);
    length = sizeof(name);
    EXPECT_EQ(RegEnumValueA(parent, 0, name, &length, nullptr, nullptr, small, &size), Result(ERROR_MORE_DATA));
    EXPECT_EQ(size, 4u);
    // Zeta has four letters and needs 5 characters with its terminator, so now it is the name that
    // does not fit.
    length = 4;
    EXPECT_EQ(RegEnumValueA(parent, 0, name, &length, nullptr, nullptr, nullptr, nullptr), Result(ERROR_MORE_DATA));

    // The hives are apart.
    HKEY other = nullptr;
    // CLSID was made under HKEY_CLASSES_ROOT, and the same path under HKEY_CURRENT_USER must not
    // find it.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "CLSID", 0, KEY_READ, &other), Result(ERROR_FILE_NOT_FOUND));
    RegCloseKey(parent);
}

// A key can be deleted only once it has no subkeys, so a tree has to be taken down from its
// leaves.
TEST_F(RegistryTest, DeleteRefusesKeysWithSubkeys)
{
    const HKEY root = Create(HKEY_CLASSES_ROOT, "CLSID\\{X}");
    // One call makes both levels, InProcServer32 and Deep below it. Only the handle of Deep is
    // returned and closed.
    RegCloseKey(Create(root, "InProcServer32\\Deep"));
    SetNumber(root, "Value", 1);

    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "CLSID\\{X}"), Result(ERROR_ACCESS_DENIED));
    EXPECT_EQ(RegDeleteKeyA(root, "InProcServer32"), Result(ERROR_ACCESS_DENIED));
    EXPECT_EQ(RegDeleteKeyA(root, "Missing"), Result(ERROR_FILE_NOT_FOUND));

    // The recursive delete of the COM server: first subkey, again and again.
    char name[256];
    DWORD length = sizeof(name);
    HKEY inproc = nullptr;
    ASSERT_EQ(RegOpenKeyExA(root, "InProcServer32", 0, KEY_ALL_ACCESS, &inproc), Success);
    // Index 0 is asked for each time because a deletion moves the remaining subkeys down; a rising
    // index would skip some.
    ASSERT_EQ(RegEnumKeyExA(inproc, 0, name, &length, nullptr, nullptr, nullptr, nullptr), Success);
    EXPECT_EQ(RegDeleteKeyA(inproc, name), Success);
    length = sizeof(name);
    EXPECT_EQ(RegEnumKeyExA(inproc, 0, name, &length, nullptr, nullptr, nullptr, nullptr), Result(ERROR_NO_MORE_ITEMS));
    // Succeeds now that Deep is gone, even though inproc is still an open handle to this very key.
    EXPECT_EQ(RegDeleteKeyA(root, "InProcServer32"), Success);

    // A handle of a deleted key stays open but reaches nothing.
    DWORD value = 1;
    EXPECT_EQ(RegSetValueExA(inproc, "x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4), Result(ERROR_KEY_DELETED));
    EXPECT_EQ(RegQueryValueExA(inproc, "x", nullptr, nullptr, nullptr, nullptr), Result(ERROR_KEY_DELETED));
    // Closing must still work on such a handle, so that callers can release it in the usual way.
    EXPECT_EQ(RegCloseKey(inproc), Success);

    EXPECT_EQ(RegDeleteValueA(root, "Value"), Success);
    // A second delete of the same value reports it missing instead of succeeding quietly.
    EXPECT_EQ(RegDeleteValueA(root, "Value"), Result(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(RegCloseKey(root), Success);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "CLSID\\{X}"), Success);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, ""), Result(ERROR_ACCESS_DENIED));  // a hive
}

// Rights are fixed when a handle is opened. Three handles to one key show that each call looks at
// its own handle's rights.
TEST_F(RegistryTest, AccessRightsOfTheHandleAreChecked)
{
    // RegOpenKeyExA does not create keys, so this one has to exist before the opens below.
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Rights"));
    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Rights", 0, KEY_READ, &readOnly), Success);
    DWORD value = 1;
    EXPECT_EQ(RegSetValueExA(readOnly, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4),
              Result(ERROR_ACCESS_DENIED));
    // No value v exists yet. Getting ERROR_ACCESS_DENIED and not ERROR_FILE_NOT_FOUND shows that
    // the rights are checked before the value is looked up.
    EXPECT_EQ(RegDeleteValueA(readOnly, "v"), Result(ERROR_ACCESS_DENIED));
    RegCloseKey(readOnly);

    HKEY readWrite = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Rights", 0, KEY_READ | KEY_WRITE, &readWrite), Success);
    EXPECT_EQ(RegSetValueExA(readWrite, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4), Success);
    RegCloseKey(readWrite);

    HKEY writeOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Rights", 0, KEY_SET_VALUE, &writeOnly), Success);
    // By now v has been written through readWrite, so the refusal can come only from the missing
    // right to query.
    EXPECT_EQ(RegQueryValueExA(writeOnly, "v", nullptr, nullptr, nullptr, nullptr), Result(ERROR_ACCESS_DENIED));
    RegCloseKey(writeOnly);
}

// Covers bad arguments for each kind of call, with a few valid calls at the end of the table for
// contrast.
TEST_F(RegistryTest, NullPointersAndBadHandlesGiveWindowsErrors)
{
    const HKEY key = Create(HKEY_CURRENT_USER, "Software\\Nulls");
    const HKEY bogus = reinterpret_cast<HKEY>(0x7777);
    HKEY result = nullptr;
    char name[8];
    DWORD length = sizeof(name);
    BYTE data[4];
    DWORD reserved = 0;
    // The calls run in the order of the rows while the array is being built, and the loop below
    // only compares the stored results. Rows share key and result, so a new row must not close key
    // or depend on an earlier row failing. The name of 256 letters is one longer than the 255 that
    // a key name may have.
    const struct {
        LONG result;
        DWORD expected;
    } cases[] = {
        {RegCreateKeyExA(key, "a", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER},
        {RegCreateKeyExA(key, nullptr, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &result, nullptr),
         ERROR_INVALID_PARAMETER},
        {RegCreateKeyA(key, "a", nullptr), ERROR_INVALID_PARAMETER},
        {RegOpenKeyExA(key, "a", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER},
        {RegOpenKeyExA(nullptr, "a", 0, KEY_READ, &result), ERROR_INVALID_HANDLE},
        {RegOpenKeyExA(bogus, "a", 0, KEY_READ, &result), ERROR_INVALID_HANDLE},
        {RegOpenKeyExA(HKEY_CURRENT_USER, "\\Software", 0, KEY_READ, &result), ERROR_BAD_PATHNAME},
        {RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\\\Nulls", 0, KEY_READ, &result), ERROR_BAD_PATHNAME},
        {RegCreateKeyExA(key, std::string(256, 'k').c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &result,
                         nullptr),
         ERROR_INVALID_PARAMETER},
        {RegSetValueExA(key, "v", 0, REG_DWORD, nullptr, 4), ERROR_NOACCESS},
        {RegSetValueExA(bogus, "v", 0, REG_DWORD, data, 4), ERROR_INVALID_HANDLE},
        {RegQueryValueExA(key, "v", nullptr, nullptr, data, nullptr), ERROR_INVALID_PARAMETER},
        {RegQueryValueExA(key, "v", &reserved, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER},
        {RegEnumKeyExA(key, 0, nullptr, &length, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER},
        {RegEnumKeyExA(key, 0, name, nullptr, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER},
        {RegEnumValueA(key, 0, nullptr, &length, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER},
        {RegEnumValueA(bogus, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE},
        {RegDeleteKeyA(key, nullptr), ERROR_INVALID_PARAMETER},
        {RegDeleteValueA(bogus, "v"), ERROR_INVALID_HANDLE},
        {RegCloseKey(nullptr), ERROR_INVALID_HANDLE},
        {RegCloseKey(bogus), ERROR_INVALID_HANDLE},
        {RegFlushKey(bogus), ERROR_INVALID_HANDLE},
        {RegFlushKey(key), ERROR_SUCCESS},
        {RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS},
    };
    // The index is printed on failure, since the rows carry no text that would tell them apart.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].result, Result(cases[i].expected)) << i;
    EXPECT_EQ(RegCloseKey(key), Success);
    // The first close ended the handle, so the same value is now as invalid as a made-up one.
    EXPECT_EQ(RegCloseKey(key), Result(ERROR_INVALID_HANDLE));
}

// The parent's key stays open throughout, while helpers read and write the same file.
TEST_F(RegistryTest, ValuesSurviveANewProcessAndComeBack)
{
    const HKEY key = Create(HKEY_CURRENT_USER, "Software\\Shared");
    SetNumber(key, "FromParent", 17);
    EXPECT_EQ(RunHelper({"expect", "Software\\Shared", "FromParent", "17"}), 0);
    // The counter-check: the helper answers 1 for a wrong number, so the 0 above really came from
    // a comparison.
    EXPECT_EQ(RunHelper({"expect", "Software\\Shared", "FromParent", "18"}), 1);

    // A change made by another process reaches a handle already open here.
    EXPECT_EQ(RunHelper({"set", "Software\\Shared", "FromChild", "99"}), 0);
    EXPECT_EQ(Query(key, "FromChild"), std::vector<BYTE>({99, 0, 0, 0}));
    // The child's write must also have kept what was in the file before it.
    EXPECT_EQ(Query(key, "FromParent"), std::vector<BYTE>({17, 0, 0, 0}));
    RegCloseKey(key);
}

// Three processes add values to one key under different prefixes. If one of them wrote back a
// stale copy of the key, values of the others would vanish and the total would fall short.
TEST_F(RegistryTest, ProcessesWritingAtOnceLoseNoValue)
{
    constexpr int Count = 40;
    const pid_t first = StartHelper({"fill", "Software\\Busy", "first", std::to_string(Count)});
    const pid_t second = StartHelper({"fill", "Software\\Busy", "second", std::to_string(Count)});
    // Whichever process comes first makes the key; the others open it.
    const HKEY key = Create(HKEY_CURRENT_USER, "Software\\Busy");
    for (int i = 0; i < Count; ++i)
        SetNumber(key, ("parent" + std::to_string(i)).c_str(), static_cast<DWORD>(i));
    // Both helpers must have ended before the count, as their values might otherwise still be
    // arriving.
    for (const pid_t child : {first, second}) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Serves both as the index to ask for and as the number found so far.
    DWORD values = 0;
    char name[64];
    DWORD length = sizeof(name);
    while (RegEnumValueA(key, values, name, &length, nullptr, nullptr, nullptr, nullptr) == Success) {
        ++values;
        length = sizeof(name);
    }
    // Each of the three writers adds 40 values, 120 together.
    EXPECT_EQ(values, 3u * Count);
    RegCloseKey(key);
}

// SIGKILL cannot be caught, so the writer has no chance to finish or tidy up. Whatever moment it
// hits, readers must find one complete state of the file.
TEST_F(RegistryTest, KilledWriterLeavesAWholeFile)
{
    for (int round = 0; round < 5; ++round) {
        const pid_t writer = StartHelper({"write-loop", "Software\\Killed"});
        ASSERT_GT(writer, 0);
        // Waits until at least one large payload is in the file, so that the kill hits a rewrite.
        // In later rounds the file left by the round before already meets this.
        while (!std::filesystem::exists(file_) || std::filesystem::file_size(file_) < 256 * 1024)
            usleep(1000);
        // The delays are 5, 12, 19, 26 and 33 milliseconds, to catch the writer at different
        // points of its loop.
        usleep(static_cast<useconds_t>(5000 + round * 7000));
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        // Fails if the helper ended by itself, for instance after a failed write, because then
        // nothing was interrupted.
        ASSERT_TRUE(WIFSIGNALED(status));

        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Killed", 0, KEY_READ, &key), Success) << round;
        const std::vector<BYTE> payload = Query(key, "Payload");
        ASSERT_EQ(payload.size(), 256u * 1024);
        // The helper fills each payload with a single byte value. Two different bytes in one
        // payload would mean that two writes were mixed.
        EXPECT_TRUE(std::all_of(payload.begin(), payload.end(), [&](BYTE b) { return b == payload.front(); }));
        RegCloseKey(key);
    }
    // The next write clears what the killed writers left half done.
    const HKEY key = Create(HKEY_CURRENT_USER, "Software\\Killed");
    SetNumber(key, "After", 1);
    RegCloseKey(key);
    // Half-written files are known by registry.new- in their names and would lie beside the
    // registry file itself.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(file_).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find("registry.new-"), std::string::npos) << entry.path();
}

// Opening, creating, setting and deleting must all refuse a damaged file and leave its bytes
// alone, so that whatever it still holds is not lost.
TEST_F(RegistryTest, BrokenFileIsReportedAndNeverReplaced)
{
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Whole"));
    // A valid file written by the calls themselves; three of the broken versions are made from it,
    // and it is put back at the end.
    const std::string whole = ReadFile(file_);
    const std::string broken[] = {
        "this is not a registry\n",
        whole.substr(0, whole.rfind("end ")),      // cut before its end line
        whole.substr(0, whole.size() / 2),         // cut in the middle
        std::string(whole).replace(0, 1, "R"),     // wrong header
    };
    for (const std::string& content : broken) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the next call reads the file.
        std::ofstream(file_, std::ios::binary | std::ios::trunc) << content;
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Whole", 0, KEY_READ, &key), Result(ERROR_BADDB));
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  Result(ERROR_BADDB));
        DWORD value = 1;
        // A hive handle can be used without opening it, so this write reaches the damaged file
        // although no key could be opened.
        EXPECT_EQ(RegSetValueExA(HKEY_CURRENT_USER, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4),
                  Result(ERROR_BADDB));
        EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Whole"), Result(ERROR_BADDB));
        EXPECT_EQ(ReadFile(file_), content);
    }
    // Once the file is whole again, it serves again.
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << whole;
    HKEY key = nullptr;
    // The same process succeeds again, so the earlier failures must not have been remembered.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Whole", 0, KEY_READ, &key), Success);
    RegCloseKey(key);
}

// With no file named, the registry belongs at ravlo2/registry below XDG_CONFIG_HOME. Both
// variables are overridden here, so the user's own registry is not touched.
TEST(RegistryLocationTest, DefaultFileIsInTheUsersConfigFolder)
{
    TemporaryFolder folder;
    const ScopedEnvironment override("RAVLO_REGISTRY_FILE", nullptr);
    const ScopedEnvironment config("XDG_CONFIG_HOME", folder.Path().c_str());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Located", &key), Success);
    EXPECT_EQ(RegCloseKey(key), Success);
    // The key's path can be searched for because it stands in the file as plain text, backslash
    // included.
    EXPECT_NE(ReadFile(folder / "ravlo2/registry").find("Software\\Located"), std::string::npos);
}

}  // namespace
