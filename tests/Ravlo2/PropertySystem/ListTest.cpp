/*
 * Tests the three holders of child properties: fixed lists and enumerations over their own
 * members, the vector that owns heap items, and the container for a single object. Calls are
 * checked by their result codes, by the state left behind and often by the XML text. The vector
 * tests also follow the generated item names, which tie together the property map, the
 * m_vsItemsName list and the elements of a document. Loaded objects belong to the caller and are
 * held in unique_ptr.
 */
#include "TestClasses.h"

#include "Ravlo2/PropertySystem/PSXmlText.h"

#include "TestNames.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the notifications and hands the reserved argument back as the result, so a sender that
// passes zero gets S_OK.
class CountingSink : public CPSCommonPropertyDependenciesOnChange {
public:
    HRESULT OnChange(CPSDOM*, LONG reserved) override
    {
        ++count;
        return reserved;
    }
    int count = 0;
};

// A class name too long for the 80-character item name.
class LongName : public CPSPersistable<LongName> {
public:
    static constexpr const char* kClassName = "LongName";
    static void DescribeProperties(CPSPropertyMapBuilder<LongName>&) {}
    // The prefix, such as v0000, adds five characters to the 75 letters. That makes 80, and
    // AddItem already refuses this length.
    std::string GetClassName() override { return std::string(75, 'N'); }
};

// An object with an empty class name, which a container cannot store because it files its object
// under that name.
class Nameless : public CPSPersistable<Nameless> {
public:
    static constexpr const char* kClassName = "Nameless";
    static void DescribeProperties(CPSPropertyMapBuilder<Nameless>&) {}
    std::string GetClassName() override { return ""; }
};

// An enumeration without a change part.
class SilentChoice : public CPSEnumeration<SilentChoice, false> {
public:
    static constexpr const char* kClassName = "SilentChoice";
    static void DescribeProperties(CPSPropertyMapBuilder<SilentChoice>& map)
    {
        DescribeEnumeration(map, "m_dwDefaultMethod");
        map.Add("eONE", &SilentChoice::eOne);
        map.Add("eTWO", &SilentChoice::eTwo);
    }
    // Member initialisers run before the constructor body, so both entries exist when FillList
    // takes their addresses, although they are declared further down.
    SilentChoice() { FillList(); }
    void FillList() override
    {
        AddItem(&eOne);
        AddItem(&eTwo);
    }
    PROP_ENUM_ENTRY eOne{"One", 0, "", 0, S_OK, 1};
    PROP_ENUM_ENTRY eTwo{"Two", 0, "", 0, S_OK, 2};
};

TEST(Enumeration, WithoutAChangePartNothingIsNotified)
{
    SilentChoice choice;
    CountingSink sink;
    // The sink can be set here too, but it is never called: SetChoice still works, and NotifyOwner
    // answers S_FALSE where the notifying enumeration below answers S_OK.
    choice.m_pSink = &sink;
    EXPECT_EQ(choice.AsDependencies(), nullptr);
    EXPECT_EQ(choice.SetChoice(1), S_OK);
    EXPECT_EQ(choice.GetChoice(), 1);
    EXPECT_EQ(choice.NotifyOwner(), S_FALSE);
    EXPECT_EQ(sink.count, 0);
    // The default index is saved under the key given to DescribeEnumeration, so this class writes
    // m_dwDefaultMethod where TestChoice writes dwDefPropIndex.
    EXPECT_NE(SaveToXmlString(&choice).find("m_dwDefaultMethod=\"0\""), std::string::npos);

    TestChoice notifying;
    notifying.m_pSink = &sink;
    EXPECT_EQ(notifying.NotifyOwner(), S_OK);
    EXPECT_EQ(sink.count, 1);
}

TEST(Enumeration, SelectByValuePicksTheLowerIndex)
{
    TestChoice choice;
    // Indexes 1 and 2 both hold the value 20, and the search ends at 1. A value that no entry has
    // gives E_FAIL and leaves the earlier choice in place.
    EXPECT_EQ(choice.SelectByValue(20), S_OK);
    EXPECT_EQ(choice.GetChoice(), 1);
    EXPECT_EQ(choice.SelectByValue(30), E_FAIL);
    EXPECT_EQ(choice.GetChoice(), 1);
    EXPECT_EQ(choice.FindEntryByValue(20), &choice.eTwenty);
    EXPECT_EQ(choice.FindEntryByValue(30), nullptr);
}

