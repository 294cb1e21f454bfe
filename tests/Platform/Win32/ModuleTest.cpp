/*
 * Loads a real test module through the Windows module calls and checks handles, reference counts,
 * exported functions, file names and error codes. The module's DllMain reports back to
 * Win32TestModuleObserver in this executable, which logs each call in dllMainCalls and answers
 * with dllMainAnswer. The fixture resets both before each test, so a test can count calls from
 * zero and can make a load fail by changing the answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Win32/LastError.h"
#include "Platform/Win32/Module.h"
#include "Win32TestSupport.h"

namespace {

// Globals, because the observer is a plain C function that gets no pointer to the fixture. Entries
// stand in the order of the calls.
std::vector<std::pair<HINSTANCE, DWORD>> dllMainCalls;
BOOL dllMainAnswer = TRUE;

}  // namespace

// Called by the test module's DllMain.
extern "C" __attribute__((visibility("default"))) BOOL Win32TestModuleObserver(HINSTANCE instance, DWORD reason)
{
    dllMainCalls.emplace_back(instance, reason);
    // dllMainAnswer counts for the attach only; a detach is always answered with TRUE.
    return reason == DLL_PROCESS_ATTACH ? dllMainAnswer : TRUE;
}

namespace {

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dllMainCalls.clear();
        dllMainAnswer = TRUE;
        // Tests compare this string exactly with what GetModuleFileNameA returns, so it has to be
        // spelled as the file is on disk.
        modulePath_ = ExecutableFolder() + "/Win32TestModule.dll";
    }

    std::string modulePath_;
};

TEST_F(ModuleTest, DllMainSeesFirstLoadAndLastFree)
{
    const HMODULE first = LoadLibraryA(modulePath_.c_str());
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(dllMainCalls.size(), 1u);
    EXPECT_EQ(dllMainCalls[0], std::make_pair(static_cast<HINSTANCE>(first), DLL_PROCESS_ATTACH));

    // A second load gives the same handle and only raises the count, so DllMain is not called
    // again.
    const HMODULE second = LoadLibraryA(modulePath_.c_str());
    EXPECT_EQ(second, first);
    EXPECT_EQ(dllMainCalls.size(), 1u);

    const auto answer = reinterpret_cast<int (*)()>(GetProcAddress(first, "Win32TestModuleAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);

    // Each load needs its own free. The first of the two lowers the count with no call to DllMain;
    // the second reaches zero and brings the detach.
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(dllMainCalls.size(), 1u);
    EXPECT_TRUE(FreeLibrary(first));
    ASSERT_EQ(dllMainCalls.size(), 2u);
    EXPECT_EQ(dllMainCalls[1], std::make_pair(static_cast<HINSTANCE>(first), DLL_PROCESS_DETACH));

    // The handle is dead once the count has reached zero, so a third free is refused instead of
    // lowering the count further.
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(ModuleTest, DesignPathWithBackslashesLoads)
{
    std::string path = modulePath_;
    std::replace(path.begin(), path.end(), '/', '\\');
    const HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, ModuleFileNameMatchesWithoutCase)
{
    const HMODULE module = LoadLibraryA((ExecutableFolder() + "/WIN32TESTMODULE.DLL").c_str());
    ASSERT_NE(module, nullptr);
    char name[4096];
    // The name reported is the one on disk, not the upper-case spelling asked for. The length
    // leaves out the terminator.
    EXPECT_EQ(GetModuleFileNameA(module, name, sizeof(name)), modulePath_.size());
    EXPECT_EQ(name, modulePath_);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, RefusingDllMainFailsTheLoad)
{
    dllMainAnswer = FALSE;
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(modulePath_.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
    // A refused attach is followed at once by a detach, so DllMain runs twice although the caller
    // never gets a handle.
    ASSERT_EQ(dllMainCalls.size(), 2u);
    EXPECT_EQ(dllMainCalls[0].second, DLL_PROCESS_ATTACH);
    EXPECT_EQ(dllMainCalls[1].second, DLL_PROCESS_DETACH);

    dllMainAnswer = TRUE;
    // The failed load must leave nothing behind, or this one could not start afresh and succeed.
    const HMODULE module = LoadLibraryA(modulePath_.c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, ModulesThatCannotLoadGiveNullAndAnError)
{
    TemporaryFolder folder;
    {
        // The inner scope closes the stream, so the text is on disk before the load reads the
        // file.
        std::ofstream fake(folder / "NotAModule.ax");
        fake << "not an ELF file";
    }
    // A missing file gives the same error with a folder, as a bare name or as an empty name. A
    // file that exists but is no module has an error of its own.
    const struct {
        std::string name;
        DWORD error;
    } cases[] = {
        {ExecutableFolder() + "/NoSuchModule.ax", ERROR_MOD_NOT_FOUND},
        {"NoSuchModule.ax", ERROR_MOD_NOT_FOUND},
        {"", ERROR_MOD_NOT_FOUND},
        {folder / "NotAModule.ax", ERROR_BAD_EXE_FORMAT},
    };
    for (const auto& entry : cases) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryA(entry.name.c_str()), nullptr) << entry.name;
        EXPECT_EQ(GetLastError(), entry.error) << entry.name;
    }
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // None of these attempts may get as far as running DllMain.
    EXPECT_TRUE(dllMainCalls.empty());
}

TEST_F(ModuleTest, GetProcAddressFindsOnlyTheModulesOwnExports)
{
    const HMODULE module = LoadLibraryA(modulePath_.c_str());
    ASSERT_NE(module, nullptr);
    // A symbol search by handle on Linux also looks through the libraries a module depends on, so
    // GetLastError would be found unless such hits are turned down. The value 1 is an ordinal in
    // pointer form and must not be read as a string.
    const struct {
        LPCSTR name;
        DWORD error;
    } missing[] = {
        {"NoSuchExport", ERROR_PROC_NOT_FOUND},
        {"GetLastError", ERROR_PROC_NOT_FOUND},  // exported by the platform it links
        {reinterpret_cast<LPCSTR>(1), ERROR_PROC_NOT_FOUND},  // an ordinal
        {nullptr, ERROR_INVALID_PARAMETER},
    };
    for (const auto& entry : missing) {
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(module, entry.name), nullptr);
        EXPECT_EQ(GetLastError(), entry.error);
    }
    EXPECT_NE(GetProcAddress(module, "DllMain"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));

    // The handle is stale here, so it has to be checked against the loaded modules before use. The
    // same goes for 0x4321 below, which no load ever returned.
    EXPECT_EQ(GetProcAddress(module, "Win32TestModuleAnswer"), nullptr);  // unloaded
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetProcAddress(nullptr, "Win32TestModuleAnswer"), nullptr);
    EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(0x4321), "x"), nullptr);
}

TEST_F(ModuleTest, FileNamesOfExecutableAndModule)
{
    // /proc/self/exe is a symbolic link; canonical gives the path of the real file.
    const std::string executable = std::filesystem::canonical("/proc/self/exe").string();
    EXPECT_EQ(ExecutablePath(), executable);
    // Ties the test to the name of the test program: a renamed target fails here.
    EXPECT_EQ(std::filesystem::path(executable).filename(), "PlatformWin32Tests");

    char name[4096];
    // Null stands for the running executable itself.
    const HMODULE self = GetModuleHandleA(nullptr);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(GetModuleFileNameA(self, name, sizeof(name)), executable.size());
    EXPECT_EQ(name, executable);

    const HMODULE module = LoadLibraryA(modulePath_.c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetModuleFileNameA(module, name, sizeof(name)), modulePath_.size());
    EXPECT_EQ(name, modulePath_);

    // The module finds its own handle from an address inside it.
    const auto findSelf = reinterpret_cast<HMODULE (*)()>(GetProcAddress(module, "Win32TestModuleSelf"));
    ASSERT_NE(findSelf, nullptr);
    EXPECT_EQ(findSelf(), module);
    EXPECT_TRUE(FreeLibrary(module));

    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(module, name, sizeof(name)), 0u);  // unloaded
    // The error for a stale handle differs by call: ERROR_MOD_NOT_FOUND here, but
    // ERROR_INVALID_HANDLE from GetProcAddress and FreeLibrary.
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x4321), name, sizeof(name)), 0u);
    EXPECT_EQ(GetModuleFileNameA(nullptr, nullptr, 10), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(ModuleTest, TooSmallBufferTruncatesAsWindowsDoes)
{
    const std::string executable = ExecutablePath();
    const DWORD length = static_cast<DWORD>(executable.size());
    // A cut result returns the buffer size: size 5 holds 4 characters and a terminator and returns
    // 5. Sizes length + 1 and length therefore both return length, and only the last error tells
    // the whole path from the cut one.
    const struct {
        DWORD size;
        DWORD result;
        std::string text;
        DWORD error;
    } cases[] = {
        {length + 1, length, executable, ERROR_SUCCESS},
        {length, length, executable.substr(0, length - 1), ERROR_INSUFFICIENT_BUFFER},
        {5, 5, executable.substr(0, 4), ERROR_INSUFFICIENT_BUFFER},
        {1, 1, "", ERROR_INSUFFICIENT_BUFFER},
    };
    for (const auto& entry : cases) {
        // One element more than the call is told about, to show a write past the end.
        std::vector<char> buffer(entry.size + 1, '#');
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), entry.size), entry.result) << entry.size;
        EXPECT_EQ(std::string(buffer.data()), entry.text) << entry.size;
        EXPECT_EQ(buffer[entry.size], '#') << "wrote past the buffer";
        EXPECT_EQ(GetLastError(), entry.error);
    }
    // With size 0 there is no room even for a terminator, so nothing may be written.
    char untouched = '#';
    EXPECT_EQ(GetModuleFileNameA(nullptr, &untouched, 0), 0u);
    EXPECT_EQ(untouched, '#');
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace
