/*
 * Exercises the codec list CRavloBECmVideoSettings and the codec setting objects it holds. The
 * fixtures first register the classes by name, because the list, the parameterized suite and the
 * XML reader create codecs through that registry. Tests then change members either through
 * SetValue, SelectItem and similar calls, which run the change handlers, or by writing the value
 * field directly, which bypasses them. Results are checked on the objects, on a pugixml parse of
 * the saved text, or on an object read back from that text. The codec table drives two
 * parameterized suites and depends on its row order.
 */
#include "VideoSettingsTestSupport.h"

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfo.h"
#include "Ravlo2/PropertySystem/CPSStaticListBase.h"
#include "Ravlo2/PropertySystem/PROP_BOOL.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG2.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingWMV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The member must have a change part: AsDependencies returns null for objects without one, and the
// result is dereferenced unchecked.
bool Enabled(CPSDOM& member)
{
    return member.AsDependencies()->m_bEnabled;
}

// "class:name" of every item of a member list, in list order.
std::string ListSignature(CPSStaticListBase* list)
{
    // The separator goes before every item except the first, so a list of one has none. A member
    // with an empty name leaves nothing after the colon, as in "PROP_BOOL:", while an item without
    // property info shows "?".
    std::string signature;
    for (ULONG i = 0; i < list->GetCount(); ++i) {
        CPSDOM* item = list->GetItem(i);
        CPSCommonPropertyInfo* info = item->AsPropertyInfo();
        signature += (i ? " | " : "") + item->GetClassName() + ":" + (info ? info->GetName() : std::string("?"));
    }
    return signature;
}

class VideoSettings : public ::testing::Test {
protected:
    // Runs before each test, so the registration is repeated many times in one process and has to
    // tolerate that. Without it SelectItem and FindItem could not create a codec from its class
    // name.
    void SetUp() override { RegisterVideoSettingsClasses(); }
};

TEST_F(VideoSettings, NewSettingsHaveNoCodecAndDirectStreamOff)
{
    CRavloBECmVideoSettings settings;
    EXPECT_EQ(settings.GetCount(), 0u);
    // -1 stands for no choice. An index past the end yields null from GetItem, so index 0 of the
    // empty list is already out of range.
    EXPECT_EQ(settings.GetChoice(), -1);
    EXPECT_EQ(settings.GetItem(0), nullptr);
    EXPECT_EQ(settings.GetPropertyKind(), 5);
    EXPECT_EQ(settings.AsPropertiesVector(), nullptr);
    EXPECT_NE(settings.AsStaticList(), nullptr);
    EXPECT_EQ(settings.GetName(), "Video Codec");
    EXPECT_EQ(settings.GetNameSID(), 25758u);
    EXPECT_EQ(settings.GetDescription(), "Sets the active video codec.");
    EXPECT_EQ(settings.GetDescriptionSID(), 25759u);
    EXPECT_EQ(settings.IsVisible(), S_OK);
    EXPECT_EQ(settings.IsChangeable(), S_OK);
    EXPECT_FALSE(settings.bDirectStream.value);
    EXPECT_FALSE(settings.bDirectStream.defValue);
    EXPECT_EQ(settings.bDirectStream.lType, 3);
    EXPECT_EQ(settings.bDirectStream.sName, "Direct stream");
    EXPECT_EQ(settings.bDirectStream.dwNameSID, 25880u);
    EXPECT_EQ(settings.bDirectStream.sDescr, "Accept the input stream without conversion.");
    EXPECT_EQ(settings.bDirectStream.dwDescrSID, 25881u);

    pugi::xml_document doc = ParseSaved(&settings);
    pugi::xml_node root = doc.child("CRavloBECmVideoSettings");
    // The expected names follow the order in the document, so these two checks fix the order as
    // well as the set of names.
    EXPECT_EQ(AttributeNames(root), "dwDescrSID dwNameSID hrChangeable hrVisible sDescr sName");
    EXPECT_EQ(ChildNames(root), "bDirectStream vEncoders");
}

