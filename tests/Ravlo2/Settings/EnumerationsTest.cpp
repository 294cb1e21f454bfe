/*
 * Checks seven enumeration classes against one table and then tests the rules that need a setup of
 * their own. The parameterised fixture creates a class by name through the registry and reaches it
 * through two views: the object itself for texts, saving and notification, and its static list for
 * choosing entries. Throughout, an index is a position in the list and a value is the number an
 * entry carries. The two often differ, and the stored choice is the index.
 */
#include "SettingsRoundTrip.h"

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/CDSCRavloBECmAudioBitrateMode.h"
#include "Ravlo2/Settings/CDSCRavloBECmAudioSettingsStereomode.h"
#include "Ravlo2/Settings/CPropContainer3GPPSpecification.h"
#include "Ravlo2/Settings/CPropContainerFormat.h"
#include "Ravlo2/Settings/CPropImageEnhanceMode.h"
#include "Ravlo2/Settings/CPropResizeMode.h"
#include "Ravlo2/Settings/CRavloBECmResizeMethod.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One expected entry. Its place in the vector is its list index, while value is the number the
// entry carries; values need be neither ordered nor unique.
struct EntryCase {
    const char* key; // null: the entry is not persisted
    LONG value;
    const char* name;
    ULONG nameSID;
    const char* description;
    ULONG descriptionSID;
    // Compared as a plain number and not as a yes or no, because one entry carries -1 next to the
    // usual S_OK (0) and S_FALSE (1).
    LONG visible;
};

// One table row: the state expected of a newly constructed object of one class, both in memory and
// in its saved document.
struct EnumerationCase {
    const char* className;
    const char* name;
    ULONG nameSID;
    const char* description;
    ULONG descriptionSID;
    LONG visible;
    // Attribute name under which the default index is saved. It varies between the classes and
    // must match the document letter for letter.
    const char* defaultIndexKey;
    // Also the expected first choice, since a new object has its default selected.
    ULONG defaultIndex;
    // True when AsDependencies returns an object to which a sink can be attached. Only the stereo
    // mode row has false here.
    bool notifies;
    std::vector<EntryCase> entries; // in list order
};

