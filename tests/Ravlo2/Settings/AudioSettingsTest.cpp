/*
 * Checks the audio settings object, the nine codec settings it can hold, and the rule that links
 * bit-rate mode, bit rate and quality. The first group drives CRavloBECmAudioSettings, which
 * creates codecs by class name on demand and shows or hides them to suit a container format. The
 * second group runs the same tests over a table with one row of expected texts, lists and defaults
 * per codec. The last group changes the bit-rate mode of the OGG and AAC codecs and looks at which
 * members stay enabled. Creation goes through the class registry, so the classes are registered
 * first wherever it is used.
 */
#include "SettingsRoundTrip.h"

#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/CPropContainerFormat.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettings.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsAACEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsOGGEncoder.h"

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

// In the order SetContainerType sets them, then the two it never touches.
const std::array<const char*, 9> kCodecs = {
    "CRavloBECmAudioSettingsLameEncoder",
    "CRavloBECmAudioSettingsAMREncoder",
    "CRavloBECmAudioSettingsOGGEncoder",
    "CRavloBECmAudioSettingsAACEncoder",
    "CRavloBECmAudioSettingsG726Encoder",
    "CRavloBECmAudioSettingsWMAEncoder",
    "CRavloBECmAudioSettingsIMAADPCMEncoder",
    "CRavloBECmAudioSettingsMpegLayer2Encoder",
    "CRavloBECmAudioSettingsPCMEncoder",
};

class AudioSettings : public ::testing::Test {
protected:
    void SetUp() override { RegisterSettingsTestClasses(); }

    // Searches vEncoders directly because settings.FindItem would create a missing codec and so
    // change what is being measured. S_OK means visible and S_FALSE hidden; both count as success
    // codes, so callers compare exact values instead of using SUCCEEDED. E_FAIL marks a codec that
    // is not in the list.
    static HRESULT VisibilityOf(CRavloBECmAudioSettings& settings, const char* className)
    {
        CPSDOM* codec = settings.vEncoders.FindItem(className, 0, PSFIND_BY_CLASS_NAME);
        return codec == nullptr ? E_FAIL : codec->AsPropertyInfo()->IsVisible();
    }
};

TEST_F(AudioSettings, NewSettingsHaveTheirTextsAndNoCodec)
{
    CRavloBECmAudioSettings settings;
    EXPECT_EQ(settings.GetPropertyKind(), PSKIND_SETTINGS_WITH_ENCODERS);
    EXPECT_NE(settings.AsStaticList(), nullptr);
    EXPECT_EQ(settings.AsPropertiesVector(), nullptr);
    EXPECT_EQ(settings.sName, "Audio Codec");
    EXPECT_EQ(settings.dwNameSID, 25762u);
    EXPECT_EQ(settings.sDescr, "Sets the active audio codec.");
    EXPECT_EQ(settings.dwDescrSID, 25763u);
    EXPECT_EQ(settings.IsVisible(), S_OK);
    EXPECT_EQ(settings.IsChangeable(), S_OK);
    EXPECT_EQ(settings.GetCount(), 0u);
    EXPECT_EQ(settings.GetChoice(), -1);
    EXPECT_EQ(settings.GetDefaultIndex(), -1);
    EXPECT_EQ(settings.GetItem(0), nullptr);

    EXPECT_EQ(settings.bDirectStream.sName, "Direct stream");
    EXPECT_EQ(settings.bDirectStream.dwNameSID, 25880u);
    EXPECT_EQ(settings.bDirectStream.sDescr, "Accept the input stream without conversion.");
    EXPECT_EQ(settings.bDirectStream.dwDescrSID, 25881u);
    EXPECT_FALSE(settings.bDirectStream.value);
    EXPECT_FALSE(settings.bDirectStream.defValue);
    EXPECT_EQ(settings.bDirectStream.lType, 3);
    EXPECT_EQ(settings.bDirectStream.IsVisible(), S_OK);
    EXPECT_EQ(settings.bDirectStream.IsChangeable(), S_OK);

    EXPECT_EQ(settings.iVolumeLevel.sName, "Set Volume Level");
    EXPECT_EQ(settings.iVolumeLevel.dwNameSID, 25768u);
    EXPECT_EQ(settings.iVolumeLevel.sDescr,
        "Use this value to set the Volume Level. To high values can result in Clipping.");
    EXPECT_EQ(settings.iVolumeLevel.dwDescrSID, 25769u);
    EXPECT_EQ(settings.iVolumeLevel.value, 100);
    EXPECT_EQ(settings.iVolumeLevel.defValue, 100);
    EXPECT_EQ(settings.iVolumeLevel.minValue, 0);
    EXPECT_EQ(settings.iVolumeLevel.maxValue, 500);
    EXPECT_EQ(settings.iVolumeLevel.step, 1);
    EXPECT_EQ(settings.iVolumeLevel.IsVisible(), S_OK);
    EXPECT_EQ(settings.iVolumeLevel.IsChangeable(), S_OK);
}

