/*
 * Tests file format settings whose codecs, enumerations and simple values influence one another. A
 * real change made through SetChoice, SelectByValue or SetValue notifies the settings object,
 * whose handler then adjusts the extension, the two-pass flag, enabled states and codec
 * visibility. Writing a field such as value or dwUserChoice directly runs no handler, and the
 * tests use that to prepare a state. Reading and assigning bypass the rules as well. The last two
 * tests cover the device format classes.
 */
#include "SettingsRoundTrip.h"
#include "VideoSettingsTestSupport.h"

#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfo.h"
#include "Ravlo2/Settings/CRavloBECmDeviceFormatSettings.h"
#include "Ravlo2/Settings/CRavloBECmDeviceScreenSize.h"
#include "Ravlo2/Settings/CRavloBECmFileFormatSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Only for members that have a dependencies object, because the returned pointer is used
// unchecked.
bool Enabled(CPSDOM& member)
{
    return member.AsDependencies()->m_bEnabled;
}

struct CountingSink : CPSCommonPropertyDependenciesOnChange {
    HRESULT OnChange(CPSDOM*, LONG) override
    {
        ++calls;
        return S_OK;
    }
    int calls = 0;
};

class FileFormatSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both sets are registered because the tests add audio and video codecs by class name and
        // read whole settings back.
        RegisterSettingsTestClasses();
        RegisterVideoSettingsClasses();
    }
};

// Describes the object before any rule has run. The 3GPP specification, hint tracks and chapter
// support are therefore still enabled, although choosing AVI later would disable all three.
TEST_F(FileFormatSettings, ConstructionState)
{
    CRavloBECmFileFormatSettings format;
    EXPECT_EQ(format.GetPropertyKind(), 4);
    EXPECT_EQ(format.AsPropertyInfo(), nullptr);
    EXPECT_EQ(format.AsDependencies(), nullptr);
    EXPECT_EQ(format.AsPropertiesVector(), nullptr);
    EXPECT_EQ(format.eContainerFormat.GetSelectedValue(nullptr), 0);
    EXPECT_EQ(format.sFileExt.value, "avi");
    EXPECT_EQ(format.sFileExt.defValue, "avi");
    EXPECT_EQ(format.sFileExt.IsVisible(), S_FALSE);
    EXPECT_EQ(format.sFileExt.IsChangeable(), S_FALSE);
    EXPECT_TRUE(format.sFileExt.bCanNullLength);
    EXPECT_FALSE(format.bTwoPassEncoding.value);
    EXPECT_FALSE(format.bChangeFrameRate.value);
    // The default is true while the flag itself starts false. The frame rate below starts
    // disabled, in line with the current value and not with the default.
    EXPECT_TRUE(format.bChangeFrameRate.defValue);
    EXPECT_EQ(format.bChangeFrameRate.lType, 4);
    EXPECT_EQ(format.dFrameRate.value, 25);
    EXPECT_EQ(format.dFrameRate.minValue, 0.1);
    EXPECT_EQ(format.dFrameRate.maxValue, 120);
    EXPECT_FALSE(Enabled(format.dFrameRate));
    EXPECT_TRUE(Enabled(format.e3GPPSpecification));
    EXPECT_TRUE(Enabled(format.bMP4UseHintTracks));
    EXPECT_TRUE(Enabled(format.bMP4UseChapterSupport));
    EXPECT_EQ(format.llSplittingSize.IsVisible(), S_FALSE);
    EXPECT_EQ(format.llSplittingSize.maxValue, 0);

    // Fixes the index of each member. This order is independent of the saved elements further
    // down, which are sorted by name.
    const CPSDOM* expectedList[] = {
        &format.m_CmVideo, &format.m_CmAudio, &format.eContainerFormat, &format.eResizeMode,
        &format.eImageEnhanceMode, &format.e3GPPSpecification, &format.bMP4UseHintTracks,
        &format.bMP4UseChapterSupport, &format.sFileExt, &format.bChangeFrameRate, &format.dFrameRate,
        &format.llSplittingSize, &format.bTwoPassEncoding,
    };
    ASSERT_EQ(format.GetCount(), 13u);
    for (ULONG i = 0; i < 13; ++i)
        EXPECT_EQ(format.GetItem(i), expectedList[i]) << i;
    EXPECT_EQ(format.SetChoice(12), S_OK);
    // Thirteen members give the indexes 0 to 12, and the refused 13 leaves 12 selected.
    EXPECT_EQ(format.SetChoice(13), E_FAIL);
    EXPECT_EQ(format.GetChoice(), 12);

    pugi::xml_document doc = ParseSaved(&format);
    pugi::xml_node root = doc.child("CRavloBECmFileFormatSettings");
    EXPECT_EQ(AttributeNames(root), "");
    EXPECT_EQ(ChildNames(root), "bChangeFrameRate bMP4UseChapterSupport bMP4UseHintTracks bTwoPassEncoding "
                                "dFrameRate e3GPPSpecification eContainerFormat eImageEnhanceMode eResizeMode "
                                "llSplittingSize m_CmAudio m_CmVideo sFileExt");
    EXPECT_STREQ(root.child("dFrameRate").attribute("step").value(), "0.1");
    EXPECT_STREQ(root.child("bMP4UseHintTracks").attribute("sDescr").value(),
                 "Set this value to on in order to support hint tracks. This is often necessary for streaming.");
}

