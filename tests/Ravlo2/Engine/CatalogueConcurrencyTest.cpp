#include "EngineTestSupport.h"

#include "Ravlo2/Engine/CRavloFiltersManager.h"

#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Platform/Com/ComPtr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Handles come and go on several threads at once, as the host's threads and
// the worker do; every creation must succeed and the module must go at the end.
TEST(FilterCatalogueConcurrencyTest, HandlesOnSeveralThreadsShareTheCatalogue)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 25;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index) {
        threads.emplace_back([&failures] {
            for (int round = 0; round < kRounds; ++round) {
                CRavloFiltersManager catalogue;
                ComPtr<IBaseFilter> renderer;
                if (catalogue.CreateFilter(&renderer, CLSID_VxTestRenderer) != S_OK || !renderer)
                    ++failures;
                const WCHAR* name = catalogue.GetFilterName(CLSID_VxTestRenderer);
                if (!name || std::u16string(name) != u"VX Test Renderer")
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(enginetest::IsModuleLoaded(enginetest::HostFolder() + "VxTRnd.ax"));
}

}  // namespace