// Both ends of the range 0 to 500 are allowed. A refused value leaves the old one in place and is
// not clamped, so 501 keeps the volume at 100.
TEST_F(AudioSettings, VolumeOutsideItsRangeIsRefusedAndKept)
{
    CRavloBECmAudioSettings settings;
    EXPECT_EQ(settings.iVolumeLevel.SetValue(501), E_INVALIDARG);
    EXPECT_EQ(settings.iVolumeLevel.SetValue(-1), E_INVALIDARG);
    EXPECT_EQ(settings.iVolumeLevel.GetValue(), 100);
    EXPECT_EQ(settings.iVolumeLevel.SetValue(500), S_OK);
    EXPECT_EQ(settings.iVolumeLevel.SetValue(0), S_OK);
    EXPECT_EQ(settings.iVolumeLevel.GetValue(), 0);
}

// One container format with the visibility it should give. shown runs parallel to the first seven
// entries of kCodecs, so reordering that array silently changes the meaning of the rows.
struct ContainerCase {
    const char* name;
    LONG container;
    HRESULT result;
    std::array<bool, 7> shown;
};

void PrintTo(const ContainerCase& c, std::ostream* os) { *os << c.name; }

class AudioCodecsPerContainer : public AudioSettings, public ::testing::WithParamInterface<ContainerCase> {};

// Checks that SetContainerType changes visibility and nothing else: the number of codecs stays the
// same. The two codecs outside its reach start in different states, Layer II hidden and PCM
// visible, so showing or hiding both of them would be noticed.
TEST_P(AudioCodecsPerContainer, ShowsTheAllowedCodecsAndHidesTheOthers)
{
    const ContainerCase& c = GetParam();
    CRavloBECmAudioSettings settings;
    for (const char* codec : kCodecs)
        ASSERT_EQ(settings.EnableCodec(codec, false), S_OK) << codec;
    // Layer II and PCM are never touched: hidden stays hidden.
    settings.vEncoders.SetItemVisible(kCodecs[7], false, PSFIND_BY_CLASS_NAME);
    // Start from the opposite of what the container wants, so each call has to act.
    for (size_t i = 0; i < 7; ++i)
        settings.vEncoders.SetItemVisible(kCodecs[i], !c.shown[i], PSFIND_BY_CLASS_NAME);

    // An unsupported format returns E_INVALIDARG but still makes the seven codecs visible, so the
    // failure code does not mean that nothing happened.
    EXPECT_EQ(settings.SetContainerType(c.container), c.result);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(VisibilityOf(settings, kCodecs[i]), c.shown[i] ? S_OK : S_FALSE) << kCodecs[i];
    EXPECT_EQ(VisibilityOf(settings, kCodecs[7]), S_FALSE);
    EXPECT_EQ(VisibilityOf(settings, kCodecs[8]), S_OK);
    EXPECT_EQ(settings.GetCount(), kCodecs.size());
}

constexpr std::array<bool, 7> kAll = {true, true, true, true, true, true, true};

// Read a row by position. 3GPP has true at 1 and 3, which are AMR and AAC in kCodecs; WMV has true
// at 5, which is WMA; MP4 leaves out position 6, IMA ADPCM. The last three rows are formats the
// call refuses, and they expect kAll together with E_INVALIDARG.
INSTANTIATE_TEST_SUITE_P(Cases, AudioCodecsPerContainer,
    ::testing::Values(ContainerCase{"AVI", CONTAINERFORMAT_AVI, S_OK, kAll},
        ContainerCase{"ASF", CONTAINERFORMAT_ASF, S_OK, kAll},
        ContainerCase{"WMV", CONTAINERFORMAT_WMV, S_OK, {false, false, false, false, false, true, false}},
        ContainerCase{"MP4", CONTAINERFORMAT_MP4, S_OK, {true, true, true, true, true, true, false}},
        ContainerCase{"ThreeGPP", CONTAINERFORMAT_3GPP, S_OK, {false, true, false, true, false, false, false}},
        ContainerCase{"PSP", CONTAINERFORMAT_PSP, S_OK, {false, false, false, true, false, false, false}},
        ContainerCase{"Nintendo", CONTAINERFORMAT_NINTENDO, S_OK, {false, false, false, false, true, false, true}},
        ContainerCase{"MPEG1", CONTAINERFORMAT_MPEG1, E_INVALIDARG, kAll},
        ContainerCase{"AudioMP3", CONTAINERFORMAT_AUDIO_MP3, E_INVALIDARG, kAll},
        ContainerCase{"Six", 6, E_INVALIDARG, kAll}),
    [](const ::testing::TestParamInfo<ContainerCase>& info) { return std::string(info.param.name); });

// Filtering works on codecs that are already present and does not create the ones a format allows.
TEST_F(AudioSettings, ContainerTypeOnNoCodecsChangesNothing)
{
    CRavloBECmAudioSettings settings;
    EXPECT_EQ(settings.SetContainerType(CONTAINERFORMAT_PSP), S_OK);
    EXPECT_EQ(settings.GetCount(), 0u);
}

