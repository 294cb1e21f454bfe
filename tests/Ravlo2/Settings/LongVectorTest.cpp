/*
 * Checks a list of LONG values that keeps two indexes into itself, the user's choice and the
 * default, where -1 means unset. SetValues fills the list and both indexes in one call, the
 * setters move an index, and GetValue turns them back into a value. Despite its name,
 * lDeafultValue holds an index and not a value. The closing tests compare lists through their
 * saved XML text.
 */
#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/CDSCRavloBECmLongVector.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(LongVector, NewListIsEmptyVisibleAndChangeable)
{
    CDSCRavloBECmLongVector list;
    EXPECT_EQ(list.GetPropertyKind(), PSKIND_LONG_LIST);
    EXPECT_EQ(list.IsVisible(), S_OK);
    EXPECT_EQ(list.IsChangeable(), S_OK);
    EXPECT_EQ(list.lDeafultValue, -1);
    EXPECT_EQ(list.lUserChoice, -1);
    // On an empty list this is E_FAIL; a list that has values but lacks the wanted one answers
    // E_INVALIDARG instead.
    EXPECT_EQ(list.SelectValue(5), E_FAIL);
    HRESULT fallback = S_OK;
    // With no entry to fall back on, GetValue returns the marker and reports E_INVALIDARG. The
    // result pointer is optional, as the null call below shows.
    EXPECT_EQ(list.GetValue(&fallback), kLongVectorNoValue);
    EXPECT_EQ(fallback, E_INVALIDARG);
    EXPECT_EQ(list.GetValue(nullptr), kLongVectorNoValue);
}

TEST(LongVector, SetValuesChoosesTheDefaultAndMakesItTheDefaultIndex)
{
    CDSCRavloBECmLongVector list;
    // The first argument is the value to choose and the rest form the list; the closing 0x80000001
    // ends it and is not stored. 44100 sits at index 1, so both indexes become 1.
    EXPECT_EQ(list.SetValues(44100, 8000, 44100, 48000, 0x80000001), S_OK);
    EXPECT_EQ(list.vlValues, (std::vector<LONG>{8000, 44100, 48000}));
    EXPECT_EQ(list.lUserChoice, 1);
    EXPECT_EQ(list.lDeafultValue, 1);

    // 96000 is not in the list. The values are stored all the same, but both indexes drop to -1.
    EXPECT_EQ(list.SetValues(96000, 8000, 44100, 0x80000001), E_INVALIDARG);
    EXPECT_EQ(list.vlValues, (std::vector<LONG>{8000, 44100}));
    EXPECT_EQ(list.lUserChoice, -1);
    EXPECT_EQ(list.lDeafultValue, -1);

    // Values after the end marker are not taken; the first value always is.
    EXPECT_EQ(list.SetValues(7, 7, kLongVectorNoValue, 9), S_OK);
    EXPECT_EQ(list.vlValues, (std::vector<LONG>{7}));
    EXPECT_EQ(list.SetValues(kLongVectorNoValue, kLongVectorNoValue), S_OK);
    EXPECT_EQ(list.vlValues, (std::vector<LONG>{kLongVectorNoValue}));
}

TEST(LongVector, SetValuesTakesAtMostTheMaximumCount)
{
    std::vector<LONG> many(1200);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<LONG>(i);
    CDSCRavloBECmLongVector list;
    // SetValues takes its values as separate arguments, so the index sequence expands the vector
    // into 1200 of them.
    const auto fill = [&list, &many](auto... indexes) { return list.SetValues(1100, many[indexes]...); };
    const HRESULT hr = [&]<size_t... I>(std::index_sequence<I...>) { return fill(I...); }(
        std::make_index_sequence<1200>());
    EXPECT_EQ(list.vlValues.size(), CDSCRavloBECmLongVector::kMaxValues);
    // Each value equals its index, so a last value of 999 means 1000 were kept. The wanted 1100
    // lies in the part cut off, which is why the call reports E_INVALIDARG.
    EXPECT_EQ(list.vlValues.back(), 999);
    EXPECT_EQ(hr, E_INVALIDARG);
}

// The fallback code tells where the value came from: S_OK for the user's choice, S_FALSE when the
// default or the first entry had to step in.
struct GetValueCase {
    const char* name;
    LONG choice;
    LONG defaultIndex;
    LONG expected;
    HRESULT fallback;
};

void PrintTo(const GetValueCase& c, std::ostream* os) { *os << c.name; }

class LongVectorGetValue : public ::testing::TestWithParam<GetValueCase> {};

TEST_P(LongVectorGetValue, ChoiceThenDefaultThenFirstValue)
{
    const GetValueCase& c = GetParam();
    CDSCRavloBECmLongVector list;
    list.vlValues = {10, 20, 30};
    list.lUserChoice = c.choice;
    list.lDeafultValue = c.defaultIndex;
    HRESULT fallback = E_FAIL;
    EXPECT_EQ(list.GetValue(&fallback), c.expected);
    EXPECT_EQ(fallback, c.fallback);
}