// The order of entries is part of the expectation. In the container row ASF has value 9 but index
// 8, and value 6 does not occur; in the 3GPP specification row value 4 occurs at indexes 2 and 3.
// Sorting or merging entries would change what a stored index selects.
const std::vector<EnumerationCase> kEnumerations = {
    {"CPropContainerFormat", "Container Format", 25804, "Sets the used container format.", 25805, S_FALSE,
        "dwDefPropIndex", 0, true,
        {
            {"eCONTAINERFORMAT_AVI", 0, "AVI", 25806, "Sets container to AVI", 25807, S_FALSE},
            {"eCONTAINERFORMAT_WMV", 1, "WMV", 25810, "Sets container to WMV", 25811, S_FALSE},
            {"eCONTAINERFORMAT_MPEG1", 2, "MPEG1", 25812, "Sets container to MPEG1", 25813, S_FALSE},
            {"eCONTAINERFORMAT_MPEG2", 3, "MPEG2", 25814, "Sets container to MPEG2", 25815, S_FALSE},
            {"eCONTAINERFORMAT_MP4", 4, "MP4", 25816, "Sets container to MP4", 25817, S_FALSE},
            {"eCONTAINERFORMAT_3GPP", 5, "3GPP", 25818, "Sets container to 3GPP", 25819, S_FALSE},
            {"eCONTAINERFORMAT_PSP", 7, "PSP", 25822, "Sets container to PSP", 25823, S_FALSE},
            {"eCONTAINERFORMAT_NINTENDO", 8, "Nintendo", 25824, "Sets container to Nintendo", 25825, S_FALSE},
            {"eCONTAINERFORMAT_ASF", 9, "ASF", 25808, "Sets container to ASF", 25809, S_FALSE},
            {"eCONTAINERFORMAT_FLV", 10, "Flash Video", 26158, "Sets container to Flash Video", 26159, S_FALSE},
            {"eCONTAINERFORMAT_AUDIO_MP3", 100, "Mp3", 26274, "Mp3", 26275, S_FALSE},
            {"eCONTAINERFORMAT_AUDIO_MPA", 101, "MPA", 26276, "MPA", 26277, S_FALSE},
            {"eCONTAINERFORMAT_AUDIO_OGG", 102, "OGG", 26278, "OGG", 26279, S_FALSE},
            {"eCONTAINERFORMAT_AUDIO_WMA", 103, "WMA", 26280, "WMA", 26281, S_FALSE},
            {"eCONTAINERFORMAT_AUDIO_WAVE", 104, "Wave", 26282, "Wave", 26283, S_FALSE},
            {"eCONTAINERFORMAT_AUDIO_MP4", 105, "Mp4 Audio", 25816, "Mp4 Audio", 25817, S_FALSE},
            {"eCONTAINERFORMAT_VIDEO_VCD", 11, "VCD Video", 26262, "Sets container to VCD Video", 26263, S_FALSE},
            {"eCONTAINERFORMAT_VIDEO_SVCD", 12, "SVCD Video", 26264, "Sets container to SVCD Video", 26265,
                S_FALSE},
            {"eCONTAINERFORMAT_VIDEO_MVCD", 13, "MVCD Video", 26266, "Sets container to MVCD Video", 26267,
                S_FALSE},
            {"eCONTAINERFORMAT_VIDEO_DVD", 14, "DVD Video", 26268, "Sets container to DVD Video", 26269, S_FALSE},
            {"eCONTAINERFORMAT_VIDEO_MPEG2_TS", 15, "Mpeg2 Video TS", 26270, "Sets container to Mpeg2 Video TS",
                26270, S_FALSE},
            {"eCONTAINERFORMAT_VIDEO_MPEG_TS_HD", 16, "Mpeg Video HD TS", 26272,
                "Sets container to Mpeg Video HD TS", 26273, S_FALSE},
        }},
    {"CPropContainer3GPPSpecification", "3GPP Specification", 25792, "3GPP Specification: 3GPP or 3GPP2", 25793,
        S_FALSE, "dwDefPropIndex", 0, true,
        {
            {"eSPECIFICATION_3GPP", 2, "3GPP", 25794, "Container Type 3GPP", 25795, S_OK},
            {"eSPECIFICATION_3GPP_DOCO", 6, "3GPP (DoCoMo/NTT)", 25796, "Container Type 3GPP for DoCoMo (NTT)",
                25797, S_OK},
            {"eSPECIFICATION_3GPP2", 4, "3GPP2", 25798, "Container Type 3GPP2", 25799, S_OK},
            {"eSPECIFICATION_3GPP2_KDDI", 4, "3GPP2 (au/KDDI)", 25800, "Container Type 3GPP2 for au (KDDI)", 25801,
                S_OK},
            {"eSPECIFICATION_3GPP2_VODA", 5, "3GPP2 (Vodafone)", 25802, "Container Type 3GPP2 for Vodafone", 25803,
                S_OK},
        }},
    {"CPropResizeMode", "Resize Mode", 26098, "Sets the used resize mode.", 26099, S_FALSE, "dwDefPropIndex", 0,
        true,
        {
            {"eRESIZEMODE_OFF", -1, "OFF", 26026, "Sets resize mode off", 26027, S_OK},
            {"eRESIZEMODE_STRETCH", 0, "Stretch", 26102, "Sets resize mode to stretch", 26103, S_OK},
            {"eRESIZEMODE_LETTERBOX", 1, "Letterbox", 26104, "Sets resize mode to letterbox", 26105, S_OK},
            {"eRESIZEMODE_NONLINSTRETCH", 2, "Stretch Borders", 26100, "Sets resize mode to stretch borders", 26101,
                S_OK},
            {"eRESIZEMODE_CUT", 3, "Cut", 26106, "Sets resize mode to cut", 26107, S_OK},
            {"eRESIZEMODE_PAN_SCAN", 4, "Pan and Scan", 26108, "Sets resize mode to Pan and Scan", 26109, S_OK},
        }},
    {"CPropImageEnhanceMode", "Image Enhance Mode", 26110, "Sets the used image enhancer mode.", 26111, S_OK,
        "dwDefPropIndex", 0, true,
        {
            {"eIMAGEENHANCEMODE_OFF", -1, "Off", 26112, "Sets enhance mode to of", 26113, S_OK},
            {"eIMAGEENHANCEMODE_FAST", 1, "Fast", 26114, "Sets resize mode to fast", 26115, S_OK},
            {"eIMAGEENHANCEMODE_BICUBIC", 2, "", 0, "", 0, S_FALSE},
            {"eIMAGEENHANCEMODE_NN", 3, "", 0, "", 0, S_FALSE},
            {"eIMAGEENHANCEMODE_SPLINE16", 4, "", 0, "", 0, S_FALSE},
            {"eIMAGEENHANCEMODE_SPLINE32", 5, "", 0, "", 0, S_FALSE},
            {"eIMAGEENHANCEMODE_LANC3", 6, "", 0, "", 0, S_FALSE},
            {"eIMAGEENHANCEMODE_BALANCED", 7, "Balanced", 26116, "Sets resize mode to balanced", 26117, S_OK},
            {"eIMAGEENHANCEMODE_BEST", 8, "Best", 26118, "Sets resize mode to best", 26119, S_OK},
            {"eIMAGEENHANCEMODE_ODU", 9, "", 0, "", 0, S_FALSE},
        }},
    {"CRavloBECmResizeMethod", "Resize Method", 26024, "Resize method type", 26025, S_OK, "m_dwDefaultMethod", 0,
        true,
        {
            {nullptr, -1, "Off", 26026, "No resize", 26027, S_OK},
            {"eeResizeNormal", 0, "Normal", 26028, "Normal resize method", 26029, S_OK},
            {"eeResizeSoft", 1, "Soft", 26022, "Soft resize method", 26023, S_OK},
            {"eeResizeSharp", 2, "Sharp", 26030, "Sharp resize method", 26031, S_OK},
        }},
    {"CDSCRavloBECmAudioBitrateMode", "Bitrate control mode", 25912, "Bitrate control mode", 25913, S_OK,
        "dwDeafultMode", 0, true,
        {
            {"eeCBR", 0, "CBR", 25914, "Constant bitrate (CBR)", 25915, S_OK},
            {"eeABR", 1, "ABR", 25916, "Average bitrate (ABR)", 25917, S_OK},
            {"eeVBR", 2, "VBR", 25918, "Variable bitrate (VBR)", 25919, S_OK},
            {"eeQBR", 3, "QBR", 25920, "Quality based bitrate control (QBR)", 25920, -1},
        }},
    {"CDSCRavloBECmAudioSettingsStereomode", "Stereo mode", 25894, "MP3(Layer III)stereo mode", 25895, S_OK,
        "dwDeafultMode", 1, false,
        {
            {"eeSTEREO", 0, "Stereo", 25898, "Stereo", 25899, S_OK},
            {"eeJSTEREO", 1, "Joint Stereo", 25900, "Joint Stereo", 25901, S_OK},
            {"eeDUALCHANNEL", 2, "Dual Channel", 25896, "Dual Channel", 25897, S_OK},
            {"eeMONO", 3, "Mono", 25902, "Mono", 25903, S_OK},
        }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EnumerationCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const EnumerationCase& c, std::ostream* os) { *os << c.className; }

// Takes the place of a real listener and remembers how often it was called and for which object.
class CountingSink : public CPSCommonPropertyDependenciesOnChange {
public:
    HRESULT OnChange(CPSDOM* changed, LONG) override
    {
        ++calls;
        last = changed;
        return S_OK;
    }
    int calls = 0;
    // Not owned; it is only compared by address.
    CPSDOM* last = nullptr;
};

// Each test runs once per table row on a newly created object, so a choice made in one run cannot
// affect another.
class Enumerations : public ::testing::TestWithParam<EnumerationCase> {
protected:
    void SetUp() override
    {
        // The registry has to know the classes before one is created by name. A failed ASSERT in
        // SetUp makes GoogleTest skip the test body, which is why the tests use m_object and
        // m_list without checking them again.
        RegisterSettingsTestClasses();
        m_object.reset(CPSClassRegistry::CreateObjectByClassName(GetParam().className));
        ASSERT_NE(m_object, nullptr);
        m_list = dynamic_cast<CPSStaticEnumertorList*>(m_object->AsStaticList());
        ASSERT_NE(m_list, nullptr);
    }

    std::unique_ptr<CPSDOM> m_object;
    // Second view of the object that m_object owns, valid only as long as that object lives.
    CPSStaticEnumertorList* m_list = nullptr;
};

TEST_P(Enumerations, TextsFlagsAndEntriesInListOrder)
{
    const EnumerationCase& row = GetParam();
    EXPECT_EQ(m_object->GetPropertyKind(), PSKIND_ENUMERATION);
    CPSCommonPropertyInfo* info = m_object->AsPropertyInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetName(), row.name);
    EXPECT_EQ(info->GetNameSID(), row.nameSID);
    EXPECT_EQ(info->GetDescription(), row.description);
    EXPECT_EQ(info->GetDescriptionSID(), row.descriptionSID);
    EXPECT_EQ(info->IsVisible(), row.visible);
    EXPECT_EQ(info->IsChangeable(), S_OK);
    EXPECT_EQ(m_object->AsDependencies() != nullptr, row.notifies);
    EXPECT_EQ(m_list->GetDefaultIndex(), static_cast<LONG>(row.defaultIndex));
    EXPECT_EQ(m_list->GetChoice(), static_cast<LONG>(row.defaultIndex));

    // Stops on a wrong count, because the loop would otherwise ask for indexes the list may not
    // have.
    ASSERT_EQ(m_list->GetCount(), row.entries.size());
    for (size_t i = 0; i < row.entries.size(); ++i) {
        const EntryCase& expected = row.entries[i];
        auto* entry = dynamic_cast<PROP_ENUM_ENTRY*>(m_list->GetItem(static_cast<ULONG>(i)));
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->lValue, expected.value) << i;
        EXPECT_EQ(entry->sName, expected.name) << i;
        EXPECT_EQ(entry->dwNameSID, expected.nameSID) << i;
        EXPECT_EQ(entry->sDescr, expected.description) << i;
        EXPECT_EQ(entry->dwDescrSID, expected.descriptionSID) << i;
        EXPECT_EQ(entry->hrVisible, expected.visible) << i;
    }
}