TEST_F(VideoSettings, SelectingACodecClassCreatesItOnFirstUse)
{
    CRavloBECmVideoSettings settings;
    EXPECT_EQ(settings.SelectItem("CRavloBECmVideoSettingZRV5", 0, 0), S_OK);
    ASSERT_EQ(settings.GetCount(), 1u);
    EXPECT_EQ(settings.GetChoice(), 0);
    CPSDOM* zrv5 = settings.GetItem(0);
    EXPECT_EQ(zrv5->GetClassName(), "CRavloBECmVideoSettingZRV5");

    // Selecting the same class again has to find the existing item. The unchanged pointer shows
    // that it was neither replaced nor duplicated, so settings already made in that codec survive.
    EXPECT_EQ(settings.SelectItem("CRavloBECmVideoSettingZRV5", 0, 0), S_OK);
    EXPECT_EQ(settings.GetCount(), 1u);
    EXPECT_EQ(settings.GetItem(0), zrv5);

    // A codec of a new class is appended and chosen, so the choice moves from 0 to 1 and the
    // earlier item keeps its index.
    EXPECT_EQ(settings.SelectItem("CRavloBECmVideoSettingWMV", 0, 0), S_OK);
    ASSERT_EQ(settings.GetCount(), 2u);
    EXPECT_EQ(settings.GetChoice(), 1);
    EXPECT_EQ(settings.GetItem(1)->GetClassName(), "CRavloBECmVideoSettingWMV");

    // Going back only moves the choice; the WMV item stays in the list.
    EXPECT_EQ(settings.SelectItem("CRavloBECmVideoSettingZRV5", 0, 0), S_OK);
    EXPECT_EQ(settings.GetChoice(), 0);
    EXPECT_EQ(settings.GetCount(), 2u);
}

TEST_F(VideoSettings, UnknownCodecsLeaveTheListAsItWas)
{
    CRavloBECmVideoSettings settings;
    ASSERT_EQ(settings.SelectItem("CRavloBECmVideoSettingMJPEG", 0, 0), S_OK);

    // A class name the registry cannot create gives E_OUTOFMEMORY from SelectItem, but only null
    // from FindItem. Neither call may add an item or move the choice, which the last two checks
    // confirm.
    EXPECT_EQ(settings.SelectItem("CRavloBECmVideoSettingNone", 0, 0), E_OUTOFMEMORY);
    EXPECT_EQ(settings.FindItem("CRavloBECmVideoSettingNone", 0, 0), nullptr);
    // With PSFIND_BY_NAME the text is compared with display names, so an unmatched one yields null
    // and creates nothing.
    EXPECT_EQ(settings.FindItem("No such display name", 0, PSFIND_BY_NAME), nullptr);
    EXPECT_EQ(settings.SelectItem(nullptr, 0, 0), E_POINTER);
    EXPECT_EQ(settings.FindItem(nullptr, 0, 0), nullptr);
    EXPECT_EQ(settings.GetCount(), 1u);
    EXPECT_EQ(settings.GetChoice(), 0);
}

TEST_F(VideoSettings, FindingAClassNameCreatesWithoutChoosing)
{
    CRavloBECmVideoSettings settings;
    ASSERT_EQ(settings.SelectItem("CRavloBECmVideoSettingFLV", 0, 0), S_OK);
    // FindItem with flags 0 takes a class name and adds the codec when the list lacks it, so a
    // lookup can change the list. The choice stays on the FLV item at index 0.
    CPSDOM* mpeg2 = settings.FindItem("CRavloBECmVideoSettingMPEG2", 0, 0);
    ASSERT_NE(mpeg2, nullptr);
    EXPECT_EQ(mpeg2->GetClassName(), "CRavloBECmVideoSettingMPEG2");
    EXPECT_EQ(settings.GetCount(), 2u);
    EXPECT_EQ(settings.GetChoice(), 0);
    EXPECT_EQ(settings.FindItem("CRavloBECmVideoSettingMPEG2", 0, 0), mpeg2);
    // The display name leads to the item created above, so the count stays at 2.
    EXPECT_EQ(settings.FindItem("MPEG2 Video encoder", 0, PSFIND_BY_NAME), mpeg2);
    EXPECT_EQ(settings.GetCount(), 2u);
}

TEST_F(VideoSettings, AssignmentCopiesCodecsAndChoiceAndDropsTheOldOnes)
{
    CRavloBECmVideoSettings source;
    ASSERT_EQ(source.SelectItem("CRavloBECmVideoSettingWMV", 0, 0), S_OK);
    ASSERT_EQ(source.SelectItem("CRavloBECmVideoSettingZRV5", 0, 0), S_OK);
    source.bDirectStream.value = true;
    source.sName = "Renamed";
    // ZRV5 was selected second and therefore sits at index 1; the static_cast relies on that
    // order. The bitrate of 900 differs from the default of 128, so a freshly built codec could
    // not pass for a copy.
    static_cast<CRavloBECmVideoSettingZRV5*>(source.GetItem(1))->iBitrate.value = 900;

    CRavloBECmVideoSettings target;
    // The target starts with a codec the source lacks, which tells replacing the list apart from
    // appending to it.
    ASSERT_EQ(target.SelectItem("CRavloBECmVideoSettingMPEG1", 0, 0), S_OK);
    target.Assign(source);

    // Equal XML covers the direct stream flag, the changed name and the codecs in one comparison.
    EXPECT_EQ(SaveToXmlString(&target), SaveToXmlString(&source));
    ASSERT_EQ(target.GetCount(), 2u);
    EXPECT_EQ(target.GetChoice(), 1);
    // The items must be separate objects, otherwise a later change to one list would show in the
    // other.
    EXPECT_NE(target.GetItem(1), source.GetItem(1));
    EXPECT_EQ(static_cast<CRavloBECmVideoSettingZRV5*>(target.GetItem(1))->iBitrate.value, 900);
}