// The second argument decides whether a choice is made. Adding the first codec with false leaves
// the choice at -1; adding a second with true moves it to index 1. Unlike a codec made by
// FindItem, one made here is visible.
TEST_F(AudioSettings, EnableCodecCreatesShowsAndChoosesTheLastCodec)
{
    CRavloBECmAudioSettings settings;
    ASSERT_EQ(settings.EnableCodec(kCodecs[0], false), S_OK);
    ASSERT_EQ(settings.GetCount(), 1u);
    EXPECT_EQ(settings.GetItem(0)->GetClassName(), kCodecs[0]);
    EXPECT_EQ(VisibilityOf(settings, kCodecs[0]), S_OK);
    EXPECT_EQ(settings.GetChoice(), -1);

    ASSERT_EQ(settings.EnableCodec(kCodecs[3], true), S_OK);
    EXPECT_EQ(settings.GetChoice(), 1);
    ASSERT_EQ(settings.SetChoice(0), S_OK);
    // Enabling a codec that is present already still chooses the last item.
    ASSERT_EQ(settings.EnableCodec(kCodecs[0], true), S_OK);
    EXPECT_EQ(settings.GetCount(), 2u);
    EXPECT_EQ(settings.GetChoice(), 1);

    // An unknown or null name also returns S_OK, so success alone does not show that a codec was
    // added; the unchanged count does.
    EXPECT_EQ(settings.EnableCodec("CNoSuchCodec", true), S_OK);
    EXPECT_EQ(settings.EnableCodec(nullptr, true), S_OK);
    EXPECT_EQ(settings.GetCount(), 2u);
    EXPECT_EQ(settings.GetChoice(), 1);
}

// A lookup by class name is not read-only: on a miss it creates the codec and appends it, and the
// next lookup returns that same object. A display name cannot be used for creation, so a miss
// gives null and the list stays as it was.
TEST_F(AudioSettings, FindItemCreatesMissingCodecsExceptByDisplayName)
{
    CRavloBECmAudioSettings settings;
    EXPECT_EQ(settings.FindItem("Lame Mp3 encoder", 0, PSFIND_BY_NAME), nullptr);
    EXPECT_EQ(settings.GetCount(), 0u);
    CPSDOM* created = settings.FindItem(kCodecs[0], 0, PSFIND_BY_CLASS_NAME);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(settings.GetCount(), 1u);
    EXPECT_EQ(settings.FindItem(kCodecs[0], 0, PSFIND_BY_CLASS_NAME), created);
    EXPECT_EQ(settings.FindItem("Lame Mp3 encoder", 0, PSFIND_BY_NAME), created);
    EXPECT_EQ(settings.FindItem("CNoSuchCodec", 0, PSFIND_BY_CLASS_NAME), nullptr);
    EXPECT_EQ(settings.FindItem(nullptr, 0, PSFIND_BY_CLASS_NAME), nullptr);
    EXPECT_EQ(settings.GetCount(), 1u);
    // A codec made here starts hidden, as every codec does.
    EXPECT_EQ(created->AsPropertyInfo()->IsVisible(), S_FALSE);
}

// Selecting index 2 and then index 5 of kCodecs appends them at positions 0 and 1. Selecting the
// first again finds it, so the choice returns to 0 and the count stays 2.
TEST_F(AudioSettings, SelectItemChoosesOrAppendsAndChooses)
{
    CRavloBECmAudioSettings settings;
    ASSERT_EQ(settings.SelectItem(kCodecs[2], 0, PSFIND_BY_CLASS_NAME), S_OK);
    ASSERT_EQ(settings.SelectItem(kCodecs[5], 0, PSFIND_BY_CLASS_NAME), S_OK);
    EXPECT_EQ(settings.GetCount(), 2u);
    EXPECT_EQ(settings.GetChoice(), 1);
    ASSERT_EQ(settings.SelectItem(kCodecs[2], 0, PSFIND_BY_CLASS_NAME), S_OK);
    EXPECT_EQ(settings.GetChoice(), 0);
    EXPECT_EQ(settings.GetCount(), 2u);

    // E_OUTOFMEMORY is the answer for a class that cannot be created, not a sign of short memory.
    // After either failure the earlier choice still holds.
    EXPECT_EQ(settings.SelectItem("CNoSuchCodec", 0, PSFIND_BY_CLASS_NAME), E_OUTOFMEMORY);
    EXPECT_EQ(settings.SelectItem(nullptr, 0, PSFIND_BY_CLASS_NAME), E_POINTER);
    EXPECT_EQ(settings.GetCount(), 2u);
    EXPECT_EQ(settings.GetChoice(), 0);
    EXPECT_EQ(settings.SetChoice(2), E_INVALIDARG);
    EXPECT_EQ(settings.GetChoice(), 0);
}

