// What single catalogue rows set beyond the common columns of the table.

#include "ProfileCatalogueLookup.h"

#include "Ravlo2/Settings/CRavloBECmAudioSettingsAACEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsG726Encoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsOGGEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsPCMEncoder.h"
#include "Ravlo2/Settings/CRavloBECmDeviceScreenSize.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingFLV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingWMV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace {

// The first codec settings of the class in a codec list; lists' own
// FindItem would create missing ones.
template <class Codec>
Codec* CodecIn(CPSStaticListBase& codecs)
{
    for (ULONG i = 0; i < codecs.GetCount(); ++i) {
        // The cast gives null for an item of another class, so the loop simply moves on to the
        // next one.
        if (auto* codec = dynamic_cast<Codec*>(codecs.GetItem(i)))
            return codec;
    }
    // Null means that the list has no such codec. Callers assert on the pointer before they read
    // through it, or use the pointer itself as the check for presence.
    return nullptr;
}

template <class Codec>
Codec* VideoCodec(CRavloBEProfile& profile)
{
    // Codec can't be deduced from the argument, so callers name the class they want, as in
    // VideoCodec<CRavloBECmVideoSettingZRV5>(profile).
    return CodecIn<Codec>(profile.m_CmFile.m_CmVideo);
}

template <class Codec>
Codec* AudioCodec(CRavloBEProfile& profile)
{
    return CodecIn<Codec>(profile.m_CmFile.m_CmAudio);
}

// The answer is an HRESULT, and just S_OK counts as yes. A SUCCEEDED test would also accept
// S_FALSE.
bool Shown(CPSCommonPropertyInfo& info) { return info.IsVisible() == S_OK; }
bool Changeable(CPSCommonPropertyInfo& info) { return info.IsChangeable() == S_OK; }

// Expects the fourteen-step MP3 list that Default07 and Default08 share. lDeafultValue is a
// position that GetValueAt turns into a rate, so the comparison is with the rate found there, 128,
// and not with the position.
void ExpectWideMp3Rates(CRavloBEProfile& profile)
{
    auto* lame = AudioCodec<CRavloBECmAudioSettingsLameEncoder>(profile);
    ASSERT_NE(lame, nullptr);
    EXPECT_EQ(lame->vBitrate.vlValues,
              (std::vector<LONG>{40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320}));
    EXPECT_EQ(lame->vBitrate.GetValueAt(lame->vBitrate.lDeafultValue), 128);
}

// Expects both the switch and the rate itself to be locked. A range in the table doesn't mean that
// the user can edit the value: the Default05 row allows 0.1 to 120 and still has to pass this
// check.
void ExpectFrameRateFixed(CRavloBEProfile& profile)
{
    EXPECT_FALSE(Changeable(profile.m_CmFile.bChangeFrameRate));
    EXPECT_FALSE(Changeable(profile.m_CmFile.dFrameRate));
}

// Shared by the WMV profiles Default24, Default27 and PocketPcWmv. Their table rows say that no
// audio codec is current, yet the Lame settings must still be in the audio list and visible.
void ExpectWmvAfterZrv5(CRavloBEProfile& profile)
{
    CRavloBECmVideoSettings& video = profile.m_CmFile.m_CmVideo;
    ASSERT_EQ(video.GetCount(), 2u);
    EXPECT_EQ(video.GetItem(0)->GetClassName(), "CRavloBECmVideoSettingZRV5");
    // With two items and ZRV5 at index 0, the WMV settings found below must be at index 1, so this
    // choice makes WMV the current codec.
    EXPECT_EQ(video.GetChoice(), 1);
    auto* wmv = VideoCodec<CRavloBECmVideoSettingWMV>(profile);
    ASSERT_NE(wmv, nullptr);
    EXPECT_TRUE(wmv->bResize.GetValue());
    EXPECT_FALSE(wmv->bKeepAspectRatio.GetValue());
    EXPECT_EQ(wmv->iKFInterval.GetValue(), 100);
    auto* lame = AudioCodec<CRavloBECmAudioSettingsLameEncoder>(profile);
    ASSERT_NE(lame, nullptr);
    EXPECT_TRUE(Shown(*lame));
}