TEST_F(VideoSettings, ZRV5DefaultsAsWritten)
{
    CRavloBECmVideoSettingZRV5 zrv5;
    pugi::xml_document doc = ParseSaved(&zrv5);
    pugi::xml_node root = doc.child("CRavloBECmVideoSettingZRV5");
    ASSERT_TRUE(root);
    EXPECT_EQ(AttributeNames(root), "dwDescrSID dwNameSID guidEncoder hrChangeable hrVisible sDescr sName");
    EXPECT_STREQ(root.attribute("guidEncoder").value(), "{4444BBA8-4D61-492B-B650-EE19B5E69811}");
    EXPECT_STREQ(root.attribute("sName").value(), "ZRV5 video encoder");
    EXPECT_STREQ(root.attribute("sDescr").value(), "ZRV5 video encoder");
    EXPECT_EQ(root.attribute("dwNameSID").as_uint(), 25932u);
    EXPECT_EQ(root.attribute("dwDescrSID").as_uint(), 25933u);
    // In the saved text the members come in byte order of their names, where capitals sort before
    // small letters, so iResize_width precedes interlaced. The member list of the same class keeps
    // a different order, as its row in CodecCases shows.
    EXPECT_EQ(ChildNames(root),
              "bBFrames bKeepAspectRatio bQuarterpel bUseQuant contentType dRCDeviation dwQuant eResize_method fourcc "
              "iBitrate iKFInterval iNumBFrames iResize_height iResize_width interlaced profile psychovisualLevel "
              "quality quantizationMode");
    // Enumerations save their selection as dwUserChoice, whereas plain members save value,
    // defValue and their limits.
    EXPECT_STREQ(root.child("fourcc").attribute("dwUserChoice").value(), "1");
    EXPECT_STREQ(root.child("quality").attribute("dwUserChoice").value(), "2");
    EXPECT_STREQ(root.child("psychovisualLevel").attribute("dwUserChoice").value(), "1");
    EXPECT_STREQ(root.child("dwQuant").attribute("value").value(), "90");
    EXPECT_STREQ(root.child("iKFInterval").attribute("value").value(), "300");
    EXPECT_STREQ(root.child("iBitrate").attribute("value").value(), "128");
    EXPECT_STREQ(root.child("iBitrate").attribute("minValue").value(), "8");
    EXPECT_STREQ(root.child("iBitrate").attribute("maxValue").value(), "8000");
    EXPECT_STREQ(root.child("iNumBFrames").attribute("value").value(), "1");
    // The starting value and defValue are separate: this member starts at 0.5 although its default
    // is 0.
    EXPECT_STREQ(root.child("dRCDeviation").attribute("value").value(), "0.5");
    // Doubles keep the decimal point even without a fraction and use a three-digit exponent, so 0
    // is written as "0." and 0.01 as "1.e-002". Comparing strings rather than numbers holds that
    // format in place.
    EXPECT_STREQ(root.child("dRCDeviation").attribute("defValue").value(), "0.");
    EXPECT_STREQ(root.child("dRCDeviation").attribute("step").value(), "1.e-002");
    EXPECT_STREQ(root.child("bBFrames").attribute("value").value(), "0");
    EXPECT_STREQ(root.child("bBFrames").attribute("dwDescrSID").value(), "25936");
    EXPECT_STREQ(root.child("bKeepAspectRatio").attribute("value").value(), "1");
    EXPECT_STREQ(root.child("eResize_method").attribute("dwUserChoice").value(), "0");
}

TEST_F(VideoSettings, ZRV5StartsWithEveryMemberEnabled)
{
    CRavloBECmVideoSettingZRV5 zrv5;
    // Most enumerations have no change part, so nothing to enable.
    for (ULONG i = 0; i < zrv5.GetCount(); ++i) {
        if (CPSCommonPropertyDependencies* dependencies = zrv5.GetItem(i)->AsDependencies()) {
            EXPECT_TRUE(dependencies->m_bEnabled) << i;
        }
    }
    // A codec reports kind 4, while the list that holds the codecs reports 5. The codec itself has
    // no change part; only some of its members do.
    EXPECT_EQ(zrv5.GetPropertyKind(), 4);
    EXPECT_EQ(zrv5.AsDependencies(), nullptr);
    EXPECT_EQ(zrv5.AsPropertiesVector(), nullptr);
}