// One container choice and the state its rules must leave behind. The index is a list position and
// not a container value: 8 is ASF, whose value is 9.
struct ContainerCase {
    ULONG index;
    const char* extension; // "old" when left alone
    bool twoPass;          // two-pass starts on
    bool specificationEnabled;
    bool chapterEnabled;
    // Expected visibility of the Lame audio codec after the choice.
    bool lameVisible;
};

TEST_F(FileFormatSettings, ContainerFormatSetsExtensionTwoPassOptionsAndCodecs)
{
    // Two-pass starts on, so false means a rule switched it off and true that it was left alone.
    // Row 1, WMV, sets the extension, switches two-pass off, disables the options and hides Lame.
    // Row 4, MP4, keeps extension and two-pass and enables chapter support.
    const ContainerCase cases[] = {
        {0, "avi", true, false, false, true},   {1, "wmv", false, false, false, false},
        {2, "mpg", false, false, false, true},  {3, "mpg", false, false, false, true},
        {4, "old", true, false, true, true},    {5, "old", true, true, false, false},
        {6, "psp", true, false, false, false},  {7, "asf", false, false, false, false},
        {8, "asf", true, false, false, true},   {9, "old", true, false, false, true},
        {10, "old", true, false, false, true},  {12, "old", true, false, false, true},
        {15, "old", true, false, false, true},  {16, "old", true, false, false, true},
        {19, "old", true, false, false, true},  {21, "old", true, false, false, true},
    };
    for (const ContainerCase& c : cases) {
        CRavloBECmFileFormatSettings format;
        ASSERT_EQ(format.m_CmAudio.SelectItem("CRavloBECmAudioSettingsLameEncoder", 0, 0), S_OK);
        CPSDOM* lame = format.m_CmAudio.GetItem(0);
        // Sets the opposite of what is expected, so the final visibility can only come from the
        // rule.
        lame->AsPropertyInfo()->SetVisible(c.lameVisible ? false : true);
        // A text that no rule writes, which makes an untouched extension recognisable.
        format.sFileExt.value = "old";
        format.bTwoPassEncoding.value = true;
        // Start elsewhere, so that the choice is a change.
        format.eContainerFormat.dwUserChoice = c.index == 9 ? 0 : 9;

        ASSERT_EQ(format.eContainerFormat.SetChoice(static_cast<LONG>(c.index)), S_OK) << c.index;
        const std::string row = "list index " + std::to_string(c.index);
        EXPECT_EQ(format.sFileExt.value, c.extension) << row;
        EXPECT_EQ(format.bTwoPassEncoding.value, c.twoPass) << row;
        EXPECT_EQ(Enabled(format.e3GPPSpecification), c.specificationEnabled) << row;
        EXPECT_EQ(Enabled(format.bMP4UseChapterSupport), c.chapterEnabled) << row;
        // Stays off even for MP4, because this list holds a single audio codec and hint tracks
        // depend on the third.
        EXPECT_FALSE(Enabled(format.bMP4UseHintTracks)) << row;
        EXPECT_EQ(lame->AsPropertyInfo()->IsVisible(), c.lameVisible ? S_OK : S_FALSE) << row;
    }
}

