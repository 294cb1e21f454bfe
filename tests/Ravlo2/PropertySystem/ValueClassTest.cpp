#include "TestClasses.h"

#include "Ravlo2/PropertySystem/CVXBPSPicture.h"
#include "Ravlo2/PropertySystem/PROP_ENUM_ENTRY.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"

#include "TestNames.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the notifications a value object sends to its owner.
class CountingSink : public CPSCommonPropertyDependenciesOnChange {
public:
    HRESULT OnChange(CPSDOM* changed, LONG reserved) override
    {
        last = changed;
        ++count;
        return reserved;
    }
    CPSDOM* last = nullptr;
    int count = 0;
};

struct NumericCase {
    const char* name;
    double minimum;
    double maximum;
    double initial;
    double newValue;
    HRESULT result;
    double stored;
    int notifications;
};

void PrintTo(const NumericCase& c, std::ostream* os)
{
    PrintSafeName(c.name, os);
}

class NumericSetter : public ::testing::TestWithParam<NumericCase> {};

template <class Tag>
void CheckNumericSetter(const NumericCase& c)
{
    using Value = typename CPSTemplProp<Tag>::Value;
    CPSTemplProp<Tag> property;
    property.Init(static_cast<Value>(c.initial), 0, static_cast<Value>(c.minimum), static_cast<Value>(c.maximum), 1);
    CountingSink sink;
    property.m_pSink = &sink;
    EXPECT_EQ(property.SetValue(static_cast<Value>(c.newValue)), c.result) << CPSTemplProp<Tag>::kClassName;
    EXPECT_EQ(property.GetValue(), static_cast<Value>(c.stored));
    EXPECT_EQ(sink.count, c.notifications);
    if (c.notifications) {
        EXPECT_EQ(sink.last, static_cast<CPSDOM*>(&property));
    }
}

TEST_P(NumericSetter, StoresChecksAndNotifiesOnEveryAcceptedCall)
{
    CheckNumericSetter<int>(GetParam());
    CheckNumericSetter<PSLong>(GetParam());
    CheckNumericSetter<double>(GetParam());
    CheckNumericSetter<LONGLONG>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, NumericSetter,
                         ::testing::Values(NumericCase{"NoRange", 0, 0, 0, 5, S_FALSE, 5, 1},
                                           NumericCase{"NoRangeNegative", 3, 3, 0, -7, S_FALSE, -7, 1},
                                           NumericCase{"BelowMinimum", 10, 100, 50, 5, E_INVALIDARG, 50, 0},
                                           NumericCase{"AboveMaximum", 10, 100, 50, 101, E_INVALIDARG, 50, 0},
                                           NumericCase{"AtMaximum", 10, 100, 50, 100, S_OK, 100, 1},
                                           NumericCase{"AtMinimum", 10, 100, 50, 10, S_OK, 10, 1},
                                           NumericCase{"Unchanged", 10, 100, 50, 50, S_OK, 50, 1}),
                         [](const ::testing::TestParamInfo<NumericCase>& info) { return info.param.name; });

TEST(NumericSetter, DoubleRangeComparesAsFloatingPoint)
{
    CPSTemplProp<double> rate;
    rate.Init(25, 25, 0.1, 120, 0.1);
    EXPECT_EQ(rate.SetValue(0.05), E_INVALIDARG);
    EXPECT_EQ(rate.SetValue(0.1), S_OK);
    EXPECT_EQ(rate.SetValue(119.99), S_OK);
    EXPECT_DOUBLE_EQ(rate.GetValue(), 119.99);
}

TEST(NumericSetter, Int64InitialiserSetsAZeroBasedRange)
{
    CPSTemplProp<LONGLONG> size;
    size.Init(5000000000LL);
    EXPECT_EQ(size.minValue, 0);
    EXPECT_EQ(size.maxValue, 5000000000LL);
    EXPECT_EQ(size.step, 1);
    EXPECT_EQ(size.SetValue(4000000000LL), S_OK);
    EXPECT_EQ(size.SetValue(-1), E_INVALIDARG);
}