struct SelectedValueCase {
    const char* name;
    ULONG choice;
    ULONG defaultIndex;
    LONG value;
    HRESULT outcome;
};

void PrintTo(const SelectedValueCase& c, std::ostream* os)
{
    PrintSafeName(c.name, os);
}

class SelectedValue : public ::testing::TestWithParam<SelectedValueCase> {};

TEST_P(SelectedValue, FallsBackToTheDefaultEntry)
{
    TestChoice choice;
    // Written straight into the fields, because SetChoice would refuse an index past the end.
    choice.dwUserChoice = GetParam().choice;
    choice.m_dwDefaultIndex = GetParam().defaultIndex;
    // 99 is none of the expected results, so a call that forgot to write the outcome would show.
    HRESULT outcome = 99;
    EXPECT_EQ(choice.GetSelectedValue(&outcome), GetParam().value);
    EXPECT_EQ(outcome, GetParam().outcome);
    EXPECT_EQ(choice.GetSelectedValue(nullptr), GetParam().value);
}

// There are three entries. Choice 5 is past the end, so default 1 supplies 20 with S_FALSE; with
// default 7 past the end too, the result is -2147483647 with E_FAIL.
INSTANTIATE_TEST_SUITE_P(Cases, SelectedValue,
                         ::testing::Values(SelectedValueCase{"Chosen", 0, 1, 10, S_OK},
                                           SelectedValueCase{"ChoicePastTheEnd", 5, 1, 20, S_FALSE},
                                           SelectedValueCase{"NothingUsable", 5, 7, -2147483647, E_FAIL}),
                         [](const ::testing::TestParamInfo<SelectedValueCase>& info) { return info.param.name; });

TEST(Enumeration, SetChoiceChecksTheRangeAndNotifiesOnAChange)
{
    TestChoice choice;
    CountingSink sink;
    choice.m_pSink = &sink;
    EXPECT_EQ(choice.SetChoice(3), E_FAIL);
    EXPECT_EQ(choice.SetChoice(-1), E_FAIL);
    // 0 is already the choice, so the call succeeds without a notification; only the move to 2
    // below raises the count to 1.
    EXPECT_EQ(choice.SetChoice(0), S_OK);
    EXPECT_EQ(sink.count, 0);
    EXPECT_EQ(choice.SetChoice(2), S_OK);
    EXPECT_EQ(sink.count, 1);
    EXPECT_EQ(choice.GetChoice(), 2);
    EXPECT_EQ(choice.GetDefaultIndex(), 1);
}

TEST(Enumeration, FindSelectAndFlagItems)
{
    TestChoice choice;
    // The index counts the matches from zero. All three entries have this class, so 2 finds the
    // last and 3 finds nothing.
    EXPECT_EQ(choice.FindItem("PROP_ENUM_ENTRY", 2, PSFIND_BY_CLASS_NAME), &choice.eTwentyAgain);
    EXPECT_EQ(choice.FindItem("PROP_ENUM_ENTRY", 3, PSFIND_BY_CLASS_NAME), nullptr);
    EXPECT_EQ(choice.FindItem("Twenty", 0, PSFIND_BY_NAME), &choice.eTwenty);
    EXPECT_EQ(choice.FindItem("Twenty", 0, 2), nullptr);
    EXPECT_EQ(choice.FindItem(nullptr, 0, PSFIND_BY_NAME), nullptr);
    EXPECT_EQ(choice.SelectItem(nullptr, 0, PSFIND_BY_NAME), E_POINTER);
    // A search without a match is an error for SelectItem, but not for SetItemVisible below, which
    // returns S_OK with nothing changed.
    EXPECT_EQ(choice.SelectItem("Nothing", 0, PSFIND_BY_NAME), E_FAIL);
    EXPECT_EQ(choice.SelectItem("Twenty again", 0, PSFIND_BY_NAME), S_OK);
    EXPECT_EQ(choice.GetChoice(), 2);

    EXPECT_EQ(choice.SetItemVisible("Nothing", false, PSFIND_BY_NAME), S_OK);
    EXPECT_EQ(choice.SetItemVisible(nullptr, false, PSFIND_BY_NAME), E_POINTER);
    // Applies to every match and not just the first, so one call hides both Ten and Twenty.
    EXPECT_EQ(choice.SetItemVisible("PROP_ENUM_ENTRY", false, PSFIND_BY_CLASS_NAME), S_OK);
    EXPECT_EQ(choice.eTen.IsVisible(), S_FALSE);
    EXPECT_EQ(choice.eTwenty.IsVisible(), S_FALSE);
    EXPECT_EQ(choice.SetItemVisible("Twenty", true, PSFIND_BY_NAME), S_OK);
    EXPECT_EQ(choice.eTwenty.IsVisible(), S_OK);
    EXPECT_EQ(choice.eTen.IsVisible(), S_FALSE);
    EXPECT_EQ(choice.SetItemChangeable("Twenty", true, PSFIND_BY_NAME), S_FALSE);
    // Addresses the entry by its value, 10, and not by its index. Unlike SetItemVisible, this call
    // fails when no entry matches.
    EXPECT_EQ(choice.SetEntryVisibleByValue(10, true), S_OK);
    EXPECT_EQ(choice.eTen.IsVisible(), S_OK);
    EXPECT_EQ(choice.SetEntryVisibleByValue(30, true), E_FAIL);
}