// One switch of bBFrames from before to set, with the state expected of iNumBFrames afterwards.
// Switching on raises a count of 0 to 1 and keeps a count of 4. Switching off disables the member
// but leaves its number alone, so 3 stays 3.
struct BFramesCase {
    bool before;
    int numBFrames; // as read from a document
    bool set;
    bool enabled;
    int numAfter;
};

TEST_F(VideoSettings, BidirectionalEncodingSwitchesTheNumberOfBFrames)
{
    const BFramesCase cases[] = {
        {false, 0, true, true, 1},
        {false, 4, true, true, 4},
        {true, 0, false, false, 0},
        {true, 3, false, false, 3},
    };
    for (const BFramesCase& c : cases) {
        CRavloBECmVideoSettingZRV5 zrv5;
        // Both start values are written straight into the fields, so the handler has not run yet.
        // Only the SetValue call below triggers it, which makes the checked state the result of
        // that single change.
        zrv5.bBFrames.value = c.before;
        zrv5.iNumBFrames.value = c.numBFrames;
        zrv5.bBFrames.SetValue(c.set);
        EXPECT_EQ(Enabled(zrv5.iNumBFrames), c.enabled) << c.numBFrames << c.set;
        EXPECT_EQ(zrv5.iNumBFrames.value, c.numAfter) << c.numBFrames << c.set;
    }
}

// In these rows the profile decides whether bUseQuant is enabled, which holds only for
// "Unrestricted". The value of bUseQuant alone decides between the other two: true enables dwQuant
// and disables iBitrate, false does the reverse. With "Portable Device" and true, the expected
// flags are therefore false, false, true.
struct ProfileCase {
    const char* profile; // display name of the chosen entry
    bool useQuant;
    bool useQuantEnabled;
    bool bitrateEnabled;
    bool quantEnabled;
};

TEST_F(VideoSettings, EncoderProfileAndQuantizerDecideWhatApplies)
{
    // Each row starts from a new object whose bUseQuant is set first.
    const ProfileCase cases[] = {
        {"Unrestricted", false, true, true, false},
        {"Portable Device", true, false, false, true},
        {"Portable Device", false, false, true, false},
        {"High Definition", true, false, false, true},
        {"Unrestricted", true, true, false, true},
    };
    for (const ProfileCase& c : cases) {
        CRavloBECmVideoSettingZRV5 zrv5;
        // Leave the starting profile, so that every row's choice is a change.
        ASSERT_EQ(zrv5.profile.SetChoice(1), S_OK);
        // Setting the opposite value first makes the second call a real change whatever the
        // constructor left in the member.
        zrv5.bUseQuant.SetValue(!c.useQuant);
        zrv5.bUseQuant.SetValue(c.useQuant);
        ASSERT_EQ(zrv5.profile.SelectItem(c.profile, 0, PSFIND_BY_NAME), S_OK) << c.profile;
        const std::string row = std::string(c.profile) + (c.useQuant ? ", quantizer" : "");
        EXPECT_EQ(Enabled(zrv5.bUseQuant), c.useQuantEnabled) << row;
        EXPECT_EQ(Enabled(zrv5.iBitrate), c.bitrateEnabled) << row;
        EXPECT_EQ(Enabled(zrv5.dwQuant), c.quantEnabled) << row;
        // Disabling bUseQuant must not reset it; its value still selects between bitrate and
        // quantizer.
        EXPECT_EQ(zrv5.bUseQuant.value, c.useQuant) << row;
    }
}

TEST_F(VideoSettings, ResizeMethodSwitchesTheResizeMembers)
{
    // Of these values -1 alone disables the members. All rows share one object, so its place
    // between 0 and 2 tests both directions: enabled to disabled and back again.
    const struct {
        LONG method;
        bool enabled;
    } cases[] = {{0, true}, {-1, false}, {2, true}, {1, true}};
    CRavloBECmVideoSettingZRV5 zrv5;
    for (const auto& c : cases) {
        // SelectByValue looks for the entry carrying this value, not for a list position, which is
        // why a negative number is valid here.
        ASSERT_EQ(zrv5.eResize_method.SelectByValue(c.method), S_OK) << c.method;
        EXPECT_EQ(Enabled(zrv5.bKeepAspectRatio), c.enabled) << c.method;
        EXPECT_EQ(Enabled(zrv5.iResize_width), c.enabled) << c.method;
        EXPECT_EQ(Enabled(zrv5.iResize_height), c.enabled) << c.method;
    }
}