// The call sets the current choice once more, so with no codec chosen it passes on -1 and gets the
// same E_INVALIDARG as other choices out of range.
TEST_F(AudioSettings, NotifyOwnerChoosesTheCurrentCodecAgain)
{
    CRavloBECmAudioSettings settings;
    EXPECT_EQ(settings.NotifyOwner(), E_INVALIDARG);
    ASSERT_EQ(settings.SelectItem(kCodecs[0], 0, PSFIND_BY_CLASS_NAME), S_OK);
    EXPECT_EQ(settings.NotifyOwner(), S_OK);
    EXPECT_EQ(settings.GetChoice(), 0);
}

TEST_F(AudioSettings, RemovalIsForwardedToTheCodecs)
{
    CRavloBECmAudioSettings settings;
    for (const char* codec : kCodecs)
        ASSERT_EQ(settings.EnableCodec(codec, false), S_OK);
    EXPECT_EQ(settings.RemoveAt(0), S_OK);
    EXPECT_EQ(settings.GetItem(0)->GetClassName(), kCodecs[1]);
    EXPECT_EQ(settings.RemoveAt(100), E_INVALIDARG);
    EXPECT_EQ(settings.RemoveAll(), S_OK);
    EXPECT_EQ(settings.GetCount(), 0u);
}

// The target starts with a PCM codec so that merging instead of replacing would show up in the
// count. Comparing the saved texts covers the persisted members in one step, and emptying the
// source afterwards proves that the target holds codecs of its own.
TEST_F(AudioSettings, AssignReplacesTheCodecsWithDeepCopies)
{
    CRavloBECmAudioSettings source;
    ASSERT_EQ(source.EnableCodec(kCodecs[3], false), S_OK);
    ASSERT_EQ(source.EnableCodec(kCodecs[0], true), S_OK);
    source.bDirectStream.SetValue(true);
    ASSERT_EQ(source.iVolumeLevel.SetValue(300), S_OK);
    source.sName = "Renamed";

    CRavloBECmAudioSettings target;
    ASSERT_EQ(target.EnableCodec(kCodecs[8], true), S_OK);
    target.Assign(source);
    EXPECT_EQ(SaveToXmlString(&target), SaveToXmlString(&source));
    ASSERT_EQ(target.GetCount(), 2u);
    EXPECT_NE(target.GetItem(0), source.GetItem(0));
    EXPECT_EQ(target.GetChoice(), 1);
    EXPECT_TRUE(target.bDirectStream.GetValue());
    EXPECT_EQ(target.iVolumeLevel.GetValue(), 300);

    source.RemoveAll();
    EXPECT_EQ(target.GetCount(), 2u);
}

TEST_F(AudioSettings, DocumentWithoutPartsKeepsMembersAndReadsAttributesAsEmpty)
{
    std::unique_ptr<CPSDOM> read(CreateFromXmlString("<CRavloBECmAudioSettings sName=\"Mine\" hrVisible=\"1\"/>"));
    auto* settings = dynamic_cast<CRavloBECmAudioSettings*>(read.get());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->sName, "Mine");
    EXPECT_EQ(settings->IsVisible(), S_FALSE);
    // Absent attributes read as empty text: numbers 0, so the ids are gone and the object is changeable.
    EXPECT_EQ(settings->dwNameSID, 0u);
    EXPECT_EQ(settings->sDescr, "");
    EXPECT_EQ(settings->IsChangeable(), S_OK);
    // Absent member elements keep the constructed members.
    EXPECT_EQ(settings->GetCount(), 0u);
    EXPECT_EQ(settings->iVolumeLevel.GetValue(), 100);
    EXPECT_EQ(settings->iVolumeLevel.maxValue, 500);
    EXPECT_EQ(settings->bDirectStream.sName, "Direct stream");

    // A codec of a class nobody registered is skipped; the others are read.
    std::unique_ptr<CPSDOM> mixed(CreateFromXmlString(
        "<CRavloBECmAudioSettings><vEncoders m_lChoice=\"1\" "
        "m_vsItemsName=\"v0000CNoSuchCodec;A_Zv0001CRavloBECmAudioSettingsPCMEncoder;A_Z\">"
        "<v0000CNoSuchCodec/><v0001CRavloBECmAudioSettingsPCMEncoder hrVisible=\"0\"/></vEncoders>"
        "</CRavloBECmAudioSettings>"));
    auto* withCodecs = dynamic_cast<CRavloBECmAudioSettings*>(mixed.get());
    ASSERT_NE(withCodecs, nullptr);
    // The document chose position 1, but the skipped class leaves one codec at position 0. The
    // stored choice no longer points at an item and is reported as -1 instead of moving to the
    // codec that was read.
    ASSERT_EQ(withCodecs->GetCount(), 1u);
    EXPECT_EQ(withCodecs->GetItem(0)->GetClassName(), "CRavloBECmAudioSettingsPCMEncoder");
    EXPECT_EQ(withCodecs->GetChoice(), -1);
}