TEST(Enumeration, PersistsChoiceDefaultAndEntries)
{
    TestChoice choice;
    choice.SetChoice(2);
    const std::string text = SaveToXmlString(&choice);
    // The default and the choice are stored as indexes, not as entry values: 1 stands for the
    // first entry worth 20, and 2 for the second.
    EXPECT_NE(text.find("dwDefPropIndex=\"1\""), std::string::npos) << text;
    EXPECT_NE(text.find("dwUserChoice=\"2\""), std::string::npos) << text;
    EXPECT_NE(text.find("<eTEN dwDescrSID=\"12\" dwNameSID=\"11\" hrVisible=\"0\" lValue=\"10\" sDescr=\"Ten units\" "
                        "sName=\"Ten\"/>"),
              std::string::npos)
        << text;

    // Read as stored: no range check, no notification; absent entries stay.
    CPSDOM* loaded = nullptr;
    ASSERT_EQ(LoadFromXmlString(&loaded, "<TestChoice dwUserChoice=\"5\" dwDefPropIndex=\"1\"><eTEN lValue=\"11\"/>"
                                         "</TestChoice>",
                                "TestChoice"),
              S_OK);
    std::unique_ptr<CPSDOM> owned(loaded);
    auto* read = static_cast<TestChoice*>(loaded);
    EXPECT_EQ(read->GetChoice(), 5);
    EXPECT_EQ(read->eTen.lValue, 11);
    // The document has no element for this entry, so it keeps what the constructor of TestChoice
    // gave it.
    EXPECT_EQ(read->eTwenty.lValue, 20);
    EXPECT_EQ(read->eTwenty.sName, "Twenty");
}

TEST(StaticList, BaseDefaults)
{
    // Adds nothing but FillList, so the answers below are those of the base class: choice and
    // default index are 0 and selecting is not implemented.
    class TwoMembers : public CPSStaticListBaseImpl {
    public:
        TwoMembers() { FillList(); }
        void FillList() override
        {
            AddItem(&flag);
            AddItem(&number);
        }
        PROP_BOOL flag;
        CPSTemplProp<int> number;
    } list;
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetItem(1), &list.number);
    // Two members have the indexes 0 and 1; an index equal to the count gives null instead of
    // reading past the end.
    EXPECT_EQ(list.GetItem(2), nullptr);
    EXPECT_EQ(list.GetChoice(), 0);
    EXPECT_EQ(list.GetDefaultIndex(), 0);
    EXPECT_EQ(list.SetChoice(0), E_NOTIMPL);
    EXPECT_EQ(list.SelectItem("PROP_BOOL", 0, PSFIND_BY_CLASS_NAME), E_NOTIMPL);
    EXPECT_EQ(list.SetItemChangeable("CSampleProperty_int", true, PSFIND_BY_CLASS_NAME), S_OK);
    EXPECT_EQ(list.number.IsChangeable(), S_OK);
}