TEST_F(VideoSettings, ChangeHandlerIgnoresWhatItDoesNotControl)
{
    CRavloBECmVideoSettingZRV5 zrv5;
    // Null is an error, whereas a source the handler does not recognize gives S_FALSE, which still
    // counts as success under the COM macros.
    EXPECT_EQ(zrv5.OnChange(nullptr, 0), E_POINTER);
    // iBitrate controls nothing.
    EXPECT_EQ(zrv5.OnChange(&zrv5.iBitrate, 0), S_FALSE);
    // A controller of another name.
    PROP_BOOL other;
    other.sName = "Something else";
    PROP_BOOL dependent;
    // The dependent gives this controller something to control, unlike iBitrate above, so its name
    // is what makes the handler ignore it.
    ASSERT_EQ(AddDependent(&other, &dependent), S_OK);
    EXPECT_EQ(zrv5.OnChange(&other, 0), S_FALSE);
    // An object without a change part.
    EXPECT_EQ(zrv5.OnChange(&zrv5, 0), S_FALSE);
    // The ignored calls must have no side effect on members that real controllers switch.
    EXPECT_TRUE(Enabled(zrv5.iNumBFrames));
    EXPECT_TRUE(Enabled(zrv5.iBitrate));
}

TEST_F(VideoSettings, RangesRefuseOutOfRangeValuesAndKeepTheOldOnes)
{
    CRavloBECmVideoSettingZRV5 zrv5;
    // 7 and 8001 lie one step outside the range of 8 to 8000. A refused value is dropped rather
    // than clamped, so the bitrate stays at 128.
    EXPECT_EQ(zrv5.iBitrate.SetValue(7), E_INVALIDARG);
    EXPECT_EQ(zrv5.iBitrate.SetValue(8001), E_INVALIDARG);
    EXPECT_EQ(zrv5.iBitrate.value, 128);
    EXPECT_EQ(zrv5.iNumBFrames.SetValue(6), E_INVALIDARG);
    EXPECT_EQ(zrv5.dwQuant.SetValue(0), E_INVALIDARG);
    EXPECT_EQ(zrv5.dwQuant.SetValue(101), E_INVALIDARG);
    EXPECT_EQ(zrv5.dwQuant.value, 90u);
    EXPECT_EQ(zrv5.dRCDeviation.SetValue(1.5), E_INVALIDARG);
    EXPECT_EQ(zrv5.dRCDeviation.value, 0.5);
    // The upper limit itself is accepted, so the range is inclusive.
    EXPECT_EQ(zrv5.iKFInterval.SetValue(4000), S_OK);
    // A choice outside the list fails with E_FAIL, not the E_INVALIDARG of a value outside its
    // range, and the old choice stays.
    EXPECT_EQ(zrv5.fourcc.SetChoice(5), E_FAIL);
    EXPECT_EQ(zrv5.fourcc.GetChoice(), 1);
}

// Expected description of one codec class. The field text serves as both name and description,
// visible is the result of IsVisible, and list holds the exact output of ListSignature, so adding,
// renaming or moving a member means editing its row.
struct CodecCase {
    const char* className;
    const char* text;
    ULONG nameSID;
    ULONG descriptionSID;
    HRESULT visible;
    const char* guid;
    const char* list;
};

// GoogleTest prints a parameter through this operator, so failures show the class name instead of
// a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const CodecCase& c)
{
    return out << c.className;
}