// One row of the codec table. listOrder and childElements describe the same members in two orders:
// the list follows the order of display, the document sorts by key. For the Lame codec the stereo
// mode is last in the list but second in the document.
struct CodecExpectation {
    const char* className;
    const char* name;
    ULONG nameSID;
    const char* description;
    ULONG descriptionSID;
    const char* guidText; // null: no guidEncoder
    std::vector<std::string> listOrder; // member names by display name
    std::vector<std::string> childElements; // persisted member objects, in document order
    std::vector<LONG> bitrates;
    LONG bitrate; // chosen by default; 0 without a bit-rate list
    std::vector<LONG> sampleRates;
    LONG sampleRate;
};

// These lists are compared element by element, so order and repeats count as well as values. The
// number in a constant's name is its length: kB18 has 18 entries, and kB17 is the same list
// without 320.
const std::vector<LONG> kB18 = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320};
const std::vector<LONG> kB17 = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256};
const std::vector<LONG> kW14 = {8, 16, 20, 32, 40, 48, 64, 80, 96, 128, 160, 192, 256, 320};
// These rates are in bits per second, while the other bit-rate lists count in thousands.
const std::vector<LONG> kA8 = {4750, 5150, 5900, 6700, 7400, 7950, 10200, 12200};
// 88 and 177 each occur twice, so a value from this list does not identify its position.
const std::vector<LONG> kI8 = {32, 64, 44, 88, 88, 177, 177, 354};
const std::vector<LONG> kS9 = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
const std::vector<LONG> kS13 = {7350, 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 64000, 88200,
    96000};
const std::vector<LONG> kS4 = {8000, 11025, 22050, 44100};

const std::string kMode = "Bitrate control mode";
const std::string kRate = "Bitrate";
const std::string kSample = "Samplerate";
const std::string kStereo = "Stereo mode";
// The name really contains two percent signs. It is compared as plain text and does not pass
// through a formatting function that would reduce them to one.
const std::string kQuality = "Quality (%%)";

// Rows copy the lists and names defined above. Objects at namespace scope in one source file are
// built in order of definition, so the table has to stay below them. A rate of 0 goes with an
// empty list, as for the sample rate of G726 and AMR.
const std::vector<CodecExpectation> kCodecExpectations = {
    {"CRavloBECmAudioSettingsLameEncoder", "Lame Mp3 encoder", 25886, "Lame MP3(Layer III) audio encoder", 25887,
        "{A30709DC-574C-468C-87DA-9118597D4B65}", {kMode, kRate, kSample, kStereo},
        {"eBitrateMode", "eStereoMode", "vBitrate", "vSampletrate"}, kB18, 128, kS9, 44100},
    {"CRavloBECmAudioSettingsMpegLayer2Encoder", "Layer II Mpeg audio encoder", 26160,
        "Layer II Mpeg audio encoder", 26161, "{4FD8379E-9817-4DBF-A498-E0BBF11C323A}",
        {kMode, kRate, kSample, kStereo}, {"eBitrateMode", "eStereoMode", "vBitrate", "vSampletrate"}, kB18, 128, kS9,
        44100},
    {"CRavloBECmAudioSettingsG726Encoder", "G726 encoder", 25892, "G726 speech audio encoder", 25893,
        "{6B2EBB90-ADAA-432D-90CE-DEEA62E05DAE}", {kRate}, {"vBitrate"}, {32}, 32, {}, 0},
    {"CRavloBECmAudioSettingsAMREncoder", "AMR encoder", 25884, "AMR speech audio encoder", 25885,
        "{BCEB276C-1F69-4DBF-BCBF-1940A35E8629}", {kRate}, {"vBitrate"}, kA8, 12200, {}, 0},
    {"CRavloBECmAudioSettingsOGGEncoder", "OGG encoder", 25882, "OGG audio encoder", 25883,
        "{7CF9EFA6-4E47-42A5-B0A4-F895E78AED73}", {kMode, kRate, kQuality, kSample, kStereo},
        {"eBitrateMode", "eStereoMode", "nQuality", "vBitrate", "vSampletrate"}, kB17, 128, kS9, 44100},
    {"CRavloBECmAudioSettingsAACEncoder", "AAC encoder", 25888, "AAC audio encoder", 25889,
        "{7F78FC39-912A-4875-AA01-AF00A3C47317}", {kMode, kRate, kQuality, kSample, kStereo},
        {"eBitrateMode", "eStereoMode", "nQuality", "vBitrate", "vSampletrate"}, kB18, 128, kS13, 32000},
    {"CRavloBECmAudioSettingsWMAEncoder", "Windows Media Audio encoder", 25890, "Windows Media Audio encoder", 25891,
        "{00000161-0000-0010-8000-00AA00389B71}", {kRate, kSample, kStereo},
        {"eStereoMode", "vBitrate", "vSampletrate"}, kW14, 128, kS9, 44100},
    {"CRavloBECmAudioSettingsIMAADPCMEncoder", "IMA ADPCM encoder", 26088, "ZRV5 IMA ADPCM encoder", 26089,
        "{6B2EBB90-ADAA-432D-90CE-DEEA62E05DAE}", {kRate, kSample, kStereo},
        {"eStereoMode", "vBitrate", "vSampletrate"}, kI8, 354, kS4, 44100},
    {"CRavloBECmAudioSettingsPCMEncoder", "PCM Encoder", 26154, "PCM Encoder", 26155, nullptr, {kSample, kStereo},
        {"eStereoMode", "vSampletrate"}, {}, 0, kS9, 44100},
};