// Parses the saved text with pugixml directly, so the names in the document are checked without
// relying on the reading code of the property system.
TEST_P(Enumerations, DocumentCarriesEveryKeyedEntryUnderItsKey)
{
    const EnumerationCase& row = GetParam();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(SaveToXmlString(m_object.get()).c_str()));
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), row.className);
    // 99 is what pugixml returns here for an absent attribute. No row expects it, so a missing
    // attribute cannot pass for a real 0.
    EXPECT_EQ(root.attribute(row.defaultIndexKey).as_uint(99), row.defaultIndex);
    EXPECT_EQ(root.attribute("dwUserChoice").as_uint(99), row.defaultIndex);
    EXPECT_EQ(root.attribute("sName").value(), std::string(row.name));
    EXPECT_EQ(root.attribute("hrChangeable").as_int(99), 0);

    size_t keyed = 0;
    for (const EntryCase& expected : row.entries) {
        // The Off entry of the resize method has no key and is not written. That class has four
        // entries, of which three are counted and three child elements are expected below.
        if (expected.key == nullptr)
            continue;
        ++keyed;
        const pugi::xml_node entry = root.child(expected.key);
        ASSERT_FALSE(entry.empty()) << expected.key;
        EXPECT_EQ(entry.attribute("lValue").as_int(99), expected.value) << expected.key;
        EXPECT_STREQ(entry.attribute("sName").value(), expected.name) << expected.key;
        EXPECT_EQ(entry.attribute("hrVisible").as_int(99), expected.visible) << expected.key;
    }
    // Equal numbers rule out additional elements, which the lookup by key above would not notice.
    EXPECT_EQ(static_cast<size_t>(std::distance(root.children().begin(), root.children().end())), keyed);
}