// A choice of -1 means that none is made, which the row with an empty codec list needs.
struct HintTrackCase {
    int codecs;
    LONG choice;
    bool hintEnabled;
};

TEST_F(FileFormatSettings, MP4EnablesHintTracksOnlyForTheThirdAudioCodec)
{
    const char* const codecs[] = {"CRavloBECmAudioSettingsLameEncoder", "CRavloBECmAudioSettingsAMREncoder",
                                  "CRavloBECmAudioSettingsAACEncoder"};
    // With three codecs only choice 2 enables hint tracks. The row with two codecs and the second
    // chosen shows that being last in the list is not enough, and the last row shows that an empty
    // list is handled.
    const HintTrackCase cases[] = {{3, 2, true}, {3, 1, false}, {3, 0, false}, {2, 1, false}, {0, -1, false}};
    for (const HintTrackCase& c : cases) {
        CRavloBECmFileFormatSettings format;
        // The codecs are added in array order, so list index 2 is the AAC encoder.
        for (int i = 0; i < c.codecs; ++i)
            ASSERT_EQ(format.m_CmAudio.SelectItem(codecs[i], 0, 0), S_OK);
        if (c.choice >= 0) {
            ASSERT_EQ(format.m_CmAudio.SetChoice(c.choice), S_OK);
        }
        // This change evaluates the audio choice, so the codecs are set up before it.
        ASSERT_EQ(format.eContainerFormat.SelectByValue(CONTAINERFORMAT_MP4), S_OK);
        EXPECT_EQ(Enabled(format.bMP4UseHintTracks), c.hintEnabled) << c.codecs << " codecs, choice " << c.choice;
        EXPECT_TRUE(Enabled(format.bMP4UseChapterSupport));
        EXPECT_FALSE(Enabled(format.e3GPPSpecification));
    }
}

// MPEG1 and WMV both switch two-pass off. The flag starts false, so MPEG1 changes nothing and the
// count stays 0; SetValue(true) makes it 1, and the switch back to false by WMV makes it 2.
TEST_F(FileFormatSettings, TwoPassOffAgainSendsNoFurtherNotification)
{
    CRavloBECmFileFormatSettings format;
    CountingSink sink;
    format.bTwoPassEncoding.m_pSink = &sink;
    ASSERT_EQ(format.eContainerFormat.SelectByValue(CONTAINERFORMAT_MPEG1), S_OK);
    EXPECT_EQ(sink.calls, 0);
    format.bTwoPassEncoding.SetValue(true);
    EXPECT_EQ(sink.calls, 1);
    ASSERT_EQ(format.eContainerFormat.SelectByValue(CONTAINERFORMAT_WMV), S_OK);
    EXPECT_EQ(sink.calls, 2);
    EXPECT_FALSE(format.bTwoPassEncoding.value);
}

TEST_F(FileFormatSettings, ThreeGppFlavourChoosesTheExtension)
{
    const struct {
        ULONG index;
        const char* extension;
    } cases[] = {{0, "3gp"}, {1, "3gp"}, {2, "3g2"}, {3, "3g2"}, {4, "3gp"}};
    // Index 4 yields 3gp although its display name contains 3GPP2, so the extension cannot be
    // derived from the name of the entry.
    for (const auto& c : cases) {
        CRavloBECmFileFormatSettings format;
        ASSERT_EQ(format.eContainerFormat.SelectByValue(CONTAINERFORMAT_3GPP), S_OK);
        // Choosing the 3GPP container leaves the extension alone. It only follows when the flavour
        // changes.
        EXPECT_EQ(format.sFileExt.value, "avi");
        // Index 0 is selected from the start, so choosing it at once would be no change. Moving
        // the field to 1 first makes the handler run.
        format.e3GPPSpecification.dwUserChoice = c.index == 1 ? 0 : 1;
        ASSERT_EQ(format.e3GPPSpecification.SetChoice(static_cast<LONG>(c.index)), S_OK);
        EXPECT_EQ(format.sFileExt.value, c.extension) << c.index;
    }
    CRavloBECmFileFormatSettings format;
    // The container is still AVI here, so the flavour rule applies whatever the container is.
    // Value 4 belongs to indexes 2 and 3, and the first one is taken.
    ASSERT_EQ(format.e3GPPSpecification.SelectByValue(4), S_OK);
    EXPECT_EQ(format.e3GPPSpecification.GetChoice(), 2);
    EXPECT_EQ(format.sFileExt.value, "3g2");
}