class Vector : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterTestClasses(); }

    // Returns a bare heap object. A vector owns it once AddItem succeeds; after a refusal it still
    // belongs to the caller.
    static TestSegment* Segment(LONGLONG start)
    {
        auto* segment = new TestSegment;
        segment->rtStart = start;
        return segment;
    }

    // The keys come in the byte order of the map, so the v names follow the m_ names, and their
    // zero-padded digits keep the items in order.
    static std::vector<std::string> MapKeys(CPSPropertiesVectorImpl& vector)
    {
        std::vector<std::string> keys;
        for (const auto& entry : *vector.GetReadPropertyMap())
            keys.push_back(entry.first);
        return keys;
    }
};

TEST_F(Vector, ItemsNamedByPositionAndClass)
{
    CPSPropertiesVectorImpl vector;
    // An empty vector has the extra key st, which is gone as soon as items are present.
    EXPECT_EQ(MapKeys(vector), (std::vector<std::string>{"m_lChoice", "m_vsItemsName", "st"}));
    ASSERT_EQ(vector.AddItem(Segment(1)), S_OK);
    ASSERT_EQ(vector.AddItem(new TestStream), S_OK);
    EXPECT_EQ(MapKeys(vector),
              (std::vector<std::string>{"m_lChoice", "m_vsItemsName", "v0000TestSegment", "v0001TestStream"}));
    // Each name is followed by the mark ;A_Z, the last one included, so the list ends with the
    // mark.
    EXPECT_EQ(vector.m_vsItemsName.ToText(), "v0000TestSegment;A_Zv0001TestStream;A_Z");
}