TEST(BoolSetter, NotifiesOnlyOnAChangeAndAlwaysAnswersFalse)
{
    PROP_BOOL flag;
    CountingSink sink;
    flag.m_pSink = &sink;
    EXPECT_EQ(flag.SetValue(true), S_FALSE);
    EXPECT_EQ(sink.count, 0);
    EXPECT_EQ(flag.SetValue(false), S_FALSE);
    EXPECT_EQ(sink.count, 1);
    EXPECT_FALSE(flag.GetValue());
}

struct StringCase {
    const char* name;
    bool allowEmpty;
    const char* initial;
    const char* newValue;
    HRESULT result;
    const char* stored;
    int notifications;
};

void PrintTo(const StringCase& c, std::ostream* os)
{
    PrintSafeName(c.name, os);
}

class StringSetter : public ::testing::TestWithParam<StringCase> {};

TEST_P(StringSetter, ChecksEmptinessAndNotifiesOnlyOnAChange)
{
    const StringCase& c = GetParam();
    PROP_STRING text;
    text.bCanNullLength = c.allowEmpty;
    text.value = c.initial;
    CountingSink sink;
    text.m_pSink = &sink;
    EXPECT_EQ(text.SetValue(c.newValue), c.result);
    EXPECT_EQ(text.GetValue(), c.stored);
    EXPECT_EQ(sink.count, c.notifications);

    PROP_WSTRING wide;
    wide.bCanNullLength = c.allowEmpty;
    wide.value = PSParseWide(c.initial);
    CountingSink wideSink;
    wide.m_pSink = &wideSink;
    EXPECT_EQ(wide.SetValue(PSParseWide(c.newValue)), c.result);
    EXPECT_EQ(wide.GetValue(), PSParseWide(c.stored));
    EXPECT_EQ(wideSink.count, c.notifications);
}

INSTANTIATE_TEST_SUITE_P(Cases, StringSetter,
                         ::testing::Values(StringCase{"AllowedChange", true, "a", "b", S_FALSE, "b", 1},
                                           StringCase{"AllowedSame", true, "a", "a", S_FALSE, "a", 0},
                                           StringCase{"AllowedEmpty", true, "a", "", S_FALSE, "", 1},
                                           StringCase{"RefusedEmpty", false, "a", "", E_INVALIDARG, "a", 0},
                                           StringCase{"CheckedSame", false, "a", "a", S_OK, "a", 0},
                                           StringCase{"CheckedChange", false, "a", "b", S_OK, "b", 1}),
                         [](const ::testing::TestParamInfo<StringCase>& info) { return info.param.name; });

TEST(ValueClasses, ConstructionDefaults)
{
    CPSTemplProp<int> number;
    EXPECT_EQ(number.IsVisible(), S_FALSE);
    EXPECT_EQ(number.IsChangeable(), S_FALSE);
    EXPECT_EQ(number.GetValue(), 0);

    PROP_BOOL flag;
    EXPECT_EQ(flag.IsVisible(), S_OK);
    EXPECT_EQ(flag.IsChangeable(), S_OK);
    EXPECT_TRUE(flag.GetValue());
    EXPECT_EQ(flag.GetValueType(), 3);

    PROP_ENUM_ENTRY entry;
    EXPECT_EQ(entry.IsVisible(), S_FALSE);
    EXPECT_EQ(entry.lValue, 0);
    EXPECT_EQ(entry.IsChangeable(), S_FALSE);

    PROP_STRING text;
    EXPECT_EQ(text.IsVisible(), S_OK);
    EXPECT_TRUE(text.bCanNullLength);
}

TEST(ValueClasses, FreshBoolWritesItsAttributesInKeyOrder)
{
    TestOwner owner;
    const std::string text = SaveToXmlString(&owner);
    EXPECT_NE(text.find("<bFlag defValue=\"1\" dwDescrSID=\"0\" dwNameSID=\"0\" hrChangeable=\"0\" hrVisible=\"0\" "
                        "lType=\"3\" sDescr=\"\" sName=\"\" value=\"1\"/>"),
              std::string::npos)
        << text;
}

