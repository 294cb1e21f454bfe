/*
 * Checks nine enumeration property classes against one table of expected texts, string IDs, flags
 * and entries, then looks closer at three of them. Each table row drives a fixture that registers
 * the classes, creates the object from its class name and takes its list interface, so the
 * parameterised tests name no concrete type. An entry is seen from two sides: the list holds what
 * can be chosen, while the XML holds that plus the withheld entries. The single tests at the end
 * use concrete types to reach withheld entries and the ratio derived from a choice. Registration
 * has to precede creating an object from a class name or from XML.
 */
#include "VideoSettingsTestSupport.h"

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfo.h"
#include "Ravlo2/PropertySystem/CPSStaticEnumertorList.h"
#include "Ravlo2/PropertySystem/PROP_ENUM_ENTRY.h"
#include "Ravlo2/Settings/CPropContentType.h"
#include "Ravlo2/Settings/CPropDisplayAspectRatio.h"
#include "Ravlo2/Settings/CPropEncoderProfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Expected state of one entry, where key is its XML element name and name its display text. An
// entry with listed set to false is stored in the XML but absent from the list. The visible flag
// does not decide this: the other five encoder profiles are S_FALSE as well and are still listed.
struct EntryCase {
    const char* key;
    LONG value;
    const char* name;
    ULONG nameSID;
    const char* description;
    ULONG descriptionSID;
    LONG visible;
    bool listed;
};

// Expected state of one property class. Entries stand in list order with unlisted ones last,
// because defaultIndex is used as a position both in the list and in entries. The two numberings
// agree only while no unlisted entry comes before the default.
struct EnumerationCase {
    const char* className;
    const char* name;
    ULONG nameSID;
    const char* description;
    ULONG descriptionSID;
    // These flags are HRESULTs, not booleans: S_OK is 0 and S_FALSE is 1. Compare them for
    // equality, since a plain truth test would turn the meaning round.
    LONG visible;
    LONG changeable;
    ULONG defaultIndex;
    bool notifies;
    std::vector<EntryCase> entries;
};

// GoogleTest prints a failing parameter through this operator and would otherwise dump the raw
// bytes of the struct. It has to stay in the namespace of EnumerationCase, where
// argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const EnumerationCase& c)
{
    return out << c.className;
}