TEST_F(FileFormatSettings, ChangeFrameRateSwitchesTheFrameRate)
{
    CRavloBECmFileFormatSettings format;
    // SetValue notifies the handler, which carries the flag over to the enabled state of the frame
    // rate.
    format.bChangeFrameRate.SetValue(true);
    EXPECT_TRUE(Enabled(format.dFrameRate));
    format.bChangeFrameRate.SetValue(false);
    EXPECT_FALSE(Enabled(format.dFrameRate));
    // The flag notifies only when it changes, so no handler runs here.
    format.dFrameRate.m_bEnabled = true;
    format.bChangeFrameRate.SetValue(false);
    EXPECT_TRUE(Enabled(format.dFrameRate));
}

// The return codes separate the cases: E_POINTER for a missing object, S_FALSE for one the handler
// has no rule for.
TEST_F(FileFormatSettings, ChangeHandlerIgnoresWhatItDoesNotControl)
{
    CRavloBECmFileFormatSettings format;
    EXPECT_EQ(format.OnChange(nullptr, 0), E_POINTER);
    EXPECT_EQ(format.OnChange(&format.dFrameRate, 0), S_FALSE);
    EXPECT_EQ(format.OnChange(&format.eResizeMode, 0), S_FALSE);
    PROP_BOOL other;
    other.sName = "Use hint tracks";
    PROP_BOOL dependent;
    // Gives the foreign flag a dependent, so S_FALSE cannot be explained by there being nothing to
    // switch.
    ASSERT_EQ(AddDependent(&other, &dependent), S_OK);
    EXPECT_EQ(format.OnChange(&other, 0), S_FALSE);
    EXPECT_EQ(format.sFileExt.value, "avi");
}

TEST_F(FileFormatSettings, BadValuesAreRefusedAndChangeNothing)
{
    CRavloBECmFileFormatSettings format;
    // The saved text serves as a snapshot, so one comparison shows whether a refused call altered
    // a persisted value.
    const std::string before = SaveToXmlString(&format);
    // The accepted range is 0.1 to 120, and the two numbers lie just outside it on either side.
    EXPECT_EQ(format.dFrameRate.SetValue(0.05), E_INVALIDARG);
    EXPECT_EQ(format.dFrameRate.SetValue(120.5), E_INVALIDARG);
    EXPECT_EQ(format.eContainerFormat.SetChoice(22), E_FAIL);
    // 6 would be a valid index, but no container entry carries it as a value.
    EXPECT_EQ(format.eContainerFormat.SelectByValue(6), E_FAIL);
    EXPECT_EQ(format.e3GPPSpecification.SetChoice(5), E_FAIL);
    EXPECT_EQ(format.eImageEnhanceMode.SelectByValue(0), E_FAIL);
    EXPECT_EQ(format.SetChoice(-1), E_FAIL);
    EXPECT_EQ(SaveToXmlString(&format), before);
    // Checked separately, because enabled states do not come back from a document and the text
    // comparison is no proof for them.
    EXPECT_TRUE(Enabled(format.e3GPPSpecification));
}

TEST_F(FileFormatSettings, ReadingKeepsPersistedValuesAndRunsNoHandler)
{
    CRavloBECmFileFormatSettings source;
    ASSERT_EQ(source.eContainerFormat.SelectByValue(CONTAINERFORMAT_WMV), S_OK);
    source.bChangeFrameRate.value = true;
    source.sFileExt.value = "custom";
    std::unique_ptr<CPSDOM> read(CreateFromXmlString(SaveToXmlString(&source)));
    auto* format = dynamic_cast<CRavloBECmFileFormatSettings*>(read.get());
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->eContainerFormat.GetSelectedValue(nullptr), CONTAINERFORMAT_WMV);
    // Had the WMV rule run while reading, this would be wmv.
    EXPECT_EQ(format->sFileExt.value, "custom");
    EXPECT_TRUE(format->bChangeFrameRate.value);
    // The flag came back true, but the enabled state is the one from construction. A loaded object
    // does not reflect the rules until a member changes.
    EXPECT_FALSE(Enabled(format->dFrameRate));
    EXPECT_TRUE(Enabled(format->e3GPPSpecification));
    EXPECT_TRUE(Enabled(format->bMP4UseChapterSupport));
}