// Pairs a table row with the checks that its columns can't express. The label must match the row's
// label letter for letter, because FindCatalogueRow compares with strcmp, and it also becomes part
// of the test name.
struct RowDetail {
    const char* label;
    std::function<void(CRavloBEProfile&)> check;
};

// Makes gtest show the label for a parameter, where it would otherwise print the raw bytes of the
// struct.
void PrintTo(const RowDetail& detail, std::ostream* os) { *os << detail.label; }

class CatalogueDetail : public ::testing::TestWithParam<RowDetail> {};

// Goes from the label to the table row, from the row's list, item and member to the built profile,
// and then runs the check. BuiltCatalogue hands the same manager to all tests in the process, so a
// check must only read: a change made here would still be there for the next one.
TEST_P(CatalogueDetail, IsSet)
{
    const CatalogueProfileRow* row = FindCatalogueRow(GetParam().label);
    ASSERT_NE(row, nullptr);
    CRavloBEProfile* profile = FindCatalogueProfile(BuiltCatalogue(row->list), *row);
    ASSERT_NE(profile, nullptr);
    GetParam().check(*profile);
}

// The lambdas run inside the test body, and a failed ASSERT in one leaves just that lambda or
// helper.
const RowDetail kDetails[] = {
    {"Default01",
     [](CRavloBEProfile& profile) {
         CRavloBECmFileFormatSettings& file = profile.m_CmFile;
         EXPECT_EQ(file.llSplittingSize.sName, "File splitting size");
         EXPECT_EQ(file.llSplittingSize.dwNameSID, 25776u);
         // The LL suffix is needed, since a shift by 40 doesn't fit a 32-bit int. The limit is
         // 1,099,511,627,776, whereas Default07 and Default08 stop at 1LL << 31, which is
         // 2,147,483,648.
         EXPECT_EQ(file.llSplittingSize.maxValue, 1LL << 40);
         EXPECT_EQ(file.llSplittingSize.step, 1);
         EXPECT_DOUBLE_EQ(file.dFrameRate.step, 0.01);
         auto* zrv5 = VideoCodec<CRavloBECmVideoSettingZRV5>(profile);
         ASSERT_NE(zrv5, nullptr);
         EXPECT_TRUE(Shown(zrv5->bUseQuant));
         EXPECT_EQ(zrv5->eResize_method.GetSelectedValue(nullptr), 0);
         EXPECT_EQ(zrv5->bKeepAspectRatio.dwNameSID, 25786u);
         EXPECT_FALSE(zrv5->bKeepAspectRatio.GetValue());
         EXPECT_EQ(zrv5->bKeepAspectRatio.lType, 4);
         EXPECT_EQ(zrv5->iResize_width.sName, "Width");
         EXPECT_EQ(zrv5->iResize_height.dwNameSID, 25788u);
         EXPECT_EQ(zrv5->iResize_width.step, 4);
         EXPECT_TRUE(Shown(file.eContainerFormat));
     }},
    {"Default05",
     [](CRavloBEProfile& profile) {
         auto* zrv5 = VideoCodec<CRavloBECmVideoSettingZRV5>(profile);
         ASSERT_NE(zrv5, nullptr);
         EXPECT_EQ(zrv5->fourcc.GetSelectedValue(nullptr), 4);
         EXPECT_EQ(zrv5->iKFInterval.GetValue(), 50);
         EXPECT_FALSE(zrv5->bBFrames.GetValue());
         ExpectFrameRateFixed(profile);
         EXPECT_FALSE(Changeable(profile.m_CmFile.eContainerFormat));
         // The audio list has to be hidden and locked as a whole, although the table row still
         // names G726 as the current codec.
         EXPECT_FALSE(Shown(profile.m_CmFile.m_CmAudio));
         EXPECT_FALSE(Changeable(profile.m_CmFile.m_CmAudio));
     }},
    {"Default07",
     [](CRavloBEProfile& profile) {
         EXPECT_EQ(profile.m_CmFile.llSplittingSize.maxValue, 1LL << 31);
         // The row's own container is 0. This checks that container 9, the one of the Default23
         // row, is offered as an alternative; Default08 does the same with container 4.
         EXPECT_EQ(profile.m_CmFile.eContainerFormat.FindEntryByValue(9)->hrVisible, S_OK);
         ExpectWideMp3Rates(profile);
         EXPECT_NE(AudioCodec<CRavloBECmAudioSettingsG726Encoder>(profile), nullptr);
     }},
    {"Default08",
     [](CRavloBEProfile& profile) {
         EXPECT_EQ(profile.m_CmFile.llSplittingSize.maxValue, 1LL << 31);
         EXPECT_EQ(profile.m_CmFile.eContainerFormat.FindEntryByValue(4)->hrVisible, S_OK);
         ExpectWideMp3Rates(profile);
         // Lame is the current codec of this row, so AAC is a second choice here with a bit rate
         // and sample rate of its own, which the table has no column for.
         auto* aac = AudioCodec<CRavloBECmAudioSettingsAACEncoder>(profile);
         ASSERT_NE(aac, nullptr);
         EXPECT_TRUE(Shown(*aac));
         EXPECT_EQ(aac->vBitrate.GetValue(nullptr), 128);
         EXPECT_EQ(aac->vSampletrate.GetValue(nullptr), 24000);
         EXPECT_FALSE(Shown(aac->eBitrateMode));
         EXPECT_FALSE(Shown(aac->nQuality));
     }},
    {"Default09",
     [](CRavloBEProfile& profile) {
         CRavloBECmFileFormatSettings& file = profile.m_CmFile;
         auto* zrv5 = VideoCodec<CRavloBECmVideoSettingZRV5>(profile);
         ASSERT_NE(zrv5, nullptr);
         EXPECT_TRUE(Shown(zrv5->fourcc));
         auto* lame = AudioCodec<CRavloBECmAudioSettingsLameEncoder>(profile);
         ASSERT_NE(lame, nullptr);
         // The row names AAC as the current codec and leaves the audio bit rate open, so 192
         // belongs to Lame as an alternative.
         EXPECT_EQ(lame->vBitrate.GetValue(nullptr), 192);
         EXPECT_NE(AudioCodec<CRavloBECmAudioSettingsOGGEncoder>(profile), nullptr);
         EXPECT_FALSE(file.bMP4UseHintTracks.GetValue());
         EXPECT_TRUE(file.bMP4UseChapterSupport.GetValue());
         // One option is off and the other on, but both must be visible and changeable whatever
         // their value.
         for (PROP_BOOL* option : {&file.bMP4UseHintTracks, &file.bMP4UseChapterSupport}) {
             EXPECT_TRUE(Shown(*option));
             EXPECT_TRUE(Changeable(*option));
         }
         // The default is stored apart from the value: the table row expects changeFrameRate to be
         // false while the default here is true. Default10 shows the same split, with a frame rate
         // of 25 in the row and a default of 30.
         EXPECT_TRUE(file.bChangeFrameRate.defValue);
     }},
    {"Default10",
     [](CRavloBEProfile& profile) {
         auto* zrv5 = VideoCodec<CRavloBECmVideoSettingZRV5>(profile);
         ASSERT_NE(zrv5, nullptr);
         EXPECT_TRUE(zrv5->bKeepAspectRatio.defValue);
         EXPECT_EQ(zrv5->iResize_width.step, 8);
         EXPECT_EQ(zrv5->iResize_height.step, 8);
         EXPECT_DOUBLE_EQ(profile.m_CmFile.dFrameRate.defValue, 30);
         EXPECT_TRUE(Shown(profile.m_CmFile.bTwoPassEncoding));
     }},
    {"Default18",
     [](CRavloBEProfile& profile) {
         CRavloBECmDeviceFormatSettings& device = profile.m_CmDevice;
         // Vectors compare element by element, so the order of the rates matters as much as the
         // rates.
         EXPECT_EQ(device.vDeviceFrameRate.vlValues, (std::vector<LONG>{15000, 25000, 30000}));
         EXPECT_EQ(device.vDeviceFrameRate.GetValue(nullptr), 15000);
         // Fatal on purpose, because items 0 and 1 are fetched and read below.
         ASSERT_EQ(device.vDeviceScreenSizes.GetCount(), 2u);
         EXPECT_EQ(device.vDeviceScreenSizes.GetChoice(), 0);
         auto* first = dynamic_cast<CRavloBECmDeviceScreenSize*>(device.vDeviceScreenSizes.GetItem(0));
         auto* second = dynamic_cast<CRavloBECmDeviceScreenSize*>(device.vDeviceScreenSizes.GetItem(1));
         ASSERT_TRUE(first && second);
         EXPECT_EQ(first->dwWidth, 160u);
         EXPECT_EQ(first->dwHeight, 120u);
         EXPECT_EQ(second->dwWidth, 320u);
         EXPECT_EQ(second->dwHeight, 240u);
     }},
    {"Default21",
     [](CRavloBEProfile& profile) {
         auto* zrv5 = VideoCodec<CRavloBECmVideoSettingZRV5>(profile);
         ASSERT_NE(zrv5, nullptr);
         // The width and the frame rate of this row are fixed, at 160 and 14. The height may range
         // from 90 to 128 and still has a step of 0.
         EXPECT_EQ(zrv5->iResize_width.step, 0);
         EXPECT_EQ(zrv5->iResize_height.step, 0);
         EXPECT_DOUBLE_EQ(profile.m_CmFile.dFrameRate.step, 0);
     }},
    {"Default23",
     [](CRavloBEProfile& profile) {
         auto* zrv5 = VideoCodec<CRavloBECmVideoSettingZRV5>(profile);
         ASSERT_NE(zrv5, nullptr);
         EXPECT_EQ(zrv5->fourcc.GetSelectedValue(nullptr), 4);
         EXPECT_EQ(zrv5->iKFInterval.GetValue(), 200);
         EXPECT_FALSE(zrv5->bBFrames.GetValue());
         ExpectFrameRateFixed(profile);
         EXPECT_FALSE(Changeable(profile.m_CmFile.eContainerFormat));
     }},
    {"Default24",
     [](CRavloBEProfile& profile) {
         ExpectWmvAfterZrv5(profile);
         // Fetched and asserted again because a fatal failure in the helper returns from the
         // helper alone, and this lambda would carry on.
         auto* wmv = VideoCodec<CRavloBECmVideoSettingWMV>(profile);
         ASSERT_NE(wmv, nullptr);
         EXPECT_EQ(wmv->iResize_width.step, 0);
         EXPECT_EQ(wmv->iResize_height.step, 264);
         ExpectFrameRateFixed(profile);
         EXPECT_FALSE(Changeable(profile.m_CmFile.eContainerFormat));
     }},
    {"Default27", ExpectWmvAfterZrv5},
    {"Default30",
     [](CRavloBEProfile& profile) {
         CRavloBECmFileFormatSettings& file = profile.m_CmFile;
         // The element type has to be spelled out: the properties are of different classes, so the
         // compiler couldn't deduce a common type from the braces. The base class pointer lets one
         // loop check them all.
         for (CPSCommonPropertyInfo* info : std::initializer_list<CPSCommonPropertyInfo*>{
                  &file.bChangeFrameRate, &file.dFrameRate, &file.bTwoPassEncoding}) {
             EXPECT_FALSE(Shown(*info));
             EXPECT_FALSE(Changeable(*info));
         }
         EXPECT_EQ(file.bTwoPassEncoding.dwNameSID, 25770u);
         EXPECT_EQ(file.bTwoPassEncoding.lType, 3);
         auto* pcm = AudioCodec<CRavloBECmAudioSettingsPCMEncoder>(profile);
         ASSERT_NE(pcm, nullptr);
         // The sample rate is hidden from the user, yet the table row still expects it to be
         // 44100.
         EXPECT_FALSE(Shown(pcm->vSampletrate));
     }},
    {"Default31",
     [](CRavloBEProfile& profile) {
         auto* flv = VideoCodec<CRavloBECmVideoSettingFLV>(profile);
         ASSERT_NE(flv, nullptr);
         EXPECT_TRUE(flv->bResize.GetValue());
         EXPECT_FALSE(flv->bKeepAspectRatio.GetValue());
         EXPECT_EQ(profile.m_CmFile.eResizeMode.GetSelectedValue(nullptr), -1);
         auto* lame = AudioCodec<CRavloBECmAudioSettingsLameEncoder>(profile);
         ASSERT_NE(lame, nullptr);
         EXPECT_EQ(lame->vSampletrate.vlValues, (std::vector<LONG>{22050, 44100}));
     }},
    {"HomeFast",
     [](CRavloBEProfile& profile) {
         auto* zrv5 = VideoCodec<CRavloBECmVideoSettingZRV5>(profile);
         ASSERT_NE(zrv5, nullptr);
         EXPECT_FALSE(Changeable(zrv5->quality));
         EXPECT_EQ(zrv5->psychovisualLevel.GetSelectedValue(nullptr), 0);
         EXPECT_DOUBLE_EQ(zrv5->dRCDeviation.value, 0.5);
         EXPECT_FALSE(Shown(zrv5->bUseQuant));
         EXPECT_TRUE(profile.m_CmFile.bChangeFrameRate.defValue);
         auto* lame = AudioCodec<CRavloBECmAudioSettingsLameEncoder>(profile);
         ASSERT_NE(lame, nullptr);
         // Ten steps starting at 80, without the 40 to 64 of the longer list, so
         // ExpectWideMp3Rates would fail here.
         EXPECT_EQ(lame->vBitrate.vlValues, (std::vector<LONG>{80, 96, 112, 128, 144, 160, 192, 224, 256, 320}));
         EXPECT_NE(AudioCodec<CRavloBECmAudioSettingsAACEncoder>(profile), nullptr);
     }},
    {"HomeHigh",
     [](CRavloBEProfile& profile) {
         auto* zrv5 = VideoCodec<CRavloBECmVideoSettingZRV5>(profile);
         ASSERT_NE(zrv5, nullptr);
         EXPECT_TRUE(Shown(zrv5->bUseQuant));
         EXPECT_EQ(zrv5->eResize_method.GetSelectedValue(nullptr), 0);
         EXPECT_FALSE(zrv5->bKeepAspectRatio.GetValue());
     }},
    {"HdBalanced",
     [](CRavloBEProfile& profile) {
         auto* zrv5 = VideoCodec<CRavloBECmVideoSettingZRV5>(profile);
         ASSERT_NE(zrv5, nullptr);
         EXPECT_TRUE(zrv5->bBFrames.GetValue());
         EXPECT_EQ(zrv5->iNumBFrames.GetValue(), 1);
         EXPECT_TRUE(zrv5->bQuarterpel.GetValue());
         EXPECT_NE(AudioCodec<CRavloBECmAudioSettingsAACEncoder>(profile), nullptr);
     }},
    {"MobileFast",
     [](CRavloBEProfile& profile) {
         EXPECT_TRUE(Shown(profile.m_CmFile.e3GPPSpecification));
         auto* zrv5 = VideoCodec<CRavloBECmVideoSettingZRV5>(profile);
         ASSERT_NE(zrv5, nullptr);
         EXPECT_EQ(zrv5->iKFInterval.GetValue(), 50);
         // AMR is the current codec in the table row; AAC just has to be present beside it.
         EXPECT_NE(AudioCodec<CRavloBECmAudioSettingsAACEncoder>(profile), nullptr);
     }},
    {"MobilePhone",
     [](CRavloBEProfile& profile) {
         auto* zrv5 = VideoCodec<CRavloBECmVideoSettingZRV5>(profile);
         ASSERT_NE(zrv5, nullptr);
         EXPECT_EQ(zrv5->iKFInterval.GetValue(), 50);
         EXPECT_EQ(zrv5->psychovisualLevel.GetSelectedValue(nullptr), 0);
         auto* aac = AudioCodec<CRavloBECmAudioSettingsAACEncoder>(profile);
         ASSERT_NE(aac, nullptr);
         // These values belong to AAC as the alternative, since the row has AMR as current and
         // leaves its own audio rates open.
         EXPECT_EQ(aac->vBitrate.GetValue(nullptr), 32);
         EXPECT_EQ(aac->vSampletrate.GetValue(nullptr), 16000);
     }},
    {"PocketPcWmv",
     [](CRavloBEProfile& profile) {
         ExpectWmvAfterZrv5(profile);
     }},
    {"Psp",
     [](CRavloBEProfile& profile) {
         auto* zrv5 = VideoCodec<CRavloBECmVideoSettingZRV5>(profile);
         ASSERT_NE(zrv5, nullptr);
         EXPECT_EQ(zrv5->iKFInterval.GetValue(), 100);
     }},
    {"NintendoDs",
     [](CRavloBEProfile& profile) {
         auto* zrv5 = VideoCodec<CRavloBECmVideoSettingZRV5>(profile);
         ASSERT_NE(zrv5, nullptr);
         EXPECT_EQ(zrv5->iKFInterval.GetValue(), 50);
         EXPECT_FALSE(zrv5->bBFrames.GetValue());
     }},
};