// The table is a function-local static, so it is built on first use and does not depend on the
// order in which globals are initialised.
const std::vector<EnumerationCase>& Cases()
{
    // Entry values equal their position except for the aspect ratios, which pack two numbers:
    // width in the low 16 bits, height in the high 16 bits. 0x00090010 holds 0x0010 = 16 and
    // 0x0009 = 9, which is 16:9; 0x006400DD holds 0xDD = 221 and 0x64 = 100, which is 2.21:1.
    static const std::vector<EnumerationCase> cases = {
        {"CPropZRV5EncoderFOURCCs", "ZRV5 encoders FOURCCs", 26066, "", 26067, S_FALSE, S_OK, 1, false,
         {{"eFOURCC_ZRV5", 0, "ZRV5", 26068, "FOURCC ZRV5", 26069, S_OK, true},
          {"eFOURCC_DX50", 1, "DX50", 26070, "FOURCC DX50", 26071, S_OK, true},
          {"eFOURCC_XVID", 2, "XVID", 26072, "FOURCC XVID", 26073, S_OK, true},
          {"eFOURCC_MP4V", 3, "MP4V", 26074, "FOURCC MP4V", 26075, S_OK, true},
          {"eFOURCC_MP4S", 4, "MP4S", 26076, "FOURCC MP4S", 26077, S_OK, true}}},
        {"CPropEncoderProfile", "Encoder Profile", 25968, "", 25969, S_FALSE, S_FALSE, 0, true,
         {{"ePROFILE_UNRESTRICTED", 0, "Unrestricted", 25980, "", 25980, S_FALSE, true},
          {"ePROFILE_HHD", 1, "Hand-held Device", 25972, "", 25973, S_FALSE, true},
          {"ePROFILE_PORTABLE", 2, "Portable Device", 25974, "", 25975, S_FALSE, true},
          {"ePROFILE_HOMETHEATRE", 3, "Home Theater", 25976, "", 25977, S_FALSE, true},
          {"ePROFILE_HIGHDEF", 4, "High Definition", 25978, "", 25979, S_FALSE, true},
          {"ePROFILE_ASL5", 5, "ASL5", 25970, "", 25971, S_FALSE, false}}},
        {"CPropVideoQuality", "Quality", 25996, "The quality indicates the compression/quality level", 25997, S_OK,
         S_OK, 2, false,
         {{"qQUALITY_HIGHEST", 0, "Highest", 25998, "", 25999, S_OK, true},
          {"qQUALITY_HIGH", 1, "High", 26000, "Indicates high quality encoding at lower performance.", 26001, S_OK,
           true},
          {"qQUALITY_MEDIUM", 2, "Medium", 26002, "Indicates medium quality and performance.", 26003, S_OK, true},
          {"qQUALITY_LOW", 3, "Low", 26004, "Indicates low quality/high performance encoding.", 26005, S_OK, true},
          {"qQUALITY_LOWEST", 4, "Lowest", 26006, "Indicates lowest quality / highest performance encoding.", 26007,
           S_OK, true},
          {"qQUALITY_REALTIME", 5, "Real time", 26008, "", 26009, S_OK, true}}},
        {"CPropQuantizationMode", "Quantization mode", 26052,
         "The quant_type field indicates the quantization mode, and shall be set to one of the following constants. "
         "If the interoperability profile does not support MPEG quantization, the encoder will default to H.263 "
         "quantization.",
         26053, S_OK, S_OK, 0, false,
         {{"QUANT_H263", 0, "H.263 quantization", 26054, "", 26055, S_OK, true},
          {"QUANT_MPEG", 1, "MPEG quantization", 26056, "", 26057, S_OK, true}}},
        {"CPropPsychovisualLevel", "Psychovisual Level", 25982,
         "The Psychovisual Level indicates the complexity level of the psychovisual enhancement algorithms employed "
         "by the encoder. The psychovisual enhancements aim at specifically improving the perceived quality of a "
         "coded video stream.",
         25983, S_OK, S_OK, 1, false,
         {{"ePSYLEVEL_OFF", 0, "Off", 25984, "For not using psychovisual enhancements at all(fastest).", 25985, S_OK,
           true},
          {"ePSYLEVEL_LOW", 1, "Low", 25986, "Indicates employing low complexity algorithms only(fast).", 25987, S_OK,
           true},
          {"ePSYLEVEL_BALANCED", 2, "Balanced", 25988, "Indicates a good compromise between quality and speed.", 25989,
           S_OK, true},
          {"ePSYLEVEL_HIGH", 3, "High", 25990, "Indicates optimizing for high quality(slow).", 25991, S_OK, true},
          {"ePSYLEVEL_ULTRA", 4, "Ultra", 25992, "Indicates aiming at highest possible quality(even slower).", 25993,
           S_OK, true}}},
        {"CPropContentType", "Content Type", 25944,
         "The Content Type indicates the content-specific optimizations that are used by the encoder. Content "
         "specific optimizations aim at improving the picture quality of the coded video for specific content types.",
         25945, S_FALSE, S_OK, 0, false,
         {{"eCONTENT_GENERIC", 0, "Generic", 25950, "For not using any specific optimization.", 25951, S_OK, true},
          {"eCONTENT_FILM", 1, "Film", 25948, "Indicates that the input source is film material.", 25949, S_OK, true},
          {"eCONTENT_CARTOON", 2, "Carton", 25946, "Indicates a cartoon-like video input.", 25947, S_FALSE, false}}},
        {"CPropInterlaced", "Input interlace", 26058, "", 26059, S_OK, S_OK, 0, false,
         {{"eINTERLACED_PROGRESSIVE", 0, "Progressive", 26060, "Indicates the input is progressive.", 26061, S_OK,
           true},
          {"eINTERLACED_TOP", 1, "Top first", 26062, "Indicates the input is interlaced, with top field first.", 26063,
           S_OK, true},
          {"eINTERLACED_BOTTOM", 2, "Bottom first", 26064,
           "Indicates the input is interlaced, with bottom field first.", 26065, S_OK, true}}},
        {"CPropDisplayAspectRatio", "Display aspect ratio", 25658, "", 25658, S_FALSE, S_OK, 0, false,
         {{"eDARatioSquarePixel", 0x00010001, "Square Pixel", 25660, "Source aspect ratio with square pixel.", 25661,
           S_OK, true},
          {"eDARatio4to3", 0x00030004, "4:3", 25662, "4:3", 25663, S_OK, true},
          {"eDARatio16to9", 0x00090010, "16:9", 25664, "16:9", 25665, S_OK, true},
          {"eDARatio221to100", 0x006400DD, "2.21:1", 25666, "2.21:1", 25667, S_OK, true}}},
        {"CPropVideoBitrateControlMode", "Video Bitrate control mode", 25668, "", 25669, S_FALSE, S_OK, 0, false,
         {{"eCBR", 0, "CBR", 25670, "Constant bitrate", 25671, S_OK, true},
          {"eABR", 1, "ABR", 25672, "Average bitrate", 25673, S_OK, true},
          {"eVBR", 2, "VBR", 25674, "Variable bitrate", 25675, S_OK, true},
          {"eQVBR", 3, "QVBR", 25676, "Quality based VBR", 25677, S_OK, true}}},
    };
    return cases;
}

