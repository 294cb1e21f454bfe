/*
 * Creates objects from four threads at once, each making 50 passes with one object from the test
 * server module and one XML document, released at the end of the pass. Once the threads are done,
 * a single CoFreeUnusedLibraries must leave the server unmapped, so a module reference leaked in a
 * race would show up as a failure.
 */
#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/Com/GuidText.h"
#include "Platform/Win32/Registry.h"
#include "Platform/Xml/XmlDom.h"
#include "tests/Platform/Com/ComTestServer.h"
#include "tests/Platform/Com/TestRegistry.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ClassStoreThreads, ConcurrentCreationsShareOneModule)
{
    const std::string path = TestBinaryFolder() + "/" + kComTestServerFile;
    const std::string key = "CLSID\\" + GuidToString(CLSID_ComTestObject) + "\\InProcServer32";
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                              &h, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                             static_cast<DWORD>(path.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(h);

    // The workers only count failures, and the test thread makes one assertion after they end. The
    // counter is atomic because the threads share it.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&failures] {
            for (int i = 0; i < 50; ++i) {
                // Both pointers live for one pass, so the server's objects come and go while other
                // threads are creating theirs.
                ComPtr<IPersist> object;
                ComPtr<IXMLDOMDocument> document;
                // If the first creation fails, the second is skipped, so a pass adds at most one
                // failure: 200 in total for 4 * 50 passes.
                if (CoCreateInstance(CLSID_ComTestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IPersist,
                                     object.ReleaseAndGetVoidAddressOf()) != S_OK ||
                    CoCreateInstance(CLSID_DOMDocument40, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                     document.ReleaseAndGetVoidAddressOf()) != S_OK)
                    ++failures;
            }
        });
    }
    // Joining first ensures that the workers' pointers are released and the count is final before
    // either is checked.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);

    CoFreeUnusedLibraries();
    // Only looks for a mapped module and never loads one. A handle, if returned, carries its own
    // reference and has to be closed.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(handle, nullptr) << "every object is gone, so the module went";
    if (handle)
        dlclose(handle);
}

} // namespace