void PrintTo(const CodecExpectation& c, std::ostream* os) { *os << c.className; }

// Creates the codec under test by class name, as reading a document does, and keeps a list view of
// it. m_list points into m_codec and is not owned. If an assertion in SetUp fails, GoogleTest
// skips the test body, so the tests use both pointers without checking them again.
class AudioCodecSettings : public ::testing::TestWithParam<CodecExpectation> {
protected:
    void SetUp() override
    {
        RegisterSettingsTestClasses();
        m_codec.reset(CPSClassRegistry::CreateObjectByClassName(GetParam().className));
        ASSERT_NE(m_codec, nullptr);
        m_list = m_codec->AsStaticList();
        ASSERT_NE(m_list, nullptr);
    }

    // Gives null both when no member has this display name and when the member is of another type.
    // The tests take null to mean that the codec has no such list.
    CDSCRavloBECmLongVector* ListNamed(const std::string& name)
    {
        return dynamic_cast<CDSCRavloBECmLongVector*>(m_list->FindItem(name.c_str(), 0, PSFIND_BY_NAME));
    }

    std::unique_ptr<CPSDOM> m_codec;
    CPSStaticListBase* m_list = nullptr;
};

TEST_P(AudioCodecSettings, TextsMembersAndDefaults)
{
    const CodecExpectation& expected = GetParam();
    EXPECT_EQ(m_codec->GetPropertyKind(), PSKIND_SETTINGS);
    EXPECT_EQ(m_codec->AsPropertiesVector(), nullptr);
    CPSCommonPropertyInfo* info = m_codec->AsPropertyInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetName(), expected.name);
    EXPECT_EQ(info->GetNameSID(), expected.nameSID);
    EXPECT_EQ(info->GetDescription(), expected.description);
    EXPECT_EQ(info->GetDescriptionSID(), expected.descriptionSID);
    EXPECT_EQ(info->IsVisible(), S_FALSE);
    EXPECT_EQ(info->IsChangeable(), S_OK);
    EXPECT_EQ(m_codec->AsDependencies()->NotifyOwner(), S_FALSE);

    ASSERT_EQ(m_list->GetCount(), expected.listOrder.size());
    for (size_t i = 0; i < expected.listOrder.size(); ++i)
        EXPECT_EQ(m_list->GetItem(static_cast<ULONG>(i))->AsPropertyInfo()->GetName(), expected.listOrder[i]) << i;

    // A missing list is accepted only where the table expects no values, so a codec that loses its
    // bit-rate member fails in the else branch. GetValue returns the chosen rate itself, such as
    // 128, and not its position.
    if (CDSCRavloBECmLongVector* bitrate = ListNamed(kRate)) {
        EXPECT_EQ(bitrate->vlValues, expected.bitrates);
        EXPECT_EQ(bitrate->GetValue(nullptr), expected.bitrate);
        EXPECT_EQ(bitrate->lDeafultValue, bitrate->lUserChoice);
        EXPECT_EQ(bitrate->dwNameSID, 25908u);
        EXPECT_EQ(bitrate->sDescr, "Set bitrate for audio stream.");
        EXPECT_EQ(bitrate->dwDescrSID, 25909u);
        EXPECT_EQ(bitrate->IsVisible(), S_OK);
    } else {
        EXPECT_TRUE(expected.bitrates.empty());
    }
    if (CDSCRavloBECmLongVector* sampleRate = ListNamed(kSample)) {
        EXPECT_EQ(sampleRate->vlValues, expected.sampleRates);
        EXPECT_EQ(sampleRate->GetValue(nullptr), expected.sampleRate);
        EXPECT_EQ(sampleRate->lDeafultValue, sampleRate->lUserChoice);
        EXPECT_EQ(sampleRate->dwNameSID, 25910u);
        EXPECT_EQ(sampleRate->sDescr, "Set sample rate for audio stream.");
        EXPECT_EQ(sampleRate->dwDescrSID, 25911u);
    } else {
        EXPECT_TRUE(expected.sampleRates.empty());
    }
    // No else branch is needed: a codec without this member is already covered by the comparison
    // with listOrder above.
    if (auto* stereo = dynamic_cast<CPSStaticEnumertorList*>(m_list->FindItem(kStereo.c_str(), 0, PSFIND_BY_NAME))) {
        EXPECT_EQ(stereo->GetSelectedValue(nullptr), AUDIOSTEREOMODE_JOINT_STEREO);
    }
    if (auto* mode = dynamic_cast<CPSStaticEnumertorList*>(m_list->FindItem(kMode.c_str(), 0, PSFIND_BY_NAME))) {
        EXPECT_EQ(mode->GetSelectedValue(nullptr), AUDIOBITRATEMODE_CBR);
    }
}