TEST_P(Enumerations, SetChoiceRefusesIndexesPastTheEntriesAndNotifiesOnlyChanges)
{
    const EnumerationCase& row = GetParam();
    CountingSink sink;
    // A class without a dependencies object gets no sink, and its counter must then stay at 0.
    if (CPSCommonPropertyDependencies* dependencies = m_object->AsDependencies())
        dependencies->m_pSink = &sink;
    const LONG count = static_cast<LONG>(row.entries.size());
    const LONG initial = m_list->GetChoice();

    // The count is the first index past the end, for example 22 for the container formats.
    EXPECT_EQ(m_list->SetChoice(count), E_FAIL);
    EXPECT_EQ(m_list->SetChoice(-1), E_FAIL);
    EXPECT_EQ(m_list->GetChoice(), initial);
    // Choosing the current entry again succeeds but is no change, so the sink has still not been
    // called.
    EXPECT_EQ(m_list->SetChoice(initial), S_OK);
    EXPECT_EQ(sink.calls, 0);

    // The modulo keeps the index in range, and with more than one entry the result differs from
    // the start. The stereo mode, with default 1 of 4 entries, moves to 2.
    const LONG other = (initial + 1) % count;
    EXPECT_EQ(m_list->SetChoice(other), S_OK);
    EXPECT_EQ(m_list->GetChoice(), other);
    // The calls above added nothing to the counter, so a count of 1 belongs to this change alone.
    EXPECT_EQ(sink.calls, row.notifies ? 1 : 0);
    if (row.notifies) {
        EXPECT_EQ(sink.last, m_object.get());
    }
}