const std::vector<CodecCase>& CodecCases()
{
    // The table is built on first call, which matters because the suites below are instantiated
    // during static initialization. ZRV5 has to remain the first row, since ResizableCodecCases
    // skips it by position.
    static const std::vector<CodecCase> cases = {
        {"CRavloBECmVideoSettingZRV5", "ZRV5 video encoder", 25932, 25933, S_OK,
         "{4444BBA8-4D61-492B-B650-EE19B5E69811}",
         "CPropEncoderProfile:Encoder Profile | CPropVideoQuality:Quality | CRavloBECmResizeMethod:Resize Method | "
         "PROP_BOOL: | CSampleProperty_int: | CSampleProperty_int: | PROP_BOOL:Use Quantizer | "
         "CSampleProperty_unsigned long:Average encoding quantizer | CSampleProperty_int:Encoding bitrate | "
         "CSampleProperty_int:Key frames interval | CSampleProperty_double:Rate control deviation | "
         "PROP_BOOL:Bidirectional encoding | CSampleProperty_int:Number of B-frames | "
         "CPropPsychovisualLevel:Psychovisual Level | CPropContentType:Content Type | "
         "CPropInterlaced:Input interlace | PROP_BOOL:Quarterpixel interpolation | "
         "CPropQuantizationMode:Quantization mode | CPropZRV5EncoderFOURCCs:ZRV5 encoders FOURCCs"},
        {"CRavloBECmVideoSettingWMV", "Windows media video encoder", 25934, 25935, S_FALSE,
         "{33564D57-0000-0010-8000-00AA00389B71}",
         "PROP_BOOL:Resize | PROP_BOOL: | CSampleProperty_int: | CSampleProperty_int: | "
         "CSampleProperty_int:Key frames interval | CSampleProperty_int:Encoding bitrate"},
        {"CRavloBECmVideoSettingMJPEG", "Windows MJPEG Compressor", 26150, 26151, S_OK,
         "{ADE6ED54-8EB4-4157-BC77-18D4C1D26D87}",
         "PROP_BOOL:Resize | PROP_BOOL: | CSampleProperty_int: | CSampleProperty_int: | "
         "CSampleProperty_int:Encoding bitrate"},
        {"CRavloBECmVideoSettingFLV", "FLV Compressor", 26132, 26133, S_OK, "{BF496285-29A0-4F8F-81DC-A540A8A5E3CD}",
         "PROP_BOOL:Resize | PROP_BOOL: | CSampleProperty_int: | CSampleProperty_int: | "
         "CSampleProperty_int:Encoding bitrate"},
        {"CRavloBECmVideoSettingMPEG1", "MPEG1 Video encoder", 26134, 26135, S_OK,
         "{04AD00DC-D809-4AC4-A4BE-A75A2FF31A03}",
         "PROP_BOOL:Resize | PROP_BOOL: | CSampleProperty_int: | CSampleProperty_int: | "
         "CSampleProperty_int:Encoding bitrate | CPropDisplayAspectRatio:Display aspect ratio"},
        {"CRavloBECmVideoSettingMPEG2", "MPEG2 Video encoder", 26136, 26137, S_OK,
         "{04AD00DC-D809-4AC4-A4BE-A75A2FF31A03}",
         "PROP_BOOL:Resize | PROP_BOOL: | CSampleProperty_int: | CSampleProperty_int: | "
         "CSampleProperty_int:Encoding bitrate | CPropVideoBitrateControlMode:Video Bitrate control mode | "
         "CSampleProperty_int: | CPropInterlaced:Input interlace | CSampleProperty_int: | CSampleProperty_int: | "
         "CPropDisplayAspectRatio:Display aspect ratio"},
    };
    return cases;
}

// Creates the codec by class name and sees it only through its base interfaces, so one test body
// serves all the classes in the table.
class VideoCodecSettings : public ::testing::TestWithParam<CodecCase> {
protected:
    void SetUp() override
    {
        // Registration has to come before the creation, which looks the class up by name.
        RegisterVideoSettingsClasses();
        object.reset(CPSClassRegistry::CreateObjectByClassName(GetParam().className));
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use object and list without checking them again.
        ASSERT_NE(object, nullptr);
        list = object->AsStaticList();
        ASSERT_NE(list, nullptr);
    }

    std::unique_ptr<CPSDOM> object;
    // Points at the list interface of object and owns nothing; it is valid only as long as object
    // is.
    CPSStaticListBase* list = nullptr;
};

TEST_P(VideoCodecSettings, DescribesItselfAndListsItsMembers)
{
    const CodecCase& c = GetParam();
    EXPECT_EQ(object->GetPropertyKind(), 4);
    EXPECT_EQ(object->AsDependencies(), nullptr);
    EXPECT_EQ(object->AsPropertiesVector(), nullptr);
    CPSCommonPropertyInfo* info = object->AsPropertyInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetName(), c.text);
    EXPECT_EQ(info->GetDescription(), c.text);
    EXPECT_EQ(info->GetNameSID(), c.nameSID);
    EXPECT_EQ(info->GetDescriptionSID(), c.descriptionSID);
    EXPECT_EQ(info->IsVisible(), c.visible);
    EXPECT_EQ(info->IsChangeable(), S_OK);
    // Compares classes, names and order of all members in one string.
    EXPECT_EQ(ListSignature(list), c.list);
    pugi::xml_document doc = ParseSaved(object.get());
    EXPECT_STREQ(doc.child(c.className).attribute("guidEncoder").value(), c.guid);
}

