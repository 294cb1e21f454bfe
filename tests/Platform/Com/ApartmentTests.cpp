/*
 * Checks the apartment rules of COM initialization: the first successful CoInitializeEx on a
 * thread fixes its model, repeats with that model add to a count, and CoUninitialize takes one
 * off. Lists of steps are replayed by one parameterized test, while two plain tests cover separate
 * threads and the reserved pointer. The bodies run on threads of their own because the state under
 * test belongs to the thread and would otherwise leak from one case into the next.
 */
#include "Platform/Com/ComApi.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <thread>
#include <vector>

namespace {

constexpr DWORD STA = COINIT_APARTMENTTHREADED;
constexpr DWORD MTA = COINIT_MULTITHREADED;
// A step: enter with a model and expect a result, or leave once.
struct Step {
    bool leave;
    // Goes to CoInitializeEx as it is, so it may carry other COINIT flags beside the model. A
    // leave ignores it.
    DWORD model;
    HRESULT expected;
};
constexpr Step Enter(DWORD model, HRESULT expected) { return {false, model, expected}; }
constexpr Step Leave() { return {true, 0, S_OK}; }

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// raw bytes of the scenario.
void PrintTo(const Scenario& value, std::ostream* os)
{
    *os << value.name;
}

// Each scenario runs on a fresh thread, which starts outside any apartment.
void RunOnFreshThread(const std::function<void()>& body)
{
    // Waits for the thread to end, so a body may capture the caller's locals by reference.
    std::thread(body).join();
}

class ApartmentTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(ApartmentTest, AnswersFollowModelAndCount)
{
    RunOnFreshThread([&] {
        int index = 0;
        for (const Step& step : GetParam().steps) {
            if (step.leave)
                CoUninitialize();
            else
                EXPECT_EQ(CoInitializeEx(nullptr, step.model), step.expected) << "step " << index;
            ++index;
        }
    });
}

// In CountMustReachZero two enters and one leave give 2 - 1 = 1, so the thread is still STA and
// the MTA request is refused.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ApartmentTest,
    ::testing::Values(
        Scenario{"FirstThenRepeat", {Enter(MTA, S_OK), Enter(MTA, S_FALSE), Enter(MTA, S_FALSE)}},
        Scenario{"OtherModelRefused", {Enter(STA, S_OK), Enter(MTA, RPC_E_CHANGED_MODE), Enter(STA, S_FALSE)}},
        // The refused call does not count: two leaves end the apartment.
        Scenario{"RefusalDoesNotCount",
                 {Enter(MTA, S_OK), Enter(STA, RPC_E_CHANGED_MODE), Enter(MTA, S_FALSE), Leave(), Leave(),
                  Enter(STA, S_OK)}},
        Scenario{"CountMustReachZero", {Enter(STA, S_OK), Enter(STA, S_FALSE), Leave(), Enter(MTA, RPC_E_CHANGED_MODE)}},
        Scenario{"LeaveWithoutEnterIsHarmless", {Leave(), Leave(), Enter(MTA, S_OK), Leave(), Leave(), Enter(STA, S_OK)}},
        Scenario{"FlagsBesideTheModel",
                 {Enter(STA | COINIT_DISABLE_OLE1DDE, S_OK), Enter(MTA | COINIT_SPEED_OVER_MEMORY, RPC_E_CHANGED_MODE)}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST(ApartmentThreads, EachThreadHasItsOwnModel)
{
    RunOnFreshThread([] {
        ASSERT_EQ(CoInitializeEx(nullptr, STA), S_OK);
        // The inner thread starts and ends while the outer one is still in its STA, so S_OK here
        // means the model is not shared across the process.
        RunOnFreshThread([] { EXPECT_EQ(CoInitializeEx(nullptr, MTA), S_OK); });
        EXPECT_EQ(CoInitializeEx(nullptr, STA), S_FALSE);
    });
}

TEST(ApartmentArguments, ReservedPointerIsRefused)
{
    RunOnFreshThread([] {
        int reserved = 0;
        // Neither refused call may count. If this one did, the CoInitialize(nullptr) below would
        // meet a changed model; if the next one did, it would return S_FALSE.
        EXPECT_EQ(CoInitializeEx(&reserved, MTA), E_INVALIDARG);
        EXPECT_EQ(CoInitialize(&reserved), E_INVALIDARG);
        // CoInitialize is the single-threaded model.
        EXPECT_EQ(CoInitialize(nullptr), S_OK);
        EXPECT_EQ(CoInitializeEx(nullptr, MTA), RPC_E_CHANGED_MODE);
    });
}

} // namespace