// Where a value occurs twice, the lookup takes the first match. Value 4 of the 3GPP specification
// is tried for the entries at 2 and 3, and both times the choice must be 2.
TEST_P(Enumerations, SelectByValueChoosesTheFirstEntryWithTheValue)
{
    const EnumerationCase& row = GetParam();
    for (const EntryCase& expected : row.entries) {
        ASSERT_EQ(m_list->SelectByValue(expected.value), S_OK);
        size_t first = 0;
        // Needs no bound, because the entry being tested is itself in the list and ends the loop
        // at the latest.
        while (row.entries[first].value != expected.value)
            ++first;
        EXPECT_EQ(m_list->GetChoice(), static_cast<LONG>(first)) << expected.value;
        // Starts as a failure code, so S_OK can only come from the call.
        HRESULT outcome = E_FAIL;
        EXPECT_EQ(m_list->GetSelectedValue(&outcome), expected.value);
        EXPECT_EQ(outcome, S_OK);
    }
}

// The class name becomes part of the test name. GoogleTest wants these names unique and made of
// letters, digits or underscores, so a second row for the same class would be rejected.
INSTANTIATE_TEST_SUITE_P(All, Enumerations, ::testing::ValuesIn(kEnumerations),
    [](const ::testing::TestParamInfo<EnumerationCase>& info) { return std::string(info.param.className); });

class EnumerationRules : public ::testing::Test {
protected:
    void SetUp() override { RegisterSettingsTestClasses(); }
};

TEST_F(EnumerationRules, ValuesThatNoEntryHasAreRefusedAndKeepTheChoice)
{
    CPropContainerFormat format;
    CPropImageEnhanceMode enhance;
    CPropContainer3GPPSpecification flavour3GPP;
    CDSCRavloBECmAudioBitrateMode bitrateMode;
    // Each number is missing from its list: 6 lies between 3GPP (5) and PSP (7), 0 between Off
    // (-1) and Fast (1), 3 between the specification values 2 and 4, and 4 follows the last
    // bitrate mode.
    const std::pair<CPSStaticEnumertorList*, LONG> cases[] = {
        {&format, 6},
        {&enhance, 0},
        {&flavour3GPP, 3},
        {&bitrateMode, 4},
    };
    for (const auto& [list, missing] : cases) {
        // Moves away from the default index 0, so a refusal that reset the choice would show
        // below.
        ASSERT_EQ(list->SetChoice(1), S_OK);
        EXPECT_EQ(list->SelectByValue(missing), E_FAIL) << missing;
        EXPECT_EQ(list->SetEntryVisibleByValue(missing, true), E_FAIL) << missing;
        EXPECT_EQ(list->FindEntryByValue(missing), nullptr) << missing;
        EXPECT_EQ(list->GetChoice(), 1) << missing;
    }
}