// Listener that counts change notifications and remembers which object was reported, so a test can
// check the sender as well as the number of calls. The pointer in last is kept for comparison and
// is not owned.
struct CountingSink : CPSCommonPropertyDependenciesOnChange {
    HRESULT OnChange(CPSDOM* changed, LONG) override
    {
        ++calls;
        last = changed;
        return S_OK;
    }
    int calls = 0;
    CPSDOM* last = nullptr;
};

class VideoEncoderEnumeration : public ::testing::TestWithParam<EnumerationCase> {
protected:
    // Runs before each test, so a choice changed in one test cannot reach another. A failed ASSERT
    // here makes GoogleTest skip the test body, which is why the bodies use object and list
    // without null checks.
    void SetUp() override
    {
        RegisterVideoSettingsClasses();
        object.reset(CPSClassRegistry::CreateObjectByClassName(GetParam().className));
        ASSERT_NE(object, nullptr);
        list = dynamic_cast<CPSStaticEnumertorList*>(object->AsStaticList());
        ASSERT_NE(list, nullptr);
    }

    // Gives the expected list length, which is also the first index the list must refuse: 5 for
    // CPropEncoderProfile with its six entries, 2 for CPropContentType with its three.
    ULONG ListedCount() const
    {
        ULONG count = 0;
        for (const EntryCase& entry : GetParam().entries)
            count += entry.listed ? 1 : 0;
        return count;
    }

    std::unique_ptr<CPSDOM> object;
    // Borrowed from object in SetUp and not deleted separately; it is of use only while object
    // lives.
    CPSStaticEnumertorList* list = nullptr;
};

TEST_P(VideoEncoderEnumeration, DescribesItselfWithItsTextsAndFlags)
{
    const EnumerationCase& c = GetParam();
    EXPECT_EQ(object->GetClassName(), c.className);
    EXPECT_EQ(object->GetPropertyKind(), 2);
    EXPECT_EQ(object->AsPropertiesVector(), nullptr);
    // A null result from an As... call means the object does not offer that interface.
    // Dependencies are expected just where notifies is set, which in the table is
    // CPropEncoderProfile.
    EXPECT_EQ(object->AsDependencies() != nullptr, c.notifies);
    CPSCommonPropertyInfo* info = object->AsPropertyInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetName(), c.name);
    EXPECT_EQ(info->GetNameSID(), c.nameSID);
    EXPECT_EQ(info->GetDescription(), c.description);
    EXPECT_EQ(info->GetDescriptionSID(), c.descriptionSID);
    EXPECT_EQ(info->IsVisible(), c.visible);
    EXPECT_EQ(info->IsChangeable(), c.changeable);
}