// The list is {10, 20, 30}. An index past the end counts like an unset one: default 5 in the last
// case is passed over, and the first entry, 10, is returned.
INSTANTIATE_TEST_SUITE_P(Cases, LongVectorGetValue,
    ::testing::Values(GetValueCase{"Chosen", 2, 0, 30, S_OK},
        GetValueCase{"ChoiceUnsetDefaultSet", -1, 1, 20, S_FALSE},
        GetValueCase{"ChoicePastEnd", 3, 0, 10, S_FALSE},
        GetValueCase{"BothUnset", -1, -1, 10, S_FALSE},
        GetValueCase{"ChoiceUnsetDefaultPastEnd", -1, 5, 10, S_FALSE}),
    [](const ::testing::TestParamInfo<GetValueCase>& info) { return std::string(info.param.name); });

TEST(LongVector, IndexSettersCompareSignedAndRefuseThePastEnd)
{
    CDSCRavloBECmLongVector list;
    list.vlValues = {1, 2, 3};
    EXPECT_EQ(list.SetChoice(-1), S_OK);
    EXPECT_EQ(list.lUserChoice, -1);
    EXPECT_EQ(list.SetChoice(2), S_OK);
    EXPECT_EQ(list.SetChoice(3), E_FAIL);
    EXPECT_EQ(list.lUserChoice, 2);
    // Negative numbers pass the range check and are stored as given. An unsigned comparison would
    // turn -5 into a huge index and refuse it.
    EXPECT_EQ(list.SetDefaultIndex(-5), S_OK);
    EXPECT_EQ(list.lDeafultValue, -5);
    EXPECT_EQ(list.SetDefaultIndex(3), E_FAIL);
    EXPECT_EQ(list.lDeafultValue, -5);

    EXPECT_EQ(list.SelectValue(4), E_INVALIDARG);
    EXPECT_EQ(list.lUserChoice, 2);
    // With 5 at indexes 0 and 2, the first match wins.
    list.vlValues = {5, 6, 5};
    EXPECT_EQ(list.SelectValue(5), S_OK);
    EXPECT_EQ(list.lUserChoice, 0);
}

TEST(LongVector, GetValueAtGivesTheFailureNumberOutsideTheList)
{
    CDSCRavloBECmLongVector list;
    list.vlValues = {11, 22};
    EXPECT_EQ(list.GetValueAt(1), 22);
    // This number is E_FAIL returned in place of a value, so callers should check the index
    // beforehand.
    EXPECT_EQ(list.GetValueAt(2), static_cast<LONG>(0x80004005));
    EXPECT_EQ(list.GetValueAt(-1), static_cast<LONG>(0x80004005));
}

TEST(LongVector, ClearChoiceAndAssignment)
{
    CDSCRavloBECmLongVector source;
    source.SetInfo("Rates", 7, "All rates", 8);
    source.SetVisible(false);
    ASSERT_EQ(source.SetValues(2, 1, 2, 3, kLongVectorNoValue), S_OK);
    ASSERT_EQ(source.SetChoice(2), S_OK);

    CDSCRavloBECmLongVector copy;
    // Assignment leaves this flag alone, and the flag is not saved either, so the texts still
    // match.
    copy.m_bEnabled = false;
    copy = source;
    EXPECT_EQ(SaveToXmlString(&copy), SaveToXmlString(&source));
    EXPECT_FALSE(copy.m_bEnabled);

    // Empties the values as well, not just the two indexes.
    source.ClearChoice();
    EXPECT_TRUE(source.vlValues.empty());
    EXPECT_EQ(source.lUserChoice, -1);
    EXPECT_EQ(source.lDeafultValue, -1);
}

TEST(LongVector, DocumentFormOfTheValues)
{
    CDSCRavloBECmLongVector list;
    ASSERT_EQ(list.SetValues(-3, 100, -3, kLongVectorNoValue), S_OK);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(SaveToXmlString(&list).c_str()));
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "CDSCRavloBECmLongVector");
    // Values keep their list order, and each is followed by a semicolon, including the last.
    EXPECT_STREQ(root.attribute("vlValues").value(), "100;-3;");
    EXPECT_STREQ(root.attribute("lUserChoice").value(), "1");
    EXPECT_STREQ(root.attribute("lDeafultValue").value(), "1");
    std::string names;
    for (const pugi::xml_attribute& attribute : root.attributes())
        names += std::string(attribute.name()) + " ";
    // The full string fixes the set and order of the saved attributes, so a newly saved member has
    // to be added here.
    EXPECT_EQ(names, "dwDescrSID dwNameSID hrChangeable hrVisible lDeafultValue lUserChoice sDescr sName vlValues ");
}

} // namespace
