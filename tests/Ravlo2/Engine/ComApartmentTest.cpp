/*
 * Checks how ComApartment enters and leaves COM apartments, with one parameter row per situation.
 * Each row optionally puts a new thread into an apartment, lets a scoped ComApartment make its
 * request, and afterwards probes the thread with a further CoInitializeEx to see what was left
 * behind.
 */
#include "Ravlo2/Engine/ComApartment.h"

#include "Platform/Com/ComApi.h"

#include <gtest/gtest.h>

#include <ostream>

#include <thread>

namespace {

// Stands for no apartment before the test and for no model after a failed entry. Zero would not
// do, because COINIT_MULTITHREADED is 0.
constexpr int kNone = -1;

struct ApartmentCase {
    const char* what;
    int threadModel;  // the apartment the thread is in before, or kNone
    int requested;
    bool entered;
    int model;
};

void PrintTo(const ApartmentCase& c, std::ostream* os)
{
    *os << c.what;
}

class ComApartmentTest : public testing::TestWithParam<ApartmentCase> {};

// Each case runs on a thread of its own, so no apartment is left over.
TEST_P(ComApartmentTest, EntersTheRequestedModelOrTheOtherOneAndLeavesWhatItEntered)
{
    const ApartmentCase& c = GetParam();
    std::thread([&c] {
        if (c.threadModel != kNone) {
            // A failed ASSERT only returns from the lambda, so the rest of this thread's checks
            // are skipped and the join still completes.
            ASSERT_EQ(CoInitializeEx(nullptr, static_cast<DWORD>(c.threadModel)), S_OK);
        }
        {
            // The inner scope ends the object's life before the probe, which must see the thread
            // after the apartment was left.
            ComApartment apartment(c.requested);
            EXPECT_EQ(apartment.IsEntered(), c.entered);
            EXPECT_EQ(apartment.GetModel(), c.model);
        }
        // Once left, the thread is back in the apartment it had before.
        const int otherThan = c.threadModel == COINIT_MULTITHREADED ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED;
        // A thread without an apartment accepts the model with S_OK. A multithreaded entry left
        // behind would give S_FALSE, and one uninitialise too many on an apartment thread would
        // give S_OK where RPC_E_CHANGED_MODE is expected.
        const HRESULT probe = CoInitializeEx(nullptr, static_cast<DWORD>(otherThan));
        EXPECT_EQ(probe, c.threadModel == kNone ? S_OK : RPC_E_CHANGED_MODE);
        // Just a successful CoInitializeEx needs a matching CoUninitialize; RPC_E_CHANGED_MODE
        // adds nothing to balance.
        if (SUCCEEDED(probe))
            CoUninitialize();
        if (c.threadModel != kNone)
            CoUninitialize();
    }).join();
}

// A plain request on a thread of the other model enters with the thread's own model. In the last
// row the extra flag makes the request differ from the plain value, and the entry is expected to
// fail with kNone as the model.
INSTANTIATE_TEST_SUITE_P(
    Models, ComApartmentTest,
    testing::Values(ApartmentCase{"ApartmentOnFreshThread", kNone, COINIT_APARTMENTTHREADED, true,
                                  COINIT_APARTMENTTHREADED},
                    ApartmentCase{"MultiOnFreshThread", kNone, COINIT_MULTITHREADED, true, COINIT_MULTITHREADED},
                    ApartmentCase{"ApartmentOnMultiThread", COINIT_MULTITHREADED, COINIT_APARTMENTTHREADED, true,
                                  COINIT_MULTITHREADED},
                    ApartmentCase{"MultiOnApartmentThread", COINIT_APARTMENTTHREADED, COINIT_MULTITHREADED, true,
                                  COINIT_APARTMENTTHREADED},
                    ApartmentCase{"SameModelAgain", COINIT_APARTMENTTHREADED, COINIT_APARTMENTTHREADED, true,
                                  COINIT_APARTMENTTHREADED},
                    ApartmentCase{"OtherRequestGetsNoSecondTry", COINIT_MULTITHREADED,
                                  COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE, false, kNone}),
    [](const testing::TestParamInfo<ApartmentCase>& info) { return std::string(info.param.what); });

}  // namespace