TEST_P(VideoEncoderEnumeration, ListsTheOfferedEntriesInOrderWithTheirDefault)
{
    const EnumerationCase& c = GetParam();
    // This is an ASSERT because the loop below asks for an item at each expected position, and a
    // shorter list would make it read past the end.
    ASSERT_EQ(list->GetCount(), ListedCount());
    ULONG index = 0;
    for (const EntryCase& entry : c.entries) {
        // Skipping without advancing index keeps it a position in the list rather than in the
        // table.
        if (!entry.listed)
            continue;
        auto* item = dynamic_cast<PROP_ENUM_ENTRY*>(list->GetItem(index));
        ASSERT_NE(item, nullptr) << entry.key;
        EXPECT_EQ(item->lValue, entry.value) << entry.key;
        EXPECT_EQ(item->GetName(), entry.name) << entry.key;
        ++index;
    }
    EXPECT_EQ(list->GetDefaultIndex(), static_cast<LONG>(c.defaultIndex));
    EXPECT_EQ(list->GetChoice(), static_cast<LONG>(c.defaultIndex));
    // Starts as a failure code so that S_OK afterwards can only have been written by
    // GetSelectedValue.
    HRESULT outcome = E_FAIL;
    EXPECT_EQ(list->GetSelectedValue(&outcome), c.entries[c.defaultIndex].value);
    EXPECT_EQ(outcome, S_OK);
}

TEST_P(VideoEncoderEnumeration, PersistsEveryEntryUnderItsKey)
{
    const EnumerationCase& c = GetParam();
    pugi::xml_document doc = ParseSaved(object.get());
    pugi::xml_node root = doc.child(c.className);
    ASSERT_TRUE(root);
    // The whole attribute set is compared as one string, so an added, missing or renamed attribute
    // fails even if the values checked below are right.
    EXPECT_EQ(AttributeNames(root),
              "dwDefPropIndex dwDescrSID dwNameSID dwUserChoice hrChangeable hrVisible sDescr sName");
    EXPECT_EQ(root.attribute("dwDefPropIndex").as_uint(), c.defaultIndex);
    EXPECT_EQ(root.attribute("dwUserChoice").as_uint(), c.defaultIndex);
    // Counts every table entry, listed or not, because withheld entries are stored too. Together
    // with the lookups by key below, this rules out extra child elements.
    EXPECT_EQ(std::distance(root.children().begin(), root.children().end()),
              static_cast<std::ptrdiff_t>(c.entries.size()));
    for (const EntryCase& entry : c.entries) {
        pugi::xml_node element = root.child(entry.key);
        ASSERT_TRUE(element) << entry.key;
        EXPECT_EQ(AttributeNames(element), "dwDescrSID dwNameSID hrVisible lValue sDescr sName") << entry.key;
        // value() returns a C string, so EXPECT_STREQ is needed; EXPECT_EQ on two char pointers
        // would compare addresses.
        EXPECT_STREQ(element.attribute("sName").value(), entry.name) << entry.key;
        EXPECT_EQ(element.attribute("dwNameSID").as_uint(), entry.nameSID) << entry.key;
        EXPECT_STREQ(element.attribute("sDescr").value(), entry.description) << entry.key;
        EXPECT_EQ(element.attribute("dwDescrSID").as_uint(), entry.descriptionSID) << entry.key;
        EXPECT_EQ(element.attribute("hrVisible").as_int(), entry.visible) << entry.key;
        EXPECT_EQ(element.attribute("lValue").as_int(), entry.value) << entry.key;
    }
}

