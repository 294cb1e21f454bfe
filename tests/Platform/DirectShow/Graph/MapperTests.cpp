// The mapper: modules of the host folder found with no set-up, served to
// CoCreateInstance, and the order intelligent connect sees.

#include "GraphTestModule.h"
#include "GraphTestFilters.h"

#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Mapper/FilterMapper.h"

#include <gtest/gtest.h>

namespace graphtest {
namespace {

// FindFilter is the first call on the mapper here and nothing is registered by hand, so the hit
// has to come from a scan of the folder. The CoCreateInstance half then checks that the class id
// found this way can also be turned into an object.
TEST(FilterMapperTest, FindsTheModuleInTheHostFolderAndCreatesItsClass)
{
    const std::optional<RegisteredFilter> found = FilterMapper::Instance().FindFilter(CLSID_ModuleFilter);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(u"Graph Test Module Filter", found->name);
    EXPECT_EQ(ModuleFilterMerit, found->merit);
    EXPECT_TRUE(found->AcceptsInput(MEDIATYPE_ModuleOnly, SUBTYPE_ModuleOnly));
    // Both halves of the type must fit: the right subtype under another major type is refused.
    EXPECT_FALSE(found->AcceptsInput(MEDIATYPE_Frames, SUBTYPE_ModuleOnly));
    EXPECT_NE(std::string::npos, found->modulePath.find(ModuleFileName));

    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ModuleFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     filter.ReleaseAndGetVoidAddressOf()));
    CLSID clsid = CLSID_NULL;
    filter->GetClassID(&clsid);
    EXPECT_EQ(CLSID_ModuleFilter, clsid);
    // The last reference must go before CoUninitialize. Left to the end of the scope, the pointer
    // would release the object after COM had been shut down.
    filter.Reset();
    CoUninitialize();
}

TEST(FilterMapperTest, OrdersCandidatesByMeritThenClass)
{
    // The four ids differ in their last byte only. highB (3) is registered before highA (2), so
    // the expected order cannot come from the order of registration.
    const CLSID low = {0x7A1C0E13, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    const CLSID highB = {0x7A1C0E13, 0, 0, {0, 0, 0, 0, 0, 0, 0, 3}};
    const CLSID highA = {0x7A1C0E13, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
    const CLSID unused = {0x7A1C0E13, 0, 0, {0, 0, 0, 0, 0, 0, 0, 4}};
    // A major type of its own keeps filters for ordinary media types out of the result, which
    // would upset the count of three.
    const GUID only = {0x7A1C0E13, 1, 1, {0, 0, 0, 0, 0, 0, 0, 9}};
    FilterMapper& mapper = FilterMapper::Instance();
    mapper.RegisterFilter({low, u"low", MERIT_UNLIKELY, {{only, GUID_NULL}}, nullptr, {}});
    mapper.RegisterFilter({highB, u"highB", MERIT_NORMAL, {{only, GUID_NULL}}, nullptr, {}});
    mapper.RegisterFilter({highA, u"highA", MERIT_NORMAL, {{only, GUID_NULL}}, nullptr, {}});
    mapper.RegisterFilter({unused, u"unused", MERIT_DO_NOT_USE, {{only, GUID_NULL}}, nullptr, {}});

    // The limit is exclusive: the entry whose merit equals MERIT_DO_NOT_USE is left out. The
    // GUID_NULL subtype of the entries acts as a wildcard, so they accept SUBTYPE_Plain.
    const std::vector<RegisteredFilter> order = mapper.FiltersAccepting({{only, SUBTYPE_Plain}}, MERIT_DO_NOT_USE);
    ASSERT_EQ(3u, order.size());
    EXPECT_EQ(highA, order[0].clsid);
    EXPECT_EQ(highB, order[1].clsid);
    EXPECT_EQ(low, order[2].clsid);
    // The mapper is one shared instance, so entries left behind would show up in later tests.
    for (const CLSID& c : {low, highB, highA, unused})
        mapper.UnregisterFilter(c);
}

TEST(FilterMapperTest, BytePatternsHonourOffsetAndMask)
{
    struct Case {
        BytePattern pattern;
        std::vector<BYTE> head;
        bool matches;
    };
    // Each pattern is offset, bytes, mask, and an empty mask compares whole bytes. With mask 0xF0,
    // 0x47 becomes 0x40 and matches; with 0xFF it stays 0x47 and does not. Three bytes at offset 2
    // need a head of five, so a head of four fails, and a pattern with no bytes matches nothing.
    const Case cases[] = {
        {{0, {'R', 'I', 'F', 'F'}, {}}, {'R', 'I', 'F', 'F', 0}, true},
        {{2, {'F', 'F'}, {}}, {'R', 'I', 'F', 'F'}, true},
        {{2, {'F', 'F', 'X'}, {}}, {'R', 'I', 'F', 'F'}, false},
        {{0, {0x40}, {0xF0}}, {0x47}, true},
        {{0, {0x40}, {0xFF}}, {0x47}, false},
        {{0, {}, {}}, {0x47}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.matches, c.pattern.Matches(c.head));
}

} // namespace
} // namespace graphtest