// Valid choices run from 0 to count - 1. The MJPEG codec has five members, so 4 is accepted, 5 and
// -1 give E_FAIL, and the choice stays at 4. Unlike the empty codec list, a codec starts with
// choice 0.
TEST_P(VideoCodecSettings, MemberListChoiceStaysWithinTheMembers)
{
    const LONG count = static_cast<LONG>(list->GetCount());
    EXPECT_EQ(list->GetDefaultIndex(), 0);
    EXPECT_EQ(list->GetChoice(), 0);
    EXPECT_EQ(list->SetChoice(count - 1), S_OK);
    EXPECT_EQ(list->GetChoice(), count - 1);
    EXPECT_EQ(list->SetChoice(count), E_FAIL);
    EXPECT_EQ(list->SetChoice(-1), E_FAIL);
    EXPECT_EQ(list->GetChoice(), count - 1);
}

// The ZRV5 encoder resizes by its resize method instead.
class ResizableVideoCodecSettings : public VideoCodecSettings {};

// Drops the first row by position, which leaves the five codecs that have a "Resize" switch.
std::vector<CodecCase> ResizableCodecCases()
{
    return std::vector<CodecCase>(CodecCases().begin() + 1, CodecCases().end());
}

TEST_P(ResizableVideoCodecSettings, ResizeSwitchEnablesTheResizeMembers)
{
    // The cast also turns a failed lookup into null, so the next check covers both a missing
    // member and one of another type.
    auto* resize = dynamic_cast<PROP_BOOL*>(list->FindItem("Resize", 0, PSFIND_BY_NAME));
    ASSERT_NE(resize, nullptr);
    EXPECT_FALSE(resize->value);
    EXPECT_FALSE(resize->defValue);
    EXPECT_EQ(resize->lType, 4);
    EXPECT_EQ(resize->dwNameSID, 25778u);
    EXPECT_EQ(resize->sDescr, "Save destination video in the new size.");
    EXPECT_EQ(resize->dwDescrSID, 25779u);
    // The repeated true checks that setting the same value again leaves the members enabled. The
    // last step checks that switching off disables them again.
    const struct {
        bool set;
        bool enabled;
    } steps[] = {{false, false}, {true, true}, {true, true}, {false, false}};
    for (const auto& step : steps) {
        resize->SetValue(step.set);
        // Items 1 to 3 are the members directly after the switch at index 0. The loop relies on
        // that order, which the list column of the table fixes.
        for (ULONG i = 1; i <= 3; ++i)
            EXPECT_EQ(Enabled(*list->GetItem(i)), step.enabled) << "item " << i << " after " << step.set;
    }
}

// GoogleTest accepts only letters, digits and underscores in parameter names and requires them to
// be unique; the class names meet both conditions.
std::string CodecCaseName(const ::testing::TestParamInfo<CodecCase>& info)
{
    return info.param.className;
}

INSTANTIATE_TEST_SUITE_P(Video, VideoCodecSettings, ::testing::ValuesIn(CodecCases()), CodecCaseName);
// Tests of the base fixture are not run for a derived one, so this suite contains only the resize
// test and repeats none of the others.
INSTANTIATE_TEST_SUITE_P(Video, ResizableVideoCodecSettings, ::testing::ValuesIn(ResizableCodecCases()),
                         CodecCaseName);

TEST_F(VideoSettings, WMVPersistsItsExternalEncoderFlag)
{
    CRavloBECmVideoSettingWMV wmv;
    // The flag is saved as an attribute of the codec's own element, not as a child, so it is
    // absent from the child names below and from the member list.
    wmv.bUseExternalEncoder = true;
    pugi::xml_document doc = ParseSaved(&wmv);
    pugi::xml_node root = doc.child("CRavloBECmVideoSettingWMV");
    EXPECT_STREQ(root.attribute("bUseExternalEncoder").value(), "1");
    EXPECT_EQ(ChildNames(root), "bKeepAspectRatio bResize iBitrate iKFInterval iResize_height iResize_width");
    std::unique_ptr<CPSDOM> read(CreateFromXmlString(SaveToXmlString(&wmv)));
    auto* copy = dynamic_cast<CRavloBECmVideoSettingWMV*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->bUseExternalEncoder);
}

TEST_F(VideoSettings, MPEG2ProfileMembersStayBareUntilAProfileSetsThem)
{
    CRavloBECmVideoSettingMPEG2 mpeg2;
    for (CPSTemplProp<int>* member : {&mpeg2.iQuality, &mpeg2.iGOPSize, &mpeg2.iIPFrameDistance}) {
        // Value and both limits are all 0, so the members have no usable range yet, and S_FALSE
        // keeps them hidden and fixed.
        EXPECT_EQ(member->value, 0);
        EXPECT_EQ(member->minValue, 0);
        EXPECT_EQ(member->maxValue, 0);
        EXPECT_EQ(member->IsVisible(), S_FALSE);
        EXPECT_EQ(member->IsChangeable(), S_FALSE);
    }
    EXPECT_EQ(mpeg2.eBRCMode.GetChoice(), 0);
    EXPECT_EQ(mpeg2.interlaced.GetChoice(), 0);
    EXPECT_EQ(mpeg2.eDisplayAspectRatio.GetChoice(), 0);
}