TEST_F(Vector, AddItemRefusals)
{
    CPSPropertiesVectorImpl vector;
    TestSegment* segment = Segment(1);
    EXPECT_EQ(vector.AddItem(nullptr), E_POINTER);
    ASSERT_EQ(vector.AddItem(segment), S_OK);
    // The same pointer twice would give the vector two claims to one object, so the second call is
    // refused and the count stays 1.
    EXPECT_EQ(vector.AddItem(segment), E_INVALIDARG);
    EXPECT_EQ(vector.GetCount(), 1u);

    // Held by unique_ptr because the refused object is not taken over and must be deleted here.
    auto longName = std::make_unique<LongName>();
    EXPECT_EQ(vector.AddItem(longName.get()), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(Vector, ChoiceRules)
{
    CPSPropertiesVectorImpl vector;
    EXPECT_EQ(vector.GetChoice(), -1);
    EXPECT_EQ(vector.GetDefaultIndex(), -1);
    for (int i = 0; i < 3; ++i)
        vector.AddItem(Segment(i));
    // The default index depends on the content: -1 while the vector is empty, 0 once it has items.
    EXPECT_EQ(vector.GetDefaultIndex(), 0);
    EXPECT_EQ(vector.SetChoice(3), E_INVALIDARG);
    EXPECT_EQ(vector.SetChoice(-1), E_INVALIDARG);
    // A stored choice past the end is reported as -1, while a negative one comes back as it is.
    // Writing the field directly skips the range check of SetChoice.
    vector.m_lChoice = 5;
    EXPECT_EQ(vector.GetChoice(), -1);
    vector.m_lChoice = -7;
    EXPECT_EQ(vector.GetChoice(), -7);
    EXPECT_EQ(vector.SetChoice(2), S_OK);
    EXPECT_EQ(vector.GetChoice(), 2);
    EXPECT_EQ(vector.SelectItem("TestSegment", 1, PSFIND_BY_CLASS_NAME), S_OK);
    EXPECT_EQ(vector.GetChoice(), 1);
    EXPECT_EQ(vector.SelectItem("TestStream", 0, PSFIND_BY_CLASS_NAME), E_FAIL);
    EXPECT_EQ(vector.FindItem("TestSegment", 2, PSFIND_BY_CLASS_NAME), vector.GetItem(2));
}

TEST_F(Vector, RemoveAtRenumbersAndKeepsTheChoice)
{
    CPSPropertiesVectorImpl vector;
    for (int i = 0; i < 3; ++i)
        vector.AddItem(Segment(i));
    vector.SetChoice(2);
    EXPECT_EQ(vector.RemoveAt(3), E_INVALIDARG);
    EXPECT_EQ(vector.RemoveAt(0), S_OK);
    // The two items left move down and take new names, so numbering again starts at 0000 without a
    // gap.
    EXPECT_EQ(vector.m_vsItemsName.ToText(), "v0000TestSegment;A_Zv0001TestSegment;A_Z");
    EXPECT_EQ(static_cast<TestSegment*>(vector.GetItem(0))->rtStart, 1);
    EXPECT_EQ(static_cast<TestSegment*>(vector.GetItem(1))->rtStart, 2);
    // The stored choice is not moved along with its item: it stays 2 although the item chosen
    // before now has index 1, and RemoveAll leaves it alone as well.
    EXPECT_EQ(vector.m_lChoice, 2);
    EXPECT_EQ(MapKeys(vector),
              (std::vector<std::string>{"m_lChoice", "m_vsItemsName", "v0000TestSegment", "v0001TestSegment"}));
    EXPECT_EQ(vector.RemoveAll(), S_OK);
    EXPECT_EQ(vector.GetCount(), 0u);
    EXPECT_EQ(vector.m_lChoice, 2);
    // The key st does not come back when the vector is emptied by RemoveAll.
    EXPECT_EQ(MapKeys(vector), (std::vector<std::string>{"m_lChoice", "m_vsItemsName"}));
}

TEST_F(Vector, ReadItemsAreRenumberedFromZeroOnWriting)
{
    CPSDOM* loaded = nullptr;
    // The name list sets the order, not the order of the elements: v0007 is the first element
    // here, yet it becomes item 1. The gaps 3 and 7 close to positions 0 and 1.
    ASSERT_EQ(LoadFromXmlString(&loaded,
                                "<TestSource><vInpSegments m_lChoice=\"1\" "
                                "m_vsItemsName=\"v0003TestSegment;A_Zv0007TestStream;A_Z\">"
                                "<v0007TestStream lStreamID=\"7\"/><v0003TestSegment rtStart=\"3\"/>"
                                "</vInpSegments></TestSource>",
                                "TestSource"),
              S_OK);
    std::unique_ptr<CPSDOM> owned(loaded);
    auto& vector = static_cast<TestSource*>(loaded)->vInpSegments;
    ASSERT_EQ(vector.GetCount(), 2u);
    EXPECT_EQ(static_cast<TestSegment*>(vector.GetItem(0))->rtStart, 3);
    EXPECT_EQ(static_cast<TestStream*>(vector.GetItem(1))->lStreamID, 7);
    const std::string text = SaveToXmlString(loaded);
    EXPECT_NE(text.find("m_vsItemsName=\"v0000TestSegment;A_Zv0001TestStream;A_Z\""), std::string::npos) << text;
    EXPECT_NE(text.find("<v0000TestSegment "), std::string::npos) << text;
    EXPECT_NE(text.find("<v0001TestStream "), std::string::npos) << text;
    EXPECT_EQ(text.find("v0003"), std::string::npos) << text;
}

TEST_F(Vector, ItemsOfUnregisteredClassesAreSkippedAndNamesAreNeeded)
{
    CPSDOM* loaded = nullptr;
    // Of the three names, the first has a class nobody registered and the last is a bare v with
    // neither digits nor class. Both are dropped without failing the load, and the middle one
    // becomes item 0.
    ASSERT_EQ(LoadFromXmlString(&loaded,
                                "<TestSource><vInpSegments m_vsItemsName=\"v0000NoSuchClass;A_Zv0001TestSegment;A_Zv;A_Z\">"
                                "<v0000NoSuchClass/><v0001TestSegment rtStart=\"4\"/><v/></vInpSegments></TestSource>",
                                "TestSource"),
              S_OK);
    std::unique_ptr<CPSDOM> owned(loaded);
    auto& vector = static_cast<TestSource*>(loaded)->vInpSegments;
    ASSERT_EQ(vector.GetCount(), 1u);
    EXPECT_EQ(static_cast<TestSegment*>(vector.GetItem(0))->rtStart, 4);

    // This document has the element but no m_vsItemsName, so the element is not read. The first
    // object is still held by owned while loaded is overwritten, and the reset below deletes it.
    ASSERT_EQ(LoadFromXmlString(&loaded,
                                "<TestSource><vInpSegments><v0000TestSegment/></vInpSegments></TestSource>",
                                "TestSource"),
              S_OK);
    owned.reset(loaded);
    EXPECT_EQ(static_cast<TestSource*>(loaded)->vInpSegments.GetCount(), 0u);
}

TEST_F(Vector, AssignAppendsDeepCopiesAndTakesTheChoice)
{
    CPSPropertiesVectorImpl source;
    source.AddItem(Segment(1));
    source.AddItem(Segment(2));
    source.SetChoice(1);
    CPSPropertiesVectorImpl target;
    target.AddItem(Segment(0));
    target.Assign(source);
    // The target keeps its own item, so 1 + 2 gives 3, and the copies start at index 1.
    ASSERT_EQ(target.GetCount(), 3u);
    EXPECT_NE(target.GetItem(1), source.GetItem(0));
    EXPECT_EQ(static_cast<TestSegment*>(target.GetItem(2))->rtStart, 2);
    // The choice is taken over as a plain number and not shifted by the item already there: 1 now
    // means the copy of the source's first item.
    EXPECT_EQ(target.m_lChoice, 1);
}

TEST_F(Vector, TenThousandItemsSurviveAndOneMoreIsRefused)
{
    TestSource source;
    // Four digits number the items from 0000 to 9999, which makes 10000 names; the next item would
    // need a fifth digit and is refused.
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(source.vInpSegments.AddItem(Segment(i)), S_OK);
    auto extra = std::make_unique<TestSegment>();
    EXPECT_EQ(source.vInpSegments.AddItem(extra.get()), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));

    CPSDOM* copy = nullptr;
    // The copy has to find all 10000 items again by their generated names, and the last one must
    // still be in last place.
    ASSERT_EQ(CloneObject(&copy, &source), S_OK);
    std::unique_ptr<CPSDOM> owned(copy);
    auto& vector = static_cast<TestSource*>(copy)->vInpSegments;
    ASSERT_EQ(vector.GetCount(), 10000u);
    EXPECT_EQ(static_cast<TestSegment*>(vector.GetItem(9999))->rtStart, 9999);
}

TEST_F(Vector, AFifthDigitNameFromADocumentIsLostNotMisread)
{
    CPSDOM* loaded = nullptr;
    // With four digits taken as the position, 0TestSegment would remain as the class name, and no
    // class is registered under it. The load itself succeeds.
    ASSERT_EQ(LoadFromXmlString(&loaded,
                                "<TestSource><vInpSegments m_vsItemsName=\"v10000TestSegment;A_Z\">"
                                "<v10000TestSegment/></vInpSegments></TestSource>",
                                "TestSource"),
              S_OK);
    std::unique_ptr<CPSDOM> owned(loaded);
    EXPECT_EQ(static_cast<TestSource*>(loaded)->vInpSegments.GetCount(), 0u);
}

TEST(Container, SetObjectStoresADeepCopyAndClearEmpties)
{
    RegisterTestClasses();
    CVXBPSObjectContainer container;
    TestSegment segment;
    segment.rtStart = 8;
    EXPECT_EQ(container.SetObject(nullptr), E_POINTER);
    ASSERT_EQ(container.SetObject(&segment), S_OK);
    // The caller's object stays its own, which is why one on the stack can be passed in.
    EXPECT_NE(container.GetObject(), &segment);
    EXPECT_EQ(static_cast<TestSegment*>(container.GetObject())->rtStart, 8);
    EXPECT_EQ(container.AATypeName, "TestSegment");
    std::vector<std::string> keys;
    for (const auto& entry : *container.GetReadPropertyMap())
        keys.push_back(entry.first);
    // The stored object appears under its class name as the key, next to AATypeName, which records
    // that name.
    EXPECT_EQ(keys, (std::vector<std::string>{"AATypeName", "TestSegment"}));

    CVXBPSObjectContainer copy;
    copy.Assign(container);
    EXPECT_NE(copy.GetObject(), container.GetObject());
    EXPECT_EQ(SaveToXmlString(&copy), SaveToXmlString(&container));

    container.Clear();
    EXPECT_EQ(container.GetObject(), nullptr);
    EXPECT_EQ(container.AATypeName, "");
    EXPECT_EQ(SaveToXmlString(&container), "<CVXBPSObjectContainer AATypeName=\"\"/>");
}

TEST(Container, ObjectsWithoutAClassNameOrCopyAreRefused)
{
    Nameless nameless;
    CVXBPSObjectContainer container;
    // The refusal leaves the container as it was, with neither an object nor a type name.
    EXPECT_EQ(container.SetObject(&nameless), E_INVALIDARG);
    EXPECT_EQ(container.GetObject(), nullptr);
    EXPECT_EQ(container.AATypeName, "");
}

} // namespace