// The label serves as the test name suffix, giving names such as
// Catalogue/CatalogueDetail.IsSet/Default01. gtest needs these to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueDetail, ::testing::ValuesIn(kDetails),
                         [](const ::testing::TestParamInfo<RowDetail>& info) { return info.param.label; });

// Checks the sets themselves, not their members. They take items 0 to 4 of the AVI list, which is
// why the default profiles there begin at item 5.
TEST(CatalogueSets, CarryTheirTextsAndOfferTheMediumMember)
{
    const struct {
        unsigned item;
        const char* name;
        ULONG nameSID;
        const char* description;
    } sets[] = {{0, "Sony PSP", 25716, "Sony PSP"},
                {1, "Mobile Phone", 25718, "3GPP Mobile Phone fast profile"},
                {2, "Apple iPod", 25846, "Apple iPod"},
                {3, "Home", 25710, "AVI Home profile"},
                {4, "HighDefinition", 25712, "AVI HighDefinition profile"}};
    CRavloBEProfilesManager& avi = BuiltCatalogue(kAviCatalogue);
    for (const auto& expected : sets) {
        auto* set = dynamic_cast<CRavloBEThreeProfilesSet*>(avi.m_vProfiles.GetItem(expected.item));
        // Fatal, because the set is read right below; a failure ends the whole loop, and the
        // message tells which set it was.
        ASSERT_NE(set, nullptr) << expected.name;
        EXPECT_EQ(set->sName, expected.name);
        EXPECT_EQ(set->dwNameSID, expected.nameSID);
        EXPECT_EQ(set->sDescr, expected.description);
        // The description's id follows the name's, for example 25716 and 25717 for the first set.
        EXPECT_EQ(set->dwDescrSID, expected.nameSID + 1);
        EXPECT_EQ(set->IsVisible(), S_OK);
        EXPECT_EQ(set->IsChangeable(), S_OK);
        // Members are numbered 0 low, 1 medium and 2 high, so both the current choice and the
        // default must be the medium one.
        EXPECT_EQ(set->GetChoice(), 1);
        EXPECT_EQ(set->GetDefaultIndex(), 1);
    }
}

} // namespace
