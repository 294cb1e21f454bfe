// The module's counts and an object's reference count are changed from
// several threads at once, as hosts of a "Both" server may do.

#include "MediaConverter/CMCClassFactory.h"
#include "Platform/Com/ComPtr.h"
#include "tests/MediaConverter/KitTestFixture.h"
#include "tests/MediaConverter/KitTestObjects.h"

#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 4;
// Four threads of 200 rounds make 800 rounds in all, each with its own factory, object and lock
// pair.
constexpr int kRounds = 200;

using ThreadedCountTest = KitTest;

TEST_F(ThreadedCountTest, FactoriesObjectsAndLocksFromSeveralThreads)
{
    const MediaConverterClass classes[] = {
        {"test object", "Test.object", "Test.object.1", CLSID_TestEventSource, GUID_NULL,
         CreateMCObject<TestEventSource>}};
    ComPtr<IUnknown> shared;
    {
        // The factory is dropped at the end of this block, so the shared object goes into the
        // threaded part without it.
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(CMCClassFactory::GetClassObject(classes, CLSID_TestEventSource, IID_IClassFactory,
                                                  factory.ReleaseAndGetVoidAddressOf()),
                  S_OK);
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, shared.ReleaseAndGetVoidAddressOf()), S_OK);
    }

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                IClassFactory* factory = nullptr;
                if (FAILED(CMCClassFactory::GetClassObject(classes, CLSID_TestEventSource, IID_IClassFactory,
                                                           reinterpret_cast<void**>(&factory))))
                    return;
                factory->LockServer(TRUE);
                IPersist* persist = nullptr;
                if (SUCCEEDED(factory->CreateInstance(nullptr, IID_IPersist, reinterpret_cast<void**>(&persist))))
                    persist->Release();
                factory->LockServer(FALSE);
                factory->Release();
                // The test's own reference keeps this count at 1 or more, so none of these
                // releases can destroy the object the other threads are using.
                shared->AddRef();
                shared->Release();
            }
        });
    }
    // Joining comes before the checks, and before classes and shared go out of scope, because the
    // threads use both by reference.
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(TestEventSource::alive, 1);
    // AddRef gives 2 only if the threads' paired calls cancelled out and left the single reference
    // held by shared.
    EXPECT_EQ(shared->AddRef(), 2u);
    EXPECT_EQ(shared->Release(), 1u);
    // The last object must go before the module is asked whether it can unload.
    shared.Reset();
    EXPECT_EQ(MCModule::CanUnloadNow(), S_OK);
}

} // namespace
