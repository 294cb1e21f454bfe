/*
 * Exercises a list of name/value text pairs through its calls and the HRESULT that each one
 * returns. Every test builds its own lists, so no state passes between them and they can run in
 * any order. The plain tests cover null arguments, lookup, replacement and copying, while the
 * parameterized suite moves text lengths around the limits of the caller's buffers.
 */
#include "Ravlo2/Settings/CRavloMediaComment.h"

#include "Platform/Win32/HResult.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TEST(MediaComment, NullArgumentsArePointerErrors)
{
    CRavloMediaComment list;
    char name[CRavloMediaComment::kItemNameBufferChars];
    char value[CRavloMediaComment::kValueBufferChars];
    EXPECT_EQ(list.SetItem(nullptr, "v"), E_POINTER);
    EXPECT_EQ(list.SetItem("n", nullptr), E_POINTER);
    EXPECT_EQ(list.GetValue(nullptr, value), E_POINTER);
    EXPECT_EQ(list.GetValue("n", nullptr), E_POINTER);
    EXPECT_EQ(list.GetCount(nullptr), E_POINTER);
    EXPECT_EQ(list.GetItem(0, nullptr, value), E_POINTER);
    EXPECT_EQ(list.GetItem(0, name, nullptr), E_POINTER);
    // Starting from 7 makes the later 0 prove that GetCount wrote to the variable.
    ULONG count = 7;
    EXPECT_EQ(list.GetCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
}

TEST(MediaComment, LookupResultsDistinguishEmptyListFromMissingName)
{
    CRavloMediaComment list;
    char value[CRavloMediaComment::kValueBufferChars];
    // The same missing name gives E_FAIL while the list is empty and E_INVALIDARG once it holds
    // some other item, so a caller can tell the two cases apart.
    EXPECT_EQ(list.GetValue("title", value), E_FAIL);
    ASSERT_EQ(list.SetItem("artist", "A"), S_OK);
    EXPECT_EQ(list.GetValue("title", value), E_INVALIDARG);
    EXPECT_EQ(list.GetValue("artist", value), S_OK);
    EXPECT_STREQ(value, "A");
}

TEST(MediaComment, NamesCompareExactlyAndEqualNameReplacesValue)
{
    CRavloMediaComment list;
    ASSERT_EQ(list.SetItem("title", "one"), S_OK);
    ASSERT_EQ(list.SetItem("Title", "two"), S_OK);
    // The second "title" overwrites "one" where it stands and keeps index 0, while "Title" differs
    // in case and counts as a name of its own. Three calls therefore leave two items.
    ASSERT_EQ(list.SetItem("title", "three"), S_OK);

    ULONG count = 0;
    ASSERT_EQ(list.GetCount(&count), S_OK);
    EXPECT_EQ(count, 2u);
    char name[CRavloMediaComment::kItemNameBufferChars];
    char value[CRavloMediaComment::kItemValueBufferChars];
    ASSERT_EQ(list.GetItem(0, name, value), S_OK);
    EXPECT_STREQ(name, "title");
    EXPECT_STREQ(value, "three");
    ASSERT_EQ(list.GetItem(1, name, value), S_OK);
    EXPECT_STREQ(name, "Title");
    EXPECT_STREQ(value, "two");
    EXPECT_EQ(list.GetItem(2, name, value), E_FAIL);
}

// Lengths passed in, then the lengths expected back. GetItem and GetValue cut a value at different
// points, 159 and 259 characters, so each has its own column.
struct TruncationCase {
    size_t nameLength;
    size_t valueLength;
    size_t itemNameKept;
    size_t itemValueKept;
    size_t lookupValueKept;
};

void PrintTo(const TruncationCase& c, std::ostream* os)
{
    *os << c.nameLength << "/" << c.valueLength;
}

class MediaCommentTruncation : public ::testing::TestWithParam<TruncationCase> {};

TEST_P(MediaCommentTruncation, CopiesAreCutToTheBuffersAndTerminated)
{
    const TruncationCase& c = GetParam();
    const std::string longName(c.nameLength, 'n');
    const std::string longValue(c.valueLength, 'v');
    CRavloMediaComment list;
    ASSERT_EQ(list.SetItem(longName.c_str(), longValue.c_str()), S_OK);

    // One guard byte past each buffer shows that nothing writes beyond it.
    char name[CRavloMediaComment::kItemNameBufferChars + 1];
    char value[CRavloMediaComment::kItemValueBufferChars + 1];
    name[CRavloMediaComment::kItemNameBufferChars] = '#';
    value[CRavloMediaComment::kItemValueBufferChars] = '#';
    ASSERT_EQ(list.GetItem(0, name, value), S_OK);
    EXPECT_EQ(std::string(name), longName.substr(0, c.itemNameKept));
    EXPECT_EQ(std::string(value), longValue.substr(0, c.itemValueKept));
    EXPECT_EQ(name[CRavloMediaComment::kItemNameBufferChars], '#');
    EXPECT_EQ(value[CRavloMediaComment::kItemValueBufferChars], '#');

    char lookup[CRavloMediaComment::kValueBufferChars + 1];
    lookup[CRavloMediaComment::kValueBufferChars] = '#';
    // The lookup uses the full name, so a 25-character name must still be found although GetItem
    // hands back only 19 characters of it.
    ASSERT_EQ(list.GetValue(longName.c_str(), lookup), S_OK);
    EXPECT_EQ(std::string(lookup), longValue.substr(0, c.lookupValueKept));
    EXPECT_EQ(lookup[CRavloMediaComment::kValueBufferChars], '#');
}

// The rows sit on both sides of each limit: 19/159 just fits, 20/160 loses one character of each
// in GetItem but none in GetValue, and 260 loses one in GetValue. A name of length 0 is accepted
// too.
INSTANTIATE_TEST_SUITE_P(Lengths, MediaCommentTruncation,
    ::testing::Values(TruncationCase{25, 300, 19, 159, 259},
        TruncationCase{19, 159, 19, 159, 159},
        TruncationCase{20, 160, 19, 159, 160},
        TruncationCase{0, 259, 0, 159, 259},
        TruncationCase{3, 260, 3, 159, 259}));

TEST(MediaComment, CopyItemsFromReplacesEverythingAndClearEmpties)
{
    CRavloMediaComment source;
    ASSERT_EQ(source.SetItem("title", "T"), S_OK);
    ASSERT_EQ(source.SetItem("comment", "C"), S_OK);
    CRavloMediaComment target;
    ASSERT_EQ(target.SetItem("artist", "old"), S_OK);

    // Emptying the source afterwards shows that the target holds items of its own, and copying the
    // target onto itself must not lose them.
    target.CopyItemsFrom(source);
    ASSERT_EQ(source.Clear(), S_OK);
    target.CopyItemsFrom(target);

    ULONG count = 0;
    ASSERT_EQ(target.GetCount(&count), S_OK);
    EXPECT_EQ(count, 2u);
    char value[CRavloMediaComment::kValueBufferChars];
    // E_INVALIDARG, not E_FAIL: the list has items, but the old one is gone.
    EXPECT_EQ(target.GetValue("artist", value), E_INVALIDARG);
    ASSERT_EQ(target.GetValue("comment", value), S_OK);
    EXPECT_STREQ(value, "C");

    ASSERT_EQ(target.Clear(), S_OK);
    EXPECT_EQ(target.GetValue("title", value), E_FAIL);
}

} // namespace