TEST_F(EnumerationRules, ContainerFormatIndexesAreNotValues)
{
    CPropContainerFormat format;
    HRESULT outcome = E_FAIL;
    EXPECT_EQ(format.GetSelectedValue(&outcome), CONTAINERFORMAT_AVI);
    // Pairs in which position and value differ, such as index 15 with the MP4 audio value 105 and
    // index 21 with 16.
    const std::pair<LONG, LONG> indexToValue[] = {{8, CONTAINERFORMAT_ASF}, {7, CONTAINERFORMAT_NINTENDO},
        {9, CONTAINERFORMAT_FLV}, {15, CONTAINERFORMAT_AUDIO_MP4}, {21, CONTAINERFORMAT_VIDEO_MPEG_TS_HD}};
    for (const auto& [index, value] : indexToValue) {
        ASSERT_EQ(format.SetChoice(index), S_OK);
        EXPECT_EQ(format.GetSelectedValue(&outcome), value);
        EXPECT_EQ(outcome, S_OK);
    }
    // With 22 entries the last index is 21. The refusal leaves the choice where the loop ended.
    EXPECT_EQ(format.SetChoice(22), E_FAIL);
    EXPECT_EQ(format.GetChoice(), 21);
}

// Shows that the document stores the index. If it stored the value 4, the lookup would end at
// index 2 and the KDDI entry would come back as the plain 3GPP2 one.
TEST_F(EnumerationRules, StoredChoiceOfTheSecond3GPP2EntryReadsBackAsItself)
{
    CPropContainer3GPPSpecification flavour3GPP;
    ASSERT_EQ(flavour3GPP.SetChoice(3), S_OK);
    std::unique_ptr<CPSDOM> read(CreateFromXmlString(SaveToXmlString(&flavour3GPP)));
    auto* copy = dynamic_cast<CPropContainer3GPPSpecification*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetChoice(), 3);
    // The outcome pointer may be null when the caller does not need the status.
    EXPECT_EQ(copy->GetSelectedValue(nullptr), 4);
    ASSERT_EQ(copy->SelectByValue(4), S_OK);
    EXPECT_EQ(copy->GetChoice(), 2);
}

TEST_F(EnumerationRules, ResizeMethodWritesItsKeysInByteOrderWithoutTheOffEntry)
{
    CRavloBECmResizeMethod method;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(SaveToXmlString(&method).c_str()));
    std::string attributes;
    for (const pugi::xml_attribute& attribute : doc.document_element().attributes())
        attributes += std::string(attribute.name()) + " ";
    std::string children;
    for (const pugi::xml_node& child : doc.document_element().children())
        children += std::string(child.name()) + " ";
    EXPECT_EQ(attributes, "dwDescrSID dwNameSID dwUserChoice hrChangeable hrVisible m_dwDefaultMethod sDescr sName ");
    // The list order is Normal, Soft, Sharp, but the document sorts names by bytes, which puts
    // Sharp ahead of Soft. The order of elements therefore says nothing about list indexes.
    EXPECT_EQ(children, "eeResizeNormal eeResizeSharp eeResizeSoft ");

    // A document cannot reach the Off entry, and an absent entry element keeps the constructed entry.
    std::unique_ptr<CPSDOM> read(CreateFromXmlString(
        "<CRavloBECmResizeMethod dwUserChoice=\"2\"><eeResizeSoft lValue=\"7\" sName=\"S\"/></CRavloBECmResizeMethod>"));
    auto* copy = dynamic_cast<CRavloBECmResizeMethod*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->eeResizeOff.sName, "Off");
    EXPECT_EQ(copy->eeResizeOff.lValue, -1);
    EXPECT_EQ(copy->eeResizeNormal.sName, "Normal");
    EXPECT_EQ(copy->eeResizeSoft.lValue, 7);
    // Index 2 counts the unsaved Off entry: Off is 0, Normal 1 and Soft 2. The result is 7 because
    // the document replaced the value carried by Soft.
    EXPECT_EQ(copy->GetSelectedValue(nullptr), 7);
}