// The handler recognises the container list by its sName, which is saved and restored with it. A
// document that carries another name, such as a translated one, gives settings whose container can
// be chosen without any rule running.
TEST_F(FileFormatSettings, RenamedContainerNoLongerDrivesTheRules)
{
    CRavloBECmFileFormatSettings source;
    source.eContainerFormat.sName = "Behälter";
    std::unique_ptr<CPSDOM> read(CreateFromXmlString(SaveToXmlString(&source)));
    auto* format = dynamic_cast<CRavloBECmFileFormatSettings*>(read.get());
    ASSERT_NE(format, nullptr);
    ASSERT_EQ(format->eContainerFormat.SelectByValue(CONTAINERFORMAT_WMV), S_OK);
    EXPECT_EQ(format->sFileExt.value, "avi");
    EXPECT_TRUE(Enabled(format->e3GPPSpecification));
}

TEST_F(FileFormatSettings, AssignmentCopiesEveryMemberWithoutRunningRules)
{
    CRavloBECmFileFormatSettings source;
    ASSERT_EQ(source.m_CmAudio.SelectItem("CRavloBECmAudioSettingsAACEncoder", 0, 0), S_OK);
    ASSERT_EQ(source.m_CmVideo.SelectItem("CRavloBECmVideoSettingZRV5", 0, 0), S_OK);
    ASSERT_EQ(source.eContainerFormat.SelectByValue(CONTAINERFORMAT_3GPP), S_OK);
    // Index 3 also turns the source extension into 3g2, so the copy has to carry something other
    // than the constructed avi.
    ASSERT_EQ(source.e3GPPSpecification.SetChoice(3), S_OK);
    source.bTwoPassEncoding.value = true;
    source.dFrameRate.value = 29.97;
    source.llSplittingSize.Init(1000000);
    source.llSplittingSize.value = 4096;
    ASSERT_EQ(source.eResizeMode.SetChoice(2), S_OK);
    ASSERT_EQ(source.eImageEnhanceMode.SetChoice(7), S_OK);
    source.bMP4UseChapterSupport.value = true;
    source.bMP4UseHintTracks.value = true;
    source.bChangeFrameRate.value = true;

    CRavloBECmFileFormatSettings target;
    // Gives the target a codec of its own, which tells replacing from appending: afterwards one
    // item must be left, and it must be the ZRV5 one.
    ASSERT_EQ(target.m_CmVideo.SelectItem("CRavloBECmVideoSettingWMV", 0, 0), S_OK);
    CountingSink sink;
    target.sFileExt.m_pSink = &sink;
    target.bTwoPassEncoding.m_pSink = &sink;
    target.Assign(source);

    EXPECT_EQ(SaveToXmlString(&target), SaveToXmlString(&source));
    // The extension and the two-pass flag both changed during Assign, and neither reported it.
    EXPECT_EQ(sink.calls, 0);
    EXPECT_EQ(target.m_CmVideo.GetCount(), 1u);
    EXPECT_EQ(target.m_CmVideo.GetItem(0)->GetClassName(), "CRavloBECmVideoSettingZRV5");
    // The assigned enumerations still drive the rules.
    ASSERT_EQ(target.eContainerFormat.SelectByValue(CONTAINERFORMAT_PSP), S_OK);
    EXPECT_EQ(target.sFileExt.value, "psp");
}