// Tries the first index past the end and a negative one. A refused call must also leave the
// earlier choice in place, so the state is compared as well as the result.
TEST_P(VideoEncoderEnumeration, RefusesChoicesPastTheListAndKeepsTheChoice)
{
    const LONG before = list->GetChoice();
    EXPECT_EQ(list->SetChoice(static_cast<LONG>(ListedCount())), E_FAIL);
    EXPECT_EQ(list->SetChoice(-1), E_FAIL);
    EXPECT_EQ(list->GetChoice(), before);
}

TEST_P(VideoEncoderEnumeration, OnlyTheEncoderProfileNotifiesAChangedChoice)
{
    const EnumerationCase& c = GetParam();
    CountingSink sink;
    // Classes without dependencies never get the sink, so their expected count stays 0.
    if (CPSCommonPropertyDependencies* dependencies = object->AsDependencies())
        dependencies->m_pSink = &sink;
    // Picks an index that differs from the default: 1 when the default is 0, otherwise 0, as for
    // CPropVideoQuality with default 2. Each row lists at least two entries, so the index is
    // valid.
    const LONG other = c.defaultIndex == 0 ? 1 : 0;

    // Selecting the current choice again succeeds but is not a change, so it must not notify. This
    // has to run before the real change, while the count is still 0.
    EXPECT_EQ(list->SetChoice(list->GetChoice()), S_OK);
    EXPECT_EQ(sink.calls, 0);
    EXPECT_EQ(list->SetChoice(other), S_OK);
    EXPECT_EQ(list->GetChoice(), other);
    EXPECT_EQ(sink.calls, c.notifies ? 1 : 0);
    if (c.notifies) {
        EXPECT_EQ(sink.last, object.get());
    }
}

// The choice is moved off its default first, since a reader that ignored the stored choice would
// otherwise still produce the right one. Comparing the saved texts then covers the remaining
// stored fields.
TEST_P(VideoEncoderEnumeration, ReadsBackAChangedChoice)
{
    const LONG other = GetParam().defaultIndex == 0 ? 1 : 0;
    ASSERT_EQ(list->SetChoice(other), S_OK);
    std::unique_ptr<CPSDOM> copy(CreateFromXmlString(SaveToXmlString(object.get())));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->AsStaticList()->GetChoice(), other);
    EXPECT_EQ(SaveToXmlString(copy.get()), SaveToXmlString(object.get()));
}

INSTANTIATE_TEST_SUITE_P(Video, VideoEncoderEnumeration, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<EnumerationCase>& info) {
                             // GoogleTest needs unique test names made of letters, digits and
                             // underscores, which the class names satisfy.
                             return std::string(info.param.className);
                         });

// For this entry 5 is both the position and the value, so neither SetChoice nor SelectByValue may
// reach it, and the choice stays at 0.
TEST(EncoderProfile, Asl5IsPersistedButNeverOffered)
{
    RegisterVideoSettingsClasses();
    CPropEncoderProfile profile;
    EXPECT_EQ(profile.SetChoice(5), E_FAIL);
    EXPECT_EQ(profile.SelectByValue(5), E_FAIL);
    EXPECT_EQ(profile.GetChoice(), 0);

    // The member is edited directly because the list gives no access to it. Text and flag now
    // differ from what the constructor sets, so finding them in the copy proves they came from the
    // XML. Even with hrVisible set to S_OK the list still has five entries.
    profile.ePROFILE_ASL5.sName = "Stored ASL5";
    profile.ePROFILE_ASL5.hrVisible = S_OK;
    std::unique_ptr<CPSDOM> copy(CreateFromXmlString(SaveToXmlString(&profile)));
    auto* read = dynamic_cast<CPropEncoderProfile*>(copy.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ePROFILE_ASL5.sName, "Stored ASL5");
    EXPECT_EQ(read->ePROFILE_ASL5.hrVisible, S_OK);
    EXPECT_EQ(read->ePROFILE_ASL5.lValue, 5);
    EXPECT_EQ(read->GetCount(), 5u);
}