// Parses the saved text instead of comparing it whole, so a failure names the part that differs.
// PCM has no encoder GUID and must leave the attribute out, not write it empty. The hrVisible
// value 1 is S_FALSE, because a new codec starts hidden.
TEST_P(AudioCodecSettings, DocumentCarriesTheEncoderGuidAndTheMembers)
{
    const CodecExpectation& expected = GetParam();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(SaveToXmlString(m_codec.get()).c_str()));
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), expected.className);
    if (expected.guidText != nullptr) {
        EXPECT_STREQ(root.attribute("guidEncoder").value(), expected.guidText);
    } else {
        EXPECT_TRUE(root.attribute("guidEncoder").empty());
    }
    std::vector<std::string> children;
    for (const pugi::xml_node& child : root.children())
        children.emplace_back(child.name());
    EXPECT_EQ(children, expected.childElements);
    const bool external = !root.attribute("bUseExternalEncoder").empty();
    EXPECT_EQ(external, std::string(expected.className) == "CRavloBECmAudioSettingsWMAEncoder");
    EXPECT_STREQ(root.attribute("hrVisible").value(), "1");
}

// Valid choices run from 0 to count - 1. With the two members of PCM, 1 is accepted and 2 is
// refused. A refused choice gives E_FAIL here, whereas the list of codecs in
// CRavloBECmAudioSettings answers E_INVALIDARG, and this list starts at 0 where that one starts at
// -1.
TEST_P(AudioCodecSettings, ListChoiceCoversTheMembersOnly)
{
    const LONG count = static_cast<LONG>(GetParam().listOrder.size());
    EXPECT_EQ(m_list->GetChoice(), 0);
    EXPECT_EQ(m_list->GetDefaultIndex(), 0);
    EXPECT_EQ(m_list->SetChoice(count), E_FAIL);
    EXPECT_EQ(m_list->SetChoice(-1), E_FAIL);
    EXPECT_EQ(m_list->GetChoice(), 0);
    EXPECT_EQ(m_list->SetChoice(count - 1), S_OK);
    EXPECT_EQ(m_list->GetChoice(), count - 1);
}

// The class name becomes the test's suffix, so a second row for the same class would be rejected
// as a duplicate name.
INSTANTIATE_TEST_SUITE_P(All, AudioCodecSettings, ::testing::ValuesIn(kCodecExpectations),
    [](const ::testing::TestParamInfo<CodecExpectation>& info) { return std::string(info.param.className); });

struct ModeRuleCase {
    const char* name;
    std::vector<LONG> choices; // bit-rate mode indexes set in turn
    bool bitrateEnabled;
    bool qualityEnabled;
};

// The rule runs on a change of mode, not on construction. A new codec therefore has both members
// enabled, and setting mode 0 again leaves them so. Going to 2 and back to 0 does run it: VBR
// disables both, then CBR enables the bit rate alone, which differs from the state after
// construction although the mode is the same.
const std::vector<ModeRuleCase> kModeRules = {
    {"Constructed", {}, true, true},
    {"SameModeAgain", {0}, true, true},
    {"ABR", {1}, true, false},
    {"VBR", {2}, false, false},
    {"QBR", {3}, false, true},
    {"VBRThenCBR", {2, 0}, true, false},
    {"QBRThenABR", {3, 1}, true, false},
};

// A new codec is built for each row because the enabled flags depend on earlier changes, not just
// on the current mode. The function returns void because ASSERT_EQ leaves it with a plain return.
template <class Codec>
void CheckModeRules()
{
    for (const ModeRuleCase& c : kModeRules) {
        Codec codec;
        for (LONG choice : c.choices)
            ASSERT_EQ(codec.eBitrateMode.SetChoice(choice), S_OK) << c.name;
        EXPECT_EQ(codec.vBitrate.m_bEnabled, c.bitrateEnabled) << Codec::kClassName << " " << c.name;
        EXPECT_EQ(codec.nQuality.m_bEnabled, c.qualityEnabled) << Codec::kClassName << " " << c.name;
        // The rule only enables and disables: visibility and values stay.
        EXPECT_EQ(codec.vBitrate.IsVisible(), S_OK);
        EXPECT_EQ(codec.nQuality.IsVisible(), S_OK);
        EXPECT_EQ(codec.vBitrate.GetValue(nullptr), 128);
        EXPECT_EQ(codec.nQuality.GetValue(), 100);
        EXPECT_TRUE(codec.vSampletrate.m_bEnabled);
    }
}

TEST(AudioBitrateModeRule, OggDecidesBetweenBitrateAndQuality)
{
    CheckModeRules<CRavloBECmAudioSettingsOGGEncoder>();
}