TEST_F(FileFormatSettings, MissingElementsKeepTheConstructedMembers)
{
    CRavloBECmFileFormatSettings source;
    ASSERT_EQ(source.m_CmVideo.SelectItem("CRavloBECmVideoSettingFLV", 0, 0), S_OK);
    ASSERT_EQ(source.eContainerFormat.SelectByValue(CONTAINERFORMAT_PSP), S_OK);
    std::string text = SaveToXmlString(&source);
    const size_t video = text.find("<m_CmVideo ");
    ASSERT_NE(video, std::string::npos);
    // 12 is the length of the closing tag, so the element goes with all its content and the
    // document stays well formed.
    text.erase(video, text.find("</m_CmVideo>") + 12 - video);
    const size_t extension = text.find("value=\"psp\"");
    ASSERT_NE(extension, std::string::npos);
    // 11 is the length of the attribute text. The element itself stays, which is the other case:
    // an absent element keeps the constructed state, an absent attribute does not.
    text.erase(extension, 11);

    CPSDOM* loaded = nullptr;
    ASSERT_EQ(LoadFromXmlString(&loaded, text, "CRavloBECmFileFormatSettings"), S_OK);
    // The loaded object belongs to the caller, and this frees it when the test ends.
    std::unique_ptr<CPSDOM> owner(loaded);
    auto* format = static_cast<CRavloBECmFileFormatSettings*>(loaded);
    EXPECT_EQ(format->m_CmVideo.GetCount(), 0u);
    EXPECT_EQ(format->m_CmVideo.sName, "Video Codec");
    // An element without its attribute reads the empty text.
    EXPECT_EQ(format->sFileExt.value, "");
    EXPECT_EQ(format->sFileExt.defValue, "avi");
    EXPECT_EQ(format->eContainerFormat.GetSelectedValue(nullptr), CONTAINERFORMAT_PSP);
}

TEST_F(FileFormatSettings, DeviceScreenSizeWritesItsConstructedValues)
{
    CRavloBECmDeviceScreenSize size;
    EXPECT_EQ(size.GetPropertyKind(), 0);
    EXPECT_EQ(size.AsPropertyInfo(), nullptr);
    EXPECT_EQ(size.AsDependencies(), nullptr);
    EXPECT_EQ(size.AsStaticList(), nullptr);
    pugi::xml_document doc = ParseSaved(&size);
    pugi::xml_node root = doc.child("CRavloBECmDeviceScreenSize");
    EXPECT_EQ(AttributeNames(root),
              "dwDescrSID dwHeight dwNameSID dwWidth hrChangeable hrVisible lRatioHeight lRatioWidth sDescr sName");
    EXPECT_STREQ(root.attribute("dwWidth").value(), "0");
    EXPECT_STREQ(root.attribute("dwHeight").value(), "0");
    // A new size is 0 by 0 with a ratio of -1 to 0, so the fields have to be filled in before
    // anything is divided by a height.
    EXPECT_STREQ(root.attribute("lRatioWidth").value(), "-1");
    EXPECT_STREQ(root.attribute("lRatioHeight").value(), "0");
}

TEST_F(FileFormatSettings, DeviceFormatListsItsTwoLists)
{
    CRavloBECmDeviceFormatSettings device;
    EXPECT_EQ(device.GetPropertyKind(), 4);
    EXPECT_EQ(device.AsPropertyInfo(), nullptr);
    EXPECT_EQ(device.AsDependencies(), nullptr);
    ASSERT_EQ(device.GetCount(), 2u);
    EXPECT_EQ(device.GetItem(0), &device.vDeviceFrameRate);
    EXPECT_EQ(device.GetItem(1), &device.vDeviceScreenSizes);
    EXPECT_EQ(device.SetChoice(1), S_OK);
    EXPECT_EQ(device.GetChoice(), 1);
    EXPECT_EQ(device.SetChoice(2), E_FAIL);
    EXPECT_EQ(device.GetChoice(), 1);
    // The default index is separate from the choice and stays 0 after 1 was selected.
    EXPECT_EQ(device.GetDefaultIndex(), 0);
    // Null is accepted here, whereas the handler of the file format settings answers it with
    // E_POINTER.
    EXPECT_EQ(device.OnChange(nullptr, 0), S_OK);
    pugi::xml_document doc = ParseSaved(&device);
    pugi::xml_node root = doc.child("CRavloBECmDeviceFormatSettings");
    // Texts and flags are written as attributes although AsPropertyInfo returns null, so that null
    // says nothing about what the document contains.
    EXPECT_EQ(AttributeNames(root), "dwDescrSID dwNameSID hrChangeable hrVisible sDescr sName");
    EXPECT_EQ(ChildNames(root), "vDeviceFrameRate vDeviceScreenSizes");
}

} // namespace