// The list ends at index 1, so 2 is refused both as position and as value, while the entry is
// still written under its own key.
TEST(ContentType, CartoonIsPersistedButNeverOffered)
{
    CPropContentType content;
    EXPECT_EQ(content.SetChoice(2), E_FAIL);
    EXPECT_EQ(content.SelectByValue(2), E_FAIL);
    EXPECT_EQ(content.GetChoice(), 0);
    pugi::xml_document doc = ParseSaved(&content);
    EXPECT_STREQ(doc.child("CPropContentType").child("eCONTENT_CARTOON").attribute("sName").value(), "Carton");
}

struct RatioCase {
    ULONG choice;
    HRESULT result;
    LONG width;
    LONG height;
};

TEST(DisplayAspectRatio, RatioFollowsTheChoiceIndex)
{
    // Choice 0 reports -1 by -1 instead of 1:1, although its packed value is 0x00010001. Choice 4
    // is the first index past the four entries, and 0xFFFFFFFF is what -1 becomes in a ULONG.
    const RatioCase cases[] = {
        {0, S_OK, -1, -1}, {1, S_OK, 4, 3}, {2, S_OK, 16, 9}, {3, S_OK, 221, 100},
        {4, E_INVALIDARG, 0, 0}, {0xFFFFFFFF, E_INVALIDARG, 0, 0},
    };
    for (const RatioCase& c : cases) {
        CPropDisplayAspectRatio ratio;
        // Out-of-range choices only come from documents, which store them unchecked.
        ratio.dwUserChoice = c.choice;
        // 77 matches no expected result, so each output must really be written, including the
        // zeros on failure.
        LONG width = 77;
        LONG height = 77;
        EXPECT_EQ(ratio.GetRatio(&width, &height), c.result) << c.choice;
        EXPECT_EQ(width, c.width) << c.choice;
        EXPECT_EQ(height, c.height) << c.choice;
    }
}

// Loading accepts an out-of-range choice as it stands; the refusal comes later, from GetRatio,
// which also zeroes both outputs.
TEST(DisplayAspectRatio, ChoiceReadFromADocumentOutsideTheListIsRefused)
{
    RegisterVideoSettingsClasses();
    CPropDisplayAspectRatio original;
    std::string text = SaveToXmlString(&original);
    const std::string stored = "dwUserChoice=\"0\"";
    // The first match is the right one because only the root element carries dwUserChoice. The
    // ASSERT stops the test if the default choice is no longer 0.
    const size_t at = text.find(stored);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, stored.size(), "dwUserChoice=\"4\"");
    std::unique_ptr<CPSDOM> read(CreateFromXmlString(text));
    auto* ratio = dynamic_cast<CPropDisplayAspectRatio*>(read.get());
    ASSERT_NE(ratio, nullptr);
    LONG width = 5;
    LONG height = 5;
    EXPECT_EQ(ratio->GetRatio(&width, &height), E_INVALIDARG);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(ratio->GetRatio(nullptr, &height), E_POINTER);
}

// Follows one choice through all its forms: the name gives index 2, the index gives the packed
// value, and GetRatio gives 16 by 9. It also shows that GetSelectedValue accepts null when the
// caller does not want the result code.
TEST(DisplayAspectRatio, ChoosingSixteenToNineGivesItsPackedValue)
{
    CPropDisplayAspectRatio ratio;
    ASSERT_EQ(ratio.SelectItem("16:9", 0, PSFIND_BY_NAME), S_OK);
    EXPECT_EQ(ratio.GetChoice(), 2);
    EXPECT_EQ(ratio.GetSelectedValue(nullptr), 0x00090010);
    LONG width = 0;
    LONG height = 0;
    EXPECT_EQ(ratio.GetRatio(&width, &height), S_OK);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 9);
}

} // namespace