TEST(AudioBitrateModeRule, AacDecidesBetweenBitrateAndQuality)
{
    CheckModeRules<CRavloBECmAudioSettingsAACEncoder>();
}

// OGG accepts quality from 10 upwards, AAC from 1, and AAC refuses 101. The last check shows that
// the refused value left the earlier 1 in place.
TEST(AudioBitrateModeRule, QualityRangesDifferAndAreEnforced)
{
    CRavloBECmAudioSettingsOGGEncoder ogg;
    CRavloBECmAudioSettingsAACEncoder aac;
    EXPECT_EQ(ogg.nQuality.sName, kQuality);
    EXPECT_EQ(ogg.nQuality.dwNameSID, 25922u);
    EXPECT_EQ(ogg.nQuality.sDescr,
        "Sets output quality in dependency of source material. Choose 100 %% for best quality.");
    EXPECT_EQ(ogg.nQuality.dwDescrSID, 25923u);
    EXPECT_EQ(ogg.nQuality.SetValue(9), E_INVALIDARG);
    EXPECT_EQ(ogg.nQuality.SetValue(10), S_OK);
    EXPECT_EQ(aac.nQuality.SetValue(0), E_INVALIDARG);
    EXPECT_EQ(aac.nQuality.SetValue(1), S_OK);
    EXPECT_EQ(aac.nQuality.SetValue(101), E_INVALIDARG);
    EXPECT_EQ(aac.nQuality.GetValue(), 1);
}

// Calls the handler directly with sources that each fail a different condition. A null source is
// an error, E_POINTER; a source that is not the codec's own bit-rate mode is ignored with S_FALSE.
// To be handled, a source needs a change part, dependents and the expected name.
TEST(AudioBitrateModeRule, HandlerIgnoresWhatIsNotItsBitrateMode)
{
    RegisterSettingsTestClasses();
    CRavloBECmAudioSettingsAACEncoder aac;
    EXPECT_EQ(aac.OnChange(nullptr, 0), E_POINTER);
    // No change part.
    CDSCRavloBECmAudioSettingsStereomode stereo;
    EXPECT_EQ(aac.OnChange(&stereo, 0), S_FALSE);
    // A change part without dependents.
    CDSCRavloBECmAudioBitrateMode otherMode;
    // VBR is chosen because handling it would disable both members of aac, so the flags checked at
    // the end would reveal it.
    ASSERT_EQ(otherMode.SetChoice(2), S_OK);
    EXPECT_EQ(aac.OnChange(&otherMode, 0), S_FALSE);
    // Dependents, but another name.
    CRavloBECmAudioSettingsOGGEncoder ogg;
    ogg.eBitrateMode.sName = "Renamed";
    // aac is declared before ogg and is therefore destroyed after it, so this pointer does not
    // outlive its target.
    ogg.eBitrateMode.m_pSink = &aac;
    ASSERT_EQ(ogg.eBitrateMode.SetChoice(2), S_OK);
    EXPECT_EQ(aac.OnChange(&ogg.eBitrateMode, 0), S_FALSE);
    EXPECT_TRUE(aac.vBitrate.m_bEnabled);
    EXPECT_TRUE(aac.nQuality.m_bEnabled);
    // Reading a document sets the mode without running the rule.
    std::unique_ptr<CPSDOM> read(CreateFromXmlString(
        "<CRavloBECmAudioSettingsAACEncoder><eBitrateMode dwUserChoice=\"2\"/></CRavloBECmAudioSettingsAACEncoder>"));
    auto* readCodec = dynamic_cast<CRavloBECmAudioSettingsAACEncoder*>(read.get());
    ASSERT_NE(readCodec, nullptr);
    EXPECT_EQ(readCodec->eBitrateMode.GetSelectedValue(nullptr), AUDIOBITRATEMODE_VBR);
    EXPECT_TRUE(readCodec->vBitrate.m_bEnabled);
}

// The GUID alone cannot tell these two codecs apart. Code that reads a saved document has to go by
// the element name.
TEST(AudioCodecSettingsGuid, ImaAdpcmSharesTheG726FilterAndDiffersByClass)
{
    RegisterSettingsTestClasses();
    std::unique_ptr<CPSDOM> ima(CPSClassRegistry::CreateObjectByClassName("CRavloBECmAudioSettingsIMAADPCMEncoder"));
    std::unique_ptr<CPSDOM> g726(CPSClassRegistry::CreateObjectByClassName("CRavloBECmAudioSettingsG726Encoder"));
    pugi::xml_document imaDoc;
    pugi::xml_document g726Doc;
    ASSERT_TRUE(imaDoc.load_string(SaveToXmlString(ima.get()).c_str()));
    ASSERT_TRUE(g726Doc.load_string(SaveToXmlString(g726.get()).c_str()));
    EXPECT_STREQ(imaDoc.document_element().attribute("guidEncoder").value(),
        g726Doc.document_element().attribute("guidEncoder").value());
    EXPECT_STRNE(imaDoc.document_element().name(), g726Doc.document_element().name());
}

} // namespace
