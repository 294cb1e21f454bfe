/*
 * Checks that the object creation templates either hand the caller the single reference to a new
 * object or leave nothing behind. A global counter, raised by the constructor and lowered by the
 * destructor of a small test class, shows whether an object is still alive after each attempt.
 */
#include "Platform/Com/NewObject.h"
#include "Platform/Com/SingleInterfaceObject.h"

#include <gtest/gtest.h>

namespace {

int g_live = 0;

class CountedObject final : public SingleInterfaceObject<IPersist, IID_IPersist> {
public:
    CountedObject() { ++g_live; }

    STDMETHODIMP GetClassID(CLSID* pClassID) override
    {
        *pClassID = IID_IPersist;
        return S_OK;
    }

private:
    ~CountedObject() override { --g_live; }
};

// One creation attempt; name becomes the suffix of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct CreationCase {
    const char* name;
    bool aggregate;
    const IID* riid;
    HRESULT expected;
};

// Resets the counter before each case, so an object left behind by one case cannot fail the next.
class NewObjectTest : public ::testing::TestWithParam<CreationCase> {
protected:
    void SetUp() override { g_live = 0; }
};

// The caller holds the only reference on success; nothing is left behind otherwise.
TEST_P(NewObjectTest, CallerGetsTheOnlyReferenceOrNothingStays)
{
    const CreationCase& c = GetParam();
    // Never called: an aggregating caller is turned away before anything is made.
    int outerStandIn = 0;
    IUnknown* outer = c.aggregate ? reinterpret_cast<IUnknown*>(&outerStandIn) : nullptr;
    // Starts non-null, so the null check below proves that a failed call cleared it.
    void* object = &outerStandIn;
    EXPECT_EQ(CreateBuiltinObject<CountedObject>(outer, *c.riid, &object), c.expected);
    if (FAILED(c.expected)) {
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(g_live, 0);
        return;
    }
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(g_live, 1);
    // A result of 0 proves that no second reference was left over from creation, and the counter
    // then shows that the object was destroyed.
    EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u);
    EXPECT_EQ(g_live, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Creations, NewObjectTest,
    ::testing::Values(CreationCase{"its_interface", false, &IID_IPersist, S_OK},
                      CreationCase{"iunknown", false, &IID_IUnknown, S_OK},
                      CreationCase{"other_interface", false, &IID_IClassFactory, E_NOINTERFACE},
                      CreationCase{"aggregated", true, &IID_IUnknown, CLASS_E_NOAGGREGATION}),
    [](const ::testing::TestParamInfo<CreationCase>& info) { return info.param.name; });

TEST(NewObjectPointerTest, MissingOutPointerIsRefused)
{
    // This test does not use the fixture, so it resets the counter itself.
    g_live = 0;
    EXPECT_EQ(CreateBuiltinObject<CountedObject>(nullptr, IID_IPersist, nullptr), E_POINTER);
    EXPECT_EQ(QueryNewObject<CountedObject>(IID_IPersist, nullptr), E_POINTER);
    EXPECT_EQ(g_live, 0);
}

} // namespace