TEST_F(VideoSettings, ReadingRunsNoChangeHandler)
{
    CRavloBECmVideoSettingZRV5 source;
    // These direct writes build a state the handlers would not leave behind: B-frames on with a
    // count of 0, and the quantizer in use with the bitrate still enabled. Had reading run the
    // handlers, the count would be 1 and iBitrate disabled.
    source.bUseQuant.value = true;
    source.bBFrames.value = true;
    source.iNumBFrames.value = 0;
    std::unique_ptr<CPSDOM> read(CreateFromXmlString(SaveToXmlString(&source)));
    auto* copy = dynamic_cast<CRavloBECmVideoSettingZRV5*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->bUseQuant.value);
    EXPECT_EQ(copy->iNumBFrames.value, 0);
    EXPECT_TRUE(Enabled(copy->iBitrate));
    EXPECT_TRUE(Enabled(copy->dwQuant));
}

TEST_F(VideoSettings, DocumentsWithMissingPartsOrForeignClassesReadAsFarAsTheyGo)
{
    CRavloBECmVideoSettings source;
    ASSERT_EQ(source.SelectItem("CRavloBECmVideoSettingMJPEG", 0, 0), S_OK);
    ASSERT_EQ(source.SelectItem("CRavloBECmVideoSettingZRV5", 0, 0), S_OK);
    auto* zrv5 = static_cast<CRavloBECmVideoSettingZRV5*>(source.GetItem(1));
    // 50 and 2000 differ from the defaults of 300 and 128, so the checks can tell a value that was
    // read from one that was left alone.
    zrv5->iKFInterval.value = 50;
    zrv5->iBitrate.value = 2000;
    // The text is edited by hand below. Both class names are 27 characters long, and the
    // replacement no longer matches the search, so that loop ends.
    std::string text = SaveToXmlString(&source);

    // The first codec names a class nobody registered: it is skipped.
    for (size_t at = text.find("CRavloBECmVideoSettingMJPEG"); at != std::string::npos;
         at = text.find("CRavloBECmVideoSettingMJPEG", at))
        text.replace(at, 27, "CRavloBECmVideoSettingBogus");
    // The ZRV5 codec loses its iBitrate element and the value attribute of iKFInterval.
    const size_t bitrate = text.find("<iBitrate ", text.find("<v0001CRavloBECmVideoSettingZRV5"));
    ASSERT_NE(bitrate, std::string::npos);
    // The extra 2 removes the closing "/>" too, which keeps the document well formed.
    text.erase(bitrate, text.find("/>", bitrate) + 2 - bitrate);
    const size_t interval = text.find("value=\"50\"");
    ASSERT_NE(interval, std::string::npos);
    // The string value="50" is 10 characters long. The search is case-sensitive, so minValue,
    // maxValue and defValue cannot match it.
    text.erase(interval, 10);

    std::unique_ptr<CPSDOM> read(CreateFromXmlString(text));
    auto* settings = dynamic_cast<CRavloBECmVideoSettings*>(read.get());
    ASSERT_NE(settings, nullptr);
    // With the first codec skipped, ZRV5 moves from index 1 to index 0.
    ASSERT_EQ(settings->GetCount(), 1u);
    auto* codec = dynamic_cast<CRavloBECmVideoSettingZRV5*>(settings->GetItem(0));
    ASSERT_NE(codec, nullptr);
    // The two gaps read differently. A missing element leaves the member as constructed, here 128,
    // while an element without its value attribute sets the value to 0, not the default of 300.
    // The attributes still present, such as the maximum, are read as usual.
    EXPECT_EQ(codec->iBitrate.value, 128);
    EXPECT_EQ(codec->iKFInterval.value, 0);
    EXPECT_EQ(codec->iKFInterval.maxValue, 4000);
    // The stored choice 1 no longer names an item.
    EXPECT_EQ(settings->GetChoice(), -1);

    CRavloBECmVideoSettings placeholder;
    // The pointer starts out non-null so that the check can see the failed load clear it. The text
    // holds a ZRV5 codec, which is not the class asked for.
    CPSDOM* wrong = &placeholder;
    EXPECT_EQ(LoadFromXmlString(&wrong, SaveToXmlString(codec), "CRavloBECmVideoSettings"), E_INVALIDARG);
    EXPECT_EQ(wrong, nullptr);
}

} // namespace