TEST(ValueClasses, KeysOfEachClass)
{
    auto attributes = [](CPSDOM* object) {
        std::vector<std::string> keys;
        for (const auto& entry : *object->GetReadPropertyMap())
            keys.push_back(entry.first);
        return keys;
    };
    CPSTemplProp<double> number;
    EXPECT_EQ(attributes(&number), (std::vector<std::string>{"defValue", "dwDescrSID", "dwNameSID", "hrChangeable",
                                                             "hrVisible", "maxValue", "minValue", "sDescr", "sName",
                                                             "step", "value"}));
    PROP_STRING text;
    EXPECT_EQ(attributes(&text), (std::vector<std::string>{"bCanNullLength", "defValue", "dwDescrSID", "dwNameSID",
                                                           "hrChangeable", "hrVisible", "sDescr", "sName", "value"}));
    PROP_ENUM_ENTRY entry;
    EXPECT_EQ(attributes(&entry),
              (std::vector<std::string>{"dwDescrSID", "dwNameSID", "hrVisible", "lValue", "sDescr", "sName"}));
    CVXBPSPicture picture;
    EXPECT_EQ(attributes(&picture),
              (std::vector<std::string>{"dwDescrSID", "dwNameSID", "hrChangeable", "hrVisible", "m_bbPicture",
                                        "m_lHeight", "m_lWidth", "m_sType", "sDescr", "sName"}));
}

TEST(ValueClasses, VisibilityOfANumberIsStoredAndPersisted)
{
    CPSTemplProp<int> number;
    EXPECT_EQ(number.SetVisible(false), S_OK);
    EXPECT_EQ(number.IsVisible(), S_FALSE);
    EXPECT_NE(SaveToXmlString(&number).find("hrVisible=\"1\""), std::string::npos);
    EXPECT_EQ(number.SetVisible(true), S_OK);
    EXPECT_EQ(number.hrVisible, 0);
    EXPECT_EQ(number.SetChangeable(true), S_OK);
    EXPECT_EQ(number.IsChangeable(), S_OK);
}

TEST(ValueClasses, TextFlagsAndEntryChangeabilityAreFixed)
{
    PROP_STRING text;
    text.SetInfo("Name", "Descr", 1, 2, false, false);
    EXPECT_EQ(text.SetVisible(true), S_FALSE);
    EXPECT_EQ(text.IsVisible(), S_FALSE);
    EXPECT_EQ(text.SetChangeable(true), S_FALSE);
    EXPECT_EQ(text.IsChangeable(), S_FALSE);

    PROP_ENUM_ENTRY entry("Entry", 5, "", 6, S_FALSE, 3);
    EXPECT_EQ(entry.SetVisible(true), S_OK);
    EXPECT_EQ(entry.IsVisible(), S_OK);
    EXPECT_EQ(entry.SetChangeable(true), S_FALSE);
    EXPECT_EQ(entry.IsChangeable(), S_FALSE);
}

TEST(ValueClasses, SetInfoFormsFillTheInformationFields)
{
    CPSTemplProp<int> number;
    number.SetInfo("Bit rate", 100, "Target bit rate", 101, true);
    EXPECT_EQ(number.GetName(), "Bit rate");
    EXPECT_EQ(number.GetDescription(), "Target bit rate");
    EXPECT_EQ(number.GetNameSID(), 100u);
    EXPECT_EQ(number.GetDescriptionSID(), 101u);
    EXPECT_EQ(number.IsVisible(), S_OK);
    EXPECT_EQ(number.IsChangeable(), S_OK);
    number.SetInfo("n", "d", 1, 2, false, true);
    EXPECT_EQ(number.IsVisible(), S_FALSE);
    EXPECT_EQ(number.IsChangeable(), S_OK);

    CPSTemplProp<LONGLONG> splitting;
    splitting.SetFileSplittingInfo();
    EXPECT_EQ(splitting.GetName(), "File splitting size");
    EXPECT_EQ(splitting.GetDescription(), "File splitting size.");
    EXPECT_EQ(splitting.GetNameSID(), 25776u);
    EXPECT_EQ(splitting.GetDescriptionSID(), 25777u);
    EXPECT_EQ(splitting.IsVisible(), S_OK);
    EXPECT_EQ(splitting.IsChangeable(), S_OK);
}

