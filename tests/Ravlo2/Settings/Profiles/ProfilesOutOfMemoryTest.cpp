// Building and copying catalogue lists while one allocation fails: never a
// crash or a leak, and a list that reports success holds complete profiles.

#include "../../PropertySystem/FailingAllocation.h"

#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/Profiles/CRavloBEProfilesManager.h"
#include "Ravlo2/Settings/RegisterPersistableClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

namespace {

// The text from the first place where it differs from the expected one.
std::string Difference(const std::string& text, const std::string& expected)
{
    size_t at = 0;
    while (at < text.size() && at < expected.size() && text[at] == expected[at])
        ++at;
    return at == text.size() && at == expected.size() ? std::string() : text.substr(at > 200 ? at - 200 : 0, 400);
}

// Allocations to let through before the failing one: every one at first,
// then ever wider steps, so that the run stays short.
long NextAllowed(long allowed) { return allowed < 200 ? allowed + 1 : allowed + allowed / 16; }

struct ListCase {
    const char* what;
    LONG type;
    LONG kind;
};

class CatalogueOutOfMemory : public ::testing::TestWithParam<ListCase> {};

TEST_P(CatalogueOutOfMemory, BuildReportsTheFailureAndKeepsCompleteProfiles)
{
    RegisterPersistableClasses();
    CRavloBEProfilesManager reference(GetParam().type, GetParam().kind, nullptr);
    bool completed = false;
    for (long allowed = 0; !completed; allowed = NextAllowed(allowed)) {
        std::unique_ptr<CRavloBEProfilesManager> manager;
        HRESULT hr = E_FAIL;
        {
            FailingAllocation failure(allowed);
            try {
                manager = std::make_unique<CRavloBEProfilesManager>(GetParam().type, GetParam().kind, &hr);
            } catch (const std::bad_alloc&) {
                // The manager itself could not be allocated.
                ASSERT_FALSE(manager);
                continue;
            }
            completed = !failure.Fired();
        }
        if (completed) {
            ASSERT_EQ(hr, S_OK);
        } else {
            ASSERT_TRUE(hr == S_OK || hr == E_OUTOFMEMORY) << "allocation " << allowed << ": " << hr;
        }
        if (hr == S_OK) {
            ASSERT_EQ(manager->GetCount(), reference.GetCount()) << "allocation " << allowed;
        }
        for (ULONG i = 0; i < manager->GetCount(); ++i) {
            ASSERT_EQ(Difference(SaveToXmlString(manager->m_vProfiles.GetItem(i)),
                                 SaveToXmlString(reference.m_vProfiles.GetItem(i))),
                      "")
                << "allocation " << allowed << " item " << i;
        }
    }
}

// A codec whose copy fails is left out of its codec list, so only the
// number of profiles is certain under failure.
TEST_P(CatalogueOutOfMemory, AssignCopiesEveryProfileOrNone)
{
    RegisterPersistableClasses();
    CRavloBEProfilesManager source(GetParam().type, GetParam().kind, nullptr);
    const std::string text = SaveToXmlString(&source);
    bool completed = false;
    for (long allowed = 0; !completed; allowed = NextAllowed(allowed)) {
        CRavloBEProfilesManager target;
        {
            FailingAllocation failure(allowed);
            target.Assign(source);
            completed = !failure.Fired();
        }
        ASSERT_TRUE(target.GetCount() == 0 || target.GetCount() == source.GetCount()) << "allocation " << allowed;
        if (completed) {
            ASSERT_EQ(SaveToXmlString(&target), text);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, CatalogueOutOfMemory,
                         ::testing::Values(ListCase{"Avi", 1, 2}, ListCase{"ThreeGpp", 2, 1}, ListCase{"Mpeg2", 32, 1}),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.what; });

} // namespace