TEST_F(EnumerationRules, ChoiceReadFromADocumentFallsBackToTheDefault)
{
    std::unique_ptr<CPSDOM> read(
        CreateFromXmlString("<CPropResizeMode dwUserChoice=\"40\" dwDefPropIndex=\"2\"/>"));
    auto* mode = dynamic_cast<CPropResizeMode*>(read.get());
    ASSERT_NE(mode, nullptr);
    // Reading does not check the index against the six entries. The 40 is kept as it came, and the
    // range only matters once the value is asked for.
    EXPECT_EQ(mode->GetChoice(), 40);
    HRESULT outcome = E_FAIL;
    // 40 selects nothing, so the default index 2 is used, which is Letterbox with value 1. S_FALSE
    // tells the caller that this is a fallback.
    EXPECT_EQ(mode->GetSelectedValue(&outcome), 1);
    EXPECT_EQ(outcome, S_FALSE);
    // Indexes end at 5, so now neither the choice nor the default is usable. The call returns a
    // marker number, and the outcome is what tells it from a real value.
    mode->m_dwDefaultIndex = 6;
    EXPECT_EQ(mode->GetSelectedValue(&outcome), -2147483647);
    EXPECT_EQ(outcome, E_FAIL);
}

TEST_F(EnumerationRules, AssignCopiesTextsEntriesAndIndexesWithoutNotifying)
{
    CPropImageEnhanceMode source;
    ASSERT_EQ(source.SetChoice(8), S_OK);
    source.m_dwDefaultIndex = 7;
    source.sName = "Renamed";
    source.eIMAGEENHANCEMODE_NN.hrVisible = S_OK;
    source.eIMAGEENHANCEMODE_NN.sName = "Nearest";

    CPropImageEnhanceMode target;
    CountingSink sink;
    target.m_pSink = &sink;
    target.Assign(source);
    // Choice, default and texts have all changed, yet Assign reports nothing. A listener does not
    // learn of the new state this way.
    EXPECT_EQ(sink.calls, 0);
    EXPECT_EQ(target.GetChoice(), 8);
    EXPECT_EQ(target.GetDefaultIndex(), 7);
    EXPECT_EQ(target.GetCount(), 10u);
    // After the copy the list must still lead to the members of the target. Pointers taken over
    // from the source would dangle once it is destroyed.
    EXPECT_EQ(target.GetItem(3), &target.eIMAGEENHANCEMODE_NN);
    EXPECT_EQ(SaveToXmlString(&target), SaveToXmlString(&source));

    CRavloBECmResizeMethod method;
    method.eeResizeOff.sName = "None";
    CRavloBECmResizeMethod methodCopy;
    methodCopy.Assign(method);
    // Checked on the member itself, since the Off entry is not saved and comparing documents would
    // miss a difference.
    EXPECT_EQ(methodCopy.eeResizeOff.sName, "None");
}

// An hrVisible of -1 is neither S_OK nor S_FALSE. Selecting by value does not look at it, so
// visibility does not protect an entry from being chosen.
TEST_F(EnumerationRules, QualityBasedModeIsSelectableThoughItsVisibilityIsNeither)
{
    CDSCRavloBECmAudioBitrateMode mode;
    ASSERT_EQ(mode.SelectByValue(AUDIOBITRATEMODE_QBR), S_OK);
    EXPECT_EQ(mode.GetChoice(), 3);
    EXPECT_EQ(mode.eeQBR.IsVisible(), -1);
}

} // namespace