TEST(ValueClasses, AssignmentCopiesPersistedFieldsButNotLinksAndDoesNotNotify)
{
    CPSTemplProp<double> source;
    source.Init(2, 3, 1, 9, 0.5);
    source.SetInfo("Rate", 7, "Frame rate", 8, true);
    CPSTemplProp<double> target;
    CountingSink sink;
    target.m_pSink = &sink;
    target = source;
    EXPECT_EQ(SaveToXmlString(&target), SaveToXmlString(&source));
    EXPECT_EQ(target.m_pSink, &sink);
    EXPECT_EQ(sink.count, 0);

    CVXBPSPicture picture;
    picture.m_lWidth = 16;
    picture.m_sType = "PNG";
    const BYTE bytes[] = {1, 2, 3, 4};
    picture.m_bbPicture.SetData(bytes, 4);
    CVXBPSPicture copy;
    copy = picture;
    EXPECT_EQ(copy.m_bbPicture.GetData(), picture.m_bbPicture.GetData());
    EXPECT_EQ(SaveToXmlString(&copy), SaveToXmlString(&picture));
}

TEST(ValueClasses, ReadingStoresWithoutChecksOrNotification)
{
    TestOwner owner;
    const std::string text = "<TestOwner><iCount value=\"5000\" minValue=\"10\" maxValue=\"100\"/>"
                             "<bFlag value=\"0\"/><sText value=\"x\" bCanNullLength=\"0\"/></TestOwner>";
    CPSDOM* loaded = nullptr;
    ASSERT_EQ(LoadFromXmlString(&loaded, text, "TestOwner"), S_OK);
    std::unique_ptr<CPSDOM> owned(loaded);
    auto* read = static_cast<TestOwner*>(loaded);
    EXPECT_EQ(read->iCount.GetValue(), 5000);
    EXPECT_FALSE(read->bFlag.GetValue());
    EXPECT_EQ(read->notifications, 0);
}

TEST(Dependencies, NotifyWithoutSinkAnswersFalse)
{
    PROP_BOOL flag;
    EXPECT_EQ(flag.Notify(&flag), S_FALSE);
    EXPECT_EQ(flag.NotifyOwner(), S_FALSE);
    CountingSink sink;
    flag.m_pSink = &sink;
    EXPECT_EQ(flag.Notify(nullptr), E_POINTER);
    EXPECT_EQ(flag.NotifyOwner(), S_OK);
    EXPECT_EQ(sink.count, 1);
}

TEST(Dependencies, AddDependentNeedsAChangePart)
{
    PROP_BOOL controller;
    CPSTemplProp<int> dependent;
    TestSegment plain;
    EXPECT_EQ(AddDependent(&controller, nullptr), E_POINTER);
    EXPECT_EQ(AddDependent(&controller, &plain), E_INVALIDARG);
    EXPECT_TRUE(controller.m_vDependents.empty());
    EXPECT_EQ(AddDependent(&controller, &dependent), S_OK);
    EXPECT_EQ(AddDependent(&controller, &dependent), S_OK);
    EXPECT_FALSE(dependent.m_bIndependent);
    EXPECT_EQ(controller.m_vDependents.size(), 2u);
}

TEST(Dependencies, DefaultOnChangeAnswersTheReservedValue)
{
    struct Listener : CPSCommonPropertyDependenciesOnChange {
    } listener;
    EXPECT_EQ(listener.OnChange(nullptr, 7), 7);
}

TEST(Dependencies, OwnerHearsItsMembers)
{
    TestOwner owner;
    owner.iCount.SetValue(20);
    EXPECT_EQ(owner.lastChanged, static_cast<CPSDOM*>(&owner.iCount));
    owner.eChoice.SetChoice(2);
    EXPECT_EQ(owner.lastChanged, static_cast<CPSDOM*>(&owner.eChoice));
    owner.sText.SetValue("z");
    EXPECT_EQ(owner.notifications, 3);
}

} // namespace
