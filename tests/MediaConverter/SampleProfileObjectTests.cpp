// The sample-profile object as a host reaches it: made through the loaded
// module's class factory; the profiles it hands out are read back with the
// settings classes, as a job object or a converter reads them.

#include "MediaConverter/IZRV5MediaConverterJob.h"
#include "MediaConverter/IZRV5MediaConverterSampleProfile.h"
#include "MediaConverter/MediaConverterClassTable.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsAMREncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsG726Encoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsPCMEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsWMAEncoder.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingFLV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMJPEG.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG2.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingWMV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"
#include "Ravlo2/Settings/CRavloBEJobEntry.h"
#include "Ravlo2/Settings/Profiles/CRavloBEProfile.h"
#include "Ravlo2/Settings/Profiles/CRavloBEThreeProfilesSet.h"
#include "Ravlo2/Settings/ZRV5x2PropertyAVCProfile.h"
#include "tests/MediaConverter/LoadedServerFixture.h"

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// A NaN compares false with both ends of a range, so a check written as "below minimum or above
// maximum" would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// 2 to the power 40, or 1,099,511,627,776. The LL suffix matters because the shift would overflow
// a 32-bit int.
constexpr LONGLONG kTerabyte = 1LL << 40;

// The loader hands out a raw object, which the unique_ptr takes over. A failed load is only
// recorded, and the result is then null, so callers assert on it before reading. The static cast
// relies on the class name given to the loader.
std::unique_ptr<CRavloBEProfile> ProfileFromXml(const std::string& xml)
{
    CPSDOM* object = nullptr;
    EXPECT_EQ(LoadFromXmlString(&object, xml, CRavloBEProfile::kClassName), S_OK) << xml;
    return std::unique_ptr<CRavloBEProfile>(static_cast<CRavloBEProfile*>(object));
}

// A profile's text with the given codecs current (null: none).
std::string ProfileXmlWithCodecs(const char* videoClass, const char* audioClass)
{
    // The selection is made by class name. A null argument skips it, which gives the tests below
    // their profiles without a video or an audio codec.
    CRavloBEProfile profile;
    if (videoClass) {
        EXPECT_EQ(profile.m_CmFile.m_CmVideo.SelectItem(videoClass, 0, PSFIND_BY_CLASS_NAME), S_OK) << videoClass;
    }
    if (audioClass) {
        EXPECT_EQ(profile.m_CmFile.m_CmAudio.SelectItem(audioClass, 0, PSFIND_BY_CLASS_NAME), S_OK) << audioClass;
    }
    return SaveToXmlString(&profile);
}

// Reads slot 0 whatever the current choice is, because the video setters are tested against the
// first codec. Audio differs: there the choice decides.
CPSDOM* FirstVideo(CRavloBEProfile& profile)
{
    return profile.m_CmFile.m_CmVideo.GetItem(0);
}

CPSDOM* ChosenAudio(CRavloBEProfile& profile)
{
    CRavloBECmAudioSettings& audio = profile.m_CmFile.m_CmAudio;
    // A negative choice means that no codec is current. It has to be caught before the cast, as -1
    // would become the index 4294967295.
    return audio.GetChoice() < 0 ? nullptr : audio.GetItem(static_cast<ULONG>(audio.GetChoice()));
}

// The settings as the codec's class; a failure, and settings of no profile,
// when they are another codec's.
template <class Codec>
Codec& CodecAs(CPSDOM* settings)
{
    // The cast also gives null for null settings, so a missing codec fails here in the same way as
    // a codec of another class.
    auto* codec = dynamic_cast<Codec*>(settings);
    EXPECT_NE(codec, nullptr) << Codec::kClassName;
    // There is one such object per codec class, shared by all calls. It gives the caller a valid
    // reference after a failure, so the test goes on to report its other checks and does not
    // crash.
    static Codec missing;
    return codec ? *codec : missing;
}

template <class Codec>
Codec& VideoAs(CRavloBEProfile& profile)
{
    return CodecAs<Codec>(FirstVideo(profile));
}

template <class Codec>
Codec& AudioAs(CRavloBEProfile& profile)
{
    return CodecAs<Codec>(ChosenAudio(profile));
}

// What a test needs to read of every video codec a built profile uses.
struct PictureValues {
    int bitrate;
    int width;
    int height;
};

PictureValues PictureOf(CRavloBEProfile& profile)
{
    // The codec classes are read through members of the same names, so a generic lambda serves
    // them all without a common base that declares those members.
    const auto read = [](auto& codec) {
        return PictureValues{codec.iBitrate.value, codec.iResize_width.value, codec.iResize_height.value};
    };
    CPSDOM* video = FirstVideo(profile);
    if (auto* wmv = dynamic_cast<CRavloBECmVideoSettingWMV*>(video))
        return read(*wmv);
    if (auto* mjpeg = dynamic_cast<CRavloBECmVideoSettingMJPEG*>(video))
        return read(*mjpeg);
    if (auto* flv = dynamic_cast<CRavloBECmVideoSettingFLV*>(video))
        return read(*flv);
    // Only the three codecs used by the device profiles are known here. Anything else, including
    // AVC, ZRV5 and null, is recorded as a failure and read as zeros.
    ADD_FAILURE() << "no device video codec first";
    return {};
}

class SampleProfileTest : public LoadedServerTest {
protected:
    void SetUp() override
    {
        LoadedServerTest::SetUp();
        m_sample = NewSample();
        ASSERT_TRUE(m_sample);
    }
    void TearDown() override
    {
        // Members are destroyed only after TearDown has run, so without this the reference would
        // still be held while the base fixture takes its part down.
        m_sample.Reset();
        LoadedServerTest::TearDown();
    }

    ComPtr<IZRV5MediaConverterSampleProfile> NewSample()
    {
        return Create<IZRV5MediaConverterSampleProfile>(CLSID_ZRV5MediaConverterSampleProfile,
                                                        IID_IZRV5MediaConverterSampleProfile);
    }

    std::string ProfileXml(IZRV5MediaConverterSampleProfile* sample)
    {
        BSTR xml = nullptr;
        EXPECT_EQ(sample->GetProfileXml(&xml), S_OK);
        return TakeText(xml);
    }
    // Each call saves the current profile to text and loads a new object from it. The result is a
    // separate copy: it doesn't follow later setter calls, and changing it doesn't affect the
    // sample object.
    std::unique_ptr<CRavloBEProfile> Profile() { return ProfileFromXml(ProfileXml(m_sample)); }

    // The profile read from the text, or without text the device type's.
    HRESULT StartFrom(ULONG type, const std::string* xml)
    {
        // With text the type is ignored, which is why the table rows that carry text give it as 0.
        return xml ? m_sample->SetProfileXml(HostBstr(*xml)) : m_sample->CreateSampleProfile(type);
    }

    // GetProfileXml fails and hands out no text.
    static void ExpectNoProfile(IZRV5MediaConverterSampleProfile* sample)
    {
        // The pointer starts as non-null, so finding null afterwards proves that the failing call
        // wrote it.
        BSTR xml = reinterpret_cast<BSTR>(1);
        EXPECT_EQ(sample->GetProfileXml(&xml), E_FAIL);
        EXPECT_EQ(xml, nullptr);
    }

    ComPtr<IZRV5MediaConverterSampleProfile> m_sample;
};

TEST_F(SampleProfileTest, BuildsTheProfileOfEachDevice)
{
    const struct {
        ULONG type;
        const char* name;
        const char* description;
        ULONG nameSID;
        ULONG descriptionSID;
        LONG container;
        const char* extension;
        const char* audioClass;
        const char* videoClass;
        int videoBitrate;
    } cases[] = {
        {3, "Nintendo WII", "Nintendo Wii", 26152, 26153, CONTAINERFORMAT_AVI, "avi",
         CRavloBECmAudioSettingsPCMEncoder::kClassName, CRavloBECmVideoSettingMJPEG::kClassName, 2000},
        {5, "ZUNE", "ZUNE", 26144, 26145, CONTAINERFORMAT_WMV, "wmv", CRavloBECmAudioSettingsWMAEncoder::kClassName,
         CRavloBECmVideoSettingWMV::kClassName, 768},
        {6, "X-Box", "X-Box", 25766, 25767, CONTAINERFORMAT_WMV, "wmv", CRavloBECmAudioSettingsWMAEncoder::kClassName,
         CRavloBECmVideoSettingWMV::kClassName, 910},
        {7, "Flash Video", "Flash Video", 0, 0, CONTAINERFORMAT_FLV, "flv",
         CRavloBECmAudioSettingsLameEncoder::kClassName, CRavloBECmVideoSettingFLV::kClassName, 510},
    };
    // The same sample object is used for all rows, so each build also has to replace the profile
    // of the row before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_sample->CreateSampleProfile(c.type), S_OK);
        // The values are read from the saved text, so the checks below cover saving and loading as
        // well as building.
        const auto profile = Profile();
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->sName, c.name);
        EXPECT_EQ(profile->sDescr, c.description);
        EXPECT_EQ(profile->dwNameSID, c.nameSID);
        EXPECT_EQ(profile->dwDescrSID, c.descriptionSID);
        EXPECT_EQ(profile->IsVisible(), S_OK);
        EXPECT_EQ(profile->IsChangeable(), S_OK);

        CRavloBECmFileFormatSettings& file = profile->m_CmFile;
        EXPECT_EQ(file.eContainerFormat.GetSelectedValue(nullptr), c.container);
        // The entry is asserted first because the next line dereferences it.
        ASSERT_NE(file.eContainerFormat.FindEntryByValue(c.container), nullptr);
        EXPECT_EQ(file.eContainerFormat.FindEntryByValue(c.container)->IsVisible(), S_OK);
        EXPECT_EQ(file.eContainerFormat.IsVisible(), S_OK);
        EXPECT_EQ(file.sFileExt.value, c.extension);
        EXPECT_EQ(file.eResizeMode.GetSelectedValue(nullptr), -1);
        EXPECT_FALSE(file.bTwoPassEncoding.value);
        // The value is off although the default is on, so the 15 frames per second below are
        // stored but not switched on. SetFrameRate later turns this on together with the rate.
        EXPECT_FALSE(file.bChangeFrameRate.value);
        EXPECT_TRUE(file.bChangeFrameRate.defValue);
        EXPECT_EQ(file.bChangeFrameRate.lType, 4);
        EXPECT_EQ(file.bChangeFrameRate.sName, "Change frame rate");
        EXPECT_EQ(file.dFrameRate.value, 15);
        EXPECT_EQ(file.dFrameRate.defValue, 15);
        EXPECT_EQ(file.dFrameRate.minValue, 0.1);
        EXPECT_EQ(file.dFrameRate.maxValue, 120);
        EXPECT_EQ(file.dFrameRate.step, 0.01);
        EXPECT_EQ(file.dFrameRate.dwNameSID, 25774u);
        EXPECT_EQ(file.llSplittingSize.value, 0);
        EXPECT_EQ(file.llSplittingSize.minValue, 0);
        EXPECT_EQ(file.llSplittingSize.maxValue, kTerabyte);
        EXPECT_EQ(file.llSplittingSize.step, 1);
        EXPECT_EQ(file.llSplittingSize.sName, "File splitting size");
        EXPECT_EQ(file.llSplittingSize.dwDescrSID, 25777u);

        ASSERT_NE(ChosenAudio(*profile), nullptr);
        EXPECT_EQ(ChosenAudio(*profile)->GetClassName(), c.audioClass);
        CRavloBECmVideoSettings& video = profile->m_CmFile.m_CmVideo;
        ASSERT_NE(FirstVideo(*profile), nullptr);
        EXPECT_EQ(FirstVideo(*profile)->GetClassName(), c.videoClass);
        // Setters work on the first video codec while the choice names the current one. Both must
        // be the same codec, or a set value would land in settings that are not current.
        EXPECT_EQ(video.GetChoice(), 0) << "the device codec is the first and the current one";
        const PictureValues picture = PictureOf(*profile);
        EXPECT_EQ(picture.bitrate, c.videoBitrate);
        EXPECT_EQ(picture.width, 320);
        EXPECT_EQ(picture.height, 240);
    }
    // The Flash profile's MP3 rates.
    ASSERT_EQ(m_sample->CreateSampleProfile(7), S_OK);
    const auto flash = Profile();
    ASSERT_TRUE(flash);
    auto& lame = AudioAs<CRavloBECmAudioSettingsLameEncoder>(*flash);
    // The list holds two rates with 22050 current. The default is kept as -1 when its rate is
    // missing from the list, so it can't be taken for one that is offered.
    EXPECT_EQ(lame.vSampletrate.vlValues, (std::vector<LONG>{22050, 44100}));
    EXPECT_EQ(lame.vSampletrate.GetValue(nullptr), 22050);
    EXPECT_EQ(lame.vSampletrate.lDeafultValue, -1) << "11025 is not in the list";
    auto& flv = VideoAs<CRavloBECmVideoSettingFLV>(*flash);
    EXPECT_TRUE(flv.bResize.value);
    EXPECT_FALSE(flv.bKeepAspectRatio.value);
}

TEST_F(SampleProfileTest, DeviceTypesThatAreNotBuiltLeaveNoProfile)
{
    // Types 1, 2 and 4 are recognised but not built and give E_NOTIMPL. Values outside 1 to 7 give
    // E_INVALIDARG; the last one is what a host passing -1 would send.
    const struct {
        ULONG type;
        HRESULT created;
        HRESULT reset;
    } cases[] = {
        {1, E_NOTIMPL, E_NOTIMPL},         {2, E_NOTIMPL, E_NOTIMPL},
        {4, E_NOTIMPL, E_NOTIMPL},         {0, E_INVALIDARG, E_INVALIDARG},
        {8, E_INVALIDARG, E_INVALIDARG},   {100, E_INVALIDARG, E_INVALIDARG},
        {0xFFFFFFFFu, E_INVALIDARG, E_INVALIDARG},
    };
    for (const auto& c : cases) {
        // A good profile is built first in each round, so its absence afterwards shows that the
        // failed call removed it.
        ASSERT_EQ(m_sample->CreateSampleProfile(5), S_OK);
        EXPECT_EQ(m_sample->CreateSampleProfile(c.type), c.created) << c.type;
        // The failed type is the one remembered. If the object still remembered type 5, Reset
        // would succeed and bring back a profile.
        EXPECT_EQ(m_sample->Reset(), c.reset) << c.type << ": Reset tries the type again";
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        ExpectNoProfile(m_sample);
    }
}

TEST_F(SampleProfileTest, QualityPresetsChooseOnePassAndAVideoBitrate)
{
    // The same level gives a different bit rate on each device: level 3 is 768 for type 5, 3000
    // for type 3 and 6000 for type 6. Unusual levels are accepted too, as -7 on type 3 gives 2000.
    // Type 7 has no presets and keeps its 510.
    const struct {
        ULONG type;
        LONG level;
        HRESULT expected;
        int bitrate;
    } cases[] = {
        {5, 3, S_OK, 768},   {5, 0, S_OK, 512},   {5, 1, S_OK, 1200},  {3, 2, S_OK, 4000},
        {3, 3, S_OK, 3000},  {3, -7, S_OK, 2000}, {6, 1, S_OK, 8000},  {6, 3, S_OK, 6000},
        {6, 4, S_OK, 4000},  {7, 1, E_NOTIMPL, 510},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        ASSERT_EQ(m_sample->CreateSampleProfile(c.type), S_OK);
        // Two passes are switched on first, because a new device profile already has one pass and
        // the change made by SetQuality would not show.
        ASSERT_EQ(m_sample->SetEncodingMode(2), S_OK);
        EXPECT_EQ(m_sample->SetQuality(c.level), c.expected);
        const auto profile = Profile();
        ASSERT_TRUE(profile);
        EXPECT_EQ(PictureOf(*profile).bitrate, c.bitrate);
        // A successful preset turns two-pass encoding off. The refused one on type 7 must leave it
        // on, so a refusal changes neither the passes nor the bit rate.
        EXPECT_EQ(profile->m_CmFile.bTwoPassEncoding.value, c.expected != S_OK);
    }
}

TEST_F(SampleProfileTest, WithoutAProfileEverySetterGivesEPointer)
{
    // The setters take different arguments, so each call is wrapped to fit one table. The object
    // is fresh from SetUp and has no profile yet.
    const struct {
        const char* name;
        std::function<HRESULT()> call;
    } cases[] = {
        {"SetQuality", [&] { return m_sample->SetQuality(1); }},
        {"SetVideoSize", [&] { return m_sample->SetVideoSize(640, 480); }},
        {"SetEncodingMode", [&] { return m_sample->SetEncodingMode(1); }},
        {"SetAudioBitrate", [&] { return m_sample->SetAudioBitrate(0, 64); }},
        {"SetAudioStereoMode", [&] { return m_sample->SetAudioStereoMode(0, 1); }},
        {"SetAudioSampleRate", [&] { return m_sample->SetAudioSampleRate(0, 44100); }},
        {"SetVideoBitrate", [&] { return m_sample->SetVideoBitrate(500); }},
        {"SetFileSplittingSize", [&] { return m_sample->SetFileSplittingSize(1000); }},
        {"SetFrameRate", [&] { return m_sample->SetFrameRate(25); }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), E_POINTER) << c.name;
    // Refused values are not kept for later. Had one of the calls above been remembered, applying
    // it without a profile would give E_POINTER here.
    EXPECT_EQ(m_sample->ReapplySettings(), S_OK) << "nothing was accepted, so nothing is applied";
    EXPECT_EQ(m_sample->SetProfileXml(nullptr), E_POINTER);
    EXPECT_EQ(m_sample->GetProfileXml(nullptr), E_POINTER);
}

TEST_F(SampleProfileTest, ProfileTextIsTakenAndHandedOutAgain)
{
    ASSERT_EQ(m_sample->CreateSampleProfile(7), S_OK);
    const std::string flash = ProfileXml(m_sample);

    const auto other = NewSample();
    ASSERT_TRUE(other);
    ASSERT_EQ(other->SetProfileXml(HostBstr(flash)), S_OK);
    // The whole text is compared, so loading and saving again must reproduce each value and the
    // layout exactly.
    EXPECT_EQ(ProfileXml(other), flash);
    // The presets depend on the device type, which a text does not supply. Setters that only need
    // the codec settings still work, as the next call shows.
    EXPECT_EQ(other->SetQuality(1), E_ACCESSDENIED) << "a profile from text has no device presets";
    EXPECT_EQ(other->SetVideoBitrate(700), S_OK) << "its values can still be set";
    // Reset fails for want of a device type, and it also drops the profile that was loaded, so a
    // host has to supply the text again.
    EXPECT_EQ(other->Reset(), E_INVALIDARG) << "a profile from text cannot be rebuilt";
    ExpectNoProfile(other);
}

TEST_F(SampleProfileTest, TextThatIsNotAProfileLeavesNoProfile)
{
    // Its text is valid XML of a known class, but not the wanted one. That gives E_INVALIDARG,
    // while text that can't be parsed or names an unknown class gives E_FAIL.
    CRavloBEThreeProfilesSet set;
    const struct {
        const char* name;
        std::string text;
        HRESULT expected;
    } cases[] = {
        {"nine characters", "<a b='c'>", E_INVALIDARG},
        {"empty", "", E_INVALIDARG},
        {"three-profile set", SaveToXmlString(&set), E_INVALIDARG},
        {"not XML", "neither XML nor a profile", E_FAIL},
        {"unknown class", "<NoSuchClass a=\"1\"/>", E_FAIL},
    };
    for (const auto& c : cases) {
        // Puts a valid profile in place, so that each row shows a refused text discarding it.
        // Callers can't count on the old profile after a failure.
        ASSERT_EQ(m_sample->CreateSampleProfile(5), S_OK);
        EXPECT_EQ(m_sample->SetProfileXml(HostBstr(c.text)), c.expected) << c.name;
        SCOPED_TRACE(testing::Message() << c.name << ": the old profile went first");
        ExpectNoProfile(m_sample);
    }
}

TEST_F(SampleProfileTest, AudioValuesGoToTheChosenCodec)
{
    enum class Setter { Bitrate, StereoMode, SampleRate };
    // No device profile uses AMR or G.726, so these codecs can only be reached through a profile
    // text.
    const std::string amr = ProfileXmlWithCodecs(CRavloBECmVideoSettingZRV5::kClassName,
                                                 CRavloBECmAudioSettingsAMREncoder::kClassName);
    const std::string g726 = ProfileXmlWithCodecs(CRavloBECmVideoSettingZRV5::kClassName,
                                                  CRavloBECmAudioSettingsG726Encoder::kClassName);
    const std::string noAudio = ProfileXmlWithCodecs(CRavloBECmVideoSettingZRV5::kClassName, nullptr);
    const auto wmaStereo = [](CRavloBEProfile& p) {
        return AudioAs<CRavloBECmAudioSettingsWMAEncoder>(p).eStereoMode.GetSelectedValue(nullptr);
    };
    const auto wmaBitrate = [](CRavloBEProfile& p) {
        return AudioAs<CRavloBECmAudioSettingsWMAEncoder>(p).vBitrate.GetValue(nullptr);
    };
    const auto lameRate = [](CRavloBEProfile& p) {
        return AudioAs<CRavloBECmAudioSettingsLameEncoder>(p).vSampletrate.GetValue(nullptr);
    };
    const auto lameBitrate = [](CRavloBEProfile& p) {
        return AudioAs<CRavloBECmAudioSettingsLameEncoder>(p).vBitrate.GetValue(nullptr);
    };
    const auto amrBitrate = [](CRavloBEProfile& p) {
        return AudioAs<CRavloBECmAudioSettingsAMREncoder>(p).vBitrate.GetValue(nullptr);
    };
    // The text pointers refer to the strings above, which must outlive the table. E_INVALIDARG
    // stands for a stream other than 0 or a value not offered, E_FAIL for a codec without the
    // setting, E_ACCESSDENIED for a setting that the codec doesn't let a host change, and
    // E_POINTER for no codec at all. Bit rates are in the codec's own unit: 64 means 64 kbit/s for
    // WMA, while AMR takes 12200 for 12.2 kbit/s.
    const struct {
        const char* name;
        ULONG type;
        const std::string* xml;
        Setter setter;
        LONG stream;
        LONG value;
        HRESULT expected;
        std::function<LONG(CRavloBEProfile&)> read;
        LONG readValue;
    } cases[] = {
        {"ZUNE joint stereo", 5, nullptr, Setter::StereoMode, 0, 2, S_OK, wmaStereo, AUDIOSTEREOMODE_JOINT_STEREO},
        {"ZUNE stereo", 5, nullptr, Setter::StereoMode, 0, 1, S_OK, wmaStereo, AUDIOSTEREOMODE_STEREO},
        {"ZUNE mono", 5, nullptr, Setter::StereoMode, 0, 3, S_OK, wmaStereo, AUDIOSTEREOMODE_MONO},
        {"second stream", 5, nullptr, Setter::StereoMode, 1, 2, E_INVALIDARG, nullptr, 0},
        {"unknown mode 4", 5, nullptr, Setter::StereoMode, 0, 4, E_INVALIDARG, nullptr, 0},
        {"unknown mode 0", 5, nullptr, Setter::StereoMode, 0, 0, E_INVALIDARG, nullptr, 0},
        {"PCM has no stereo setting", 3, nullptr, Setter::StereoMode, 0, 1, E_FAIL, nullptr, 0},
        {"AMR stereo", 0, &amr, Setter::StereoMode, 0, 1, E_ACCESSDENIED, nullptr, 0},
        {"G.726 sample rate", 0, &g726, Setter::SampleRate, 0, 8000, E_ACCESSDENIED, nullptr, 0},
        {"no audio codec", 0, &noAudio, Setter::StereoMode, 0, 1, E_POINTER, nullptr, 0},
        {"Flash 44100 Hz", 7, nullptr, Setter::SampleRate, 0, 44100, S_OK, lameRate, 44100},
        {"Flash rate not offered", 7, nullptr, Setter::SampleRate, 0, 48000, E_INVALIDARG, lameRate, 22050},
        {"Flash rate second stream", 7, nullptr, Setter::SampleRate, 2, 44100, E_INVALIDARG, lameRate, 22050},
        {"ZUNE 64 kbit/s", 5, nullptr, Setter::Bitrate, 0, 64, S_OK, wmaBitrate, 64},
        {"ZUNE rate not offered", 5, nullptr, Setter::Bitrate, 0, 65, E_INVALIDARG, nullptr, 0},
        {"bit rate, second stream", 5, nullptr, Setter::Bitrate, 1, 64, E_INVALIDARG, nullptr, 0},
        {"PCM has no bit rates", 3, nullptr, Setter::Bitrate, 0, 64, E_FAIL, nullptr, 0},
        {"Flash MP3 128 kbit/s", 7, nullptr, Setter::Bitrate, 0, 128, S_OK, lameBitrate, 128},
        {"AMR 12.2 kbit/s", 0, &amr, Setter::Bitrate, 0, 12200, S_OK, amrBitrate, 12200},
        {"no audio codec, bit rate", 0, &noAudio, Setter::Bitrate, 0, 64, E_POINTER, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a new profile, so a refused value can be compared with the
        // untouched default, such as 22050 Hz for Flash.
        ASSERT_EQ(StartFrom(c.type, c.xml), S_OK);
        // No row expects this code, so a setter missing from the switch would fail the check
        // below.
        HRESULT hr = E_UNEXPECTED;
        switch (c.setter) {
        case Setter::Bitrate:
            hr = m_sample->SetAudioBitrate(c.stream, c.value);
            break;
        case Setter::StereoMode:
            hr = m_sample->SetAudioStereoMode(c.stream, c.value);
            break;
        case Setter::SampleRate:
            hr = m_sample->SetAudioSampleRate(c.stream, c.value);
            break;
        }
        EXPECT_EQ(hr, c.expected);
        // Rows without a reader check the result code only. The refused Flash rates do have one,
        // to show that the old rate stays.
        if (c.read) {
            const auto profile = Profile();
            ASSERT_TRUE(profile);
            EXPECT_EQ(c.read(*profile), c.readValue);
        }
    }
}

TEST_F(SampleProfileTest, VideoValuesGoToTheFirstVideoCodec)
{
    const std::string mpeg2 = ProfileXmlWithCodecs(CRavloBECmVideoSettingMPEG2::kClassName, nullptr);
    const std::string avc = ProfileXmlWithCodecs(ZRV5x2PropertyAVCProfile::kClassName, nullptr);
    const std::string zrv5 = ProfileXmlWithCodecs(CRavloBECmVideoSettingZRV5::kClassName, nullptr);
    const std::string noVideo = ProfileXmlWithCodecs(nullptr, nullptr);
    // For bit rate rows the size flag is false, the width column carries the bit rate and the
    // height is not used. "ZUNE bit rate", for example, passes 2500 to SetVideoBitrate.
    const struct {
        const char* name;
        ULONG type;
        const std::string* xml;
        bool size;
        LONG width;
        LONG height;
        HRESULT expected;
    } cases[] = {
        {"ZUNE 640 x 480", 5, nullptr, true, 640, 480, S_OK},
        {"Wii 720 x 576", 3, nullptr, true, 720, 576, S_OK},
        {"no width", 5, nullptr, true, 0, 480, E_INVALIDARG},
        {"negative height", 7, nullptr, true, 640, -480, E_INVALIDARG},
        {"AVC settings", 0, &avc, true, 1280, 720, S_OK},
        {"ZRV5 settings", 0, &zrv5, true, 352, 288, S_OK},
        {"MPEG-2 has no such size", 0, &mpeg2, true, 720, 576, E_FAIL},
        {"no video codec", 0, &noVideo, true, 640, 480, E_POINTER},
        {"ZUNE bit rate", 5, nullptr, false, 2500, 0, S_OK},
        {"bit rate above the range", 6, nullptr, false, 9000, 0, E_INVALIDARG},
        {"bit rate below the range", 3, nullptr, false, 4, 0, E_INVALIDARG},
        {"AVC bit rate", 0, &avc, false, 1500, 0, S_OK},
        {"MPEG-2 bit rate", 0, &mpeg2, false, 1500, 0, E_FAIL},
        {"no video codec, bit rate", 0, &noVideo, false, 1500, 0, E_POINTER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(StartFrom(c.type, c.xml), S_OK);
        // The full text is kept so that a refused call can be shown to change nothing at all, not
        // just the field it was aimed at. For 640 x -480 the valid width must not be stored
        // either.
        const std::string before = ProfileXml(m_sample);
        EXPECT_EQ(c.size ? m_sample->SetVideoSize(c.width, c.height) : m_sample->SetVideoBitrate(c.width),
                  c.expected);
        if (c.expected != S_OK) {
            EXPECT_EQ(ProfileXml(m_sample), before);
            continue;
        }
        const auto profile = Profile();
        ASSERT_TRUE(profile);
        // Takes any codec with these member names, which covers the two classes that PictureOf
        // does not know.
        const auto check = [&](auto& codec) {
            if (c.size) {
                EXPECT_EQ(codec.iResize_width.value, c.width);
                EXPECT_EQ(codec.iResize_height.value, c.height);
            } else {
                EXPECT_EQ(codec.iBitrate.value, c.width);
            }
        };
        // AVC and ZRV5 must be tried first, since PictureOf would record a failure for them. The
        // device codecs fall through to it.
        CPSDOM* video = FirstVideo(*profile);
        if (auto* codec = dynamic_cast<ZRV5x2PropertyAVCProfile*>(video))
            check(*codec);
        else if (auto* zrv5Codec = dynamic_cast<CRavloBECmVideoSettingZRV5*>(video))
            check(*zrv5Codec);
        else if (c.size)
            EXPECT_EQ((std::pair(PictureOf(*profile).width, PictureOf(*profile).height)), std::pair(c.width, c.height));
        else
            EXPECT_EQ(PictureOf(*profile).bitrate, c.width);
    }
}

TEST_F(SampleProfileTest, FileValuesAreCheckedAgainstTheirRanges)
{
    enum class Setter { Splitting, FrameRate, EncodingMode };
    // One double column carries the arguments of all three setters. Whole numbers up to 2 to the
    // power 53 are exact in a double, so 1 TiB + 1 survives the conversion and back. The NaN is
    // used for the frame rate only, as converting it to an integer would be undefined.
    const struct {
        const char* name;
        Setter setter;
        double value;
        HRESULT expected;
    } cases[] = {
        {"split at 1 GiB", Setter::Splitting, 1 << 30, S_OK},
        {"no splitting", Setter::Splitting, 0, S_OK},
        {"split at 1 TiB", Setter::Splitting, static_cast<double>(kTerabyte), S_OK},
        {"beyond 1 TiB", Setter::Splitting, static_cast<double>(kTerabyte + 1), E_INVALIDARG},
        {"negative size", Setter::Splitting, -1, E_INVALIDARG},
        {"25 fps", Setter::FrameRate, 25, S_OK},
        {"120 fps", Setter::FrameRate, 120, S_OK},
        {"below 0.1 fps", Setter::FrameRate, 0.05, E_INVALIDARG},
        {"above 120 fps", Setter::FrameRate, 121, E_INVALIDARG},
        {"not a number", Setter::FrameRate, kNaN, E_INVALIDARG},
        {"one pass", Setter::EncodingMode, 1, S_OK},
        {"mode 0 is two passes", Setter::EncodingMode, 0, S_OK},
        {"mode 2 is two passes", Setter::EncodingMode, 2, S_OK},
        {"any other mode is two passes", Setter::EncodingMode, -9, S_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_sample->CreateSampleProfile(5), S_OK);
        HRESULT hr = E_UNEXPECTED;
        switch (c.setter) {
        case Setter::Splitting:
            hr = m_sample->SetFileSplittingSize(static_cast<LONGLONG>(c.value));
            break;
        case Setter::FrameRate:
            hr = m_sample->SetFrameRate(c.value);
            break;
        case Setter::EncodingMode:
            hr = m_sample->SetEncodingMode(static_cast<LONG>(c.value));
            break;
        }
        EXPECT_EQ(hr, c.expected);
        const auto profile = Profile();
        ASSERT_TRUE(profile);
        CRavloBECmFileFormatSettings& file = profile->m_CmFile;
        const bool accepted = c.expected == S_OK;
        switch (c.setter) {
        case Setter::Splitting:
            // A refused size leaves the 0 of the new profile. Both ends of the range, 0 and 1 TiB,
            // are accepted themselves.
            EXPECT_EQ(file.llSplittingSize.value, accepted ? static_cast<LONGLONG>(c.value) : 0);
            break;
        case Setter::FrameRate:
            // A refused rate leaves both the 15 and the switch as they were, so a bad call can't
            // turn on frame rate conversion by itself.
            EXPECT_EQ(file.dFrameRate.value, accepted ? c.value : 15);
            EXPECT_EQ(file.bChangeFrameRate.value, accepted) << "a set rate is used";
            break;
        case Setter::EncodingMode:
            // Only mode 1 means one pass. Any other number, even -9, is accepted and means two.
            EXPECT_EQ(file.bTwoPassEncoding.value, c.value != 1);
            break;
        }
    }
}

TEST_F(SampleProfileTest, ReapplySettingsGivesARebuiltProfileTheAcceptedValues)
{
    ASSERT_EQ(m_sample->CreateSampleProfile(5), S_OK);
    ASSERT_EQ(m_sample->SetVideoSize(640, 480), S_OK);
    // The refusal comes after an accepted size on purpose: the remembered 640 x 480 must survive
    // it, as must the mono mode below when mode 9 is refused.
    ASSERT_EQ(m_sample->SetVideoSize(0, 0), E_INVALIDARG) << "a refused value is not remembered";
    ASSERT_EQ(m_sample->SetAudioStereoMode(0, 3), S_OK);
    ASSERT_EQ(m_sample->SetAudioStereoMode(0, 9), E_INVALIDARG);
    ASSERT_EQ(m_sample->SetAudioSampleRate(0, 32000), S_OK);
    ASSERT_EQ(m_sample->SetAudioBitrate(0, 96), S_OK);
    ASSERT_EQ(m_sample->SetFrameRate(29.97), S_OK);
    // 2 to the power 32 does not fit in 32 bits and would become 0 if it were cut short while
    // being remembered, applied or saved.
    ASSERT_EQ(m_sample->SetFileSplittingSize(1LL << 32), S_OK);
    ASSERT_EQ(m_sample->SetEncodingMode(2), S_OK);

    // Another device type replaces the whole profile, but the accepted values are remembered apart
    // from it and stay available to ReapplySettings.
    ASSERT_EQ(m_sample->CreateSampleProfile(6), S_OK);
    {
        const auto rebuilt = Profile();
        ASSERT_TRUE(rebuilt);
        EXPECT_EQ(PictureOf(*rebuilt).width, 320) << "building alone applies nothing";
    }
    ASSERT_EQ(m_sample->ReapplySettings(), S_OK);
    const auto profile = Profile();
    ASSERT_TRUE(profile);
    const PictureValues picture = PictureOf(*profile);
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 480);
    // Neither SetVideoBitrate nor SetQuality was called, so there is no rate to apply. The 768 of
    // the first device must not be carried over as if it had been set.
    EXPECT_EQ(picture.bitrate, 910) << "the X-Box rate, never adjusted";
    auto& wma = AudioAs<CRavloBECmAudioSettingsWMAEncoder>(*profile);
    EXPECT_EQ(wma.eStereoMode.GetSelectedValue(nullptr), AUDIOSTEREOMODE_MONO);
    EXPECT_EQ(wma.vSampletrate.GetValue(nullptr), 32000);
    EXPECT_EQ(wma.vBitrate.GetValue(nullptr), 96);
    CRavloBECmFileFormatSettings& file = profile->m_CmFile;
    EXPECT_EQ(file.dFrameRate.value, 29.97);
    EXPECT_TRUE(file.bChangeFrameRate.value);
    EXPECT_EQ(file.llSplittingSize.value, 1LL << 32);
    EXPECT_TRUE(file.bTwoPassEncoding.value);
}

TEST_F(SampleProfileTest, ReapplyingAfterResetRestoresTheQualityPreset)
{
    // The bit rate goes from the 2000 of the new profile to 3000 with level 3, back to 2000 after
    // Reset, and to 3000 again once the settings are reapplied.
    ASSERT_EQ(m_sample->CreateSampleProfile(3), S_OK);
    ASSERT_EQ(m_sample->SetQuality(3), S_OK);
    ASSERT_EQ(m_sample->SetVideoSize(640, 480), S_OK);
    ASSERT_EQ(m_sample->Reset(), S_OK);
    {
        const auto reset = Profile();
        ASSERT_TRUE(reset);
        EXPECT_EQ(PictureOf(*reset).bitrate, 2000) << "Reset builds the device profile afresh";
        EXPECT_EQ(PictureOf(*reset).width, 320);
    }
    // What was remembered is the quality level, which is looked up again for the current device.
    // Reset must therefore keep the accepted values and the device type, though it rebuilds the
    // profile.
    ASSERT_EQ(m_sample->ReapplySettings(), S_OK);
    const auto profile = Profile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(PictureOf(*profile).bitrate, 3000);
    EXPECT_EQ(PictureOf(*profile).width, 640);
    EXPECT_FALSE(profile->m_CmFile.bTwoPassEncoding.value);
}

TEST_F(SampleProfileTest, ReapplySettingsStopsAtTheFirstRefusal)
{
    ASSERT_EQ(m_sample->CreateSampleProfile(5), S_OK);
    // The level is accepted for type 5 and so remembered, but type 7 has no presets to apply it
    // to.
    ASSERT_EQ(m_sample->SetQuality(2), S_OK);
    ASSERT_EQ(m_sample->SetVideoSize(640, 480), S_OK);
    ASSERT_EQ(m_sample->CreateSampleProfile(7), S_OK);
    EXPECT_EQ(m_sample->ReapplySettings(), E_NOTIMPL) << "Flash Video has no quality presets";
    const auto profile = Profile();
    ASSERT_TRUE(profile);
    // Applying stops at the quality, so the remembered 640 x 480 never reaches the new profile.
    // After an error a host has to expect a profile with only part of its values.
    EXPECT_EQ(PictureOf(*profile).width, 320) << "the size comes after the quality";

    // The failed build removes the profile but not the remembered values. The first of them then
    // meets no profile, unlike the earlier case where nothing was remembered and the result was
    // S_OK.
    ASSERT_EQ(m_sample->CreateSampleProfile(2), E_NOTIMPL);
    EXPECT_EQ(m_sample->ReapplySettings(), E_POINTER) << "no profile to apply them to";
}

TEST_F(SampleProfileTest, ADeviceProfileBecomesTheProfileOfAJob)
{
    ASSERT_EQ(m_sample->CreateSampleProfile(7), S_OK);
    // Differs from the profile's own 22050, so the last check can tell a value set by the host
    // from the built one.
    ASSERT_EQ(m_sample->SetAudioSampleRate(0, 44100), S_OK);
    const auto job = Create<IZRV5MediaConverterJob>(CLSID_ZRV5MediaConverterJob, IID_IZRV5MediaConverterJob);
    ASSERT_TRUE(job);
    ASSERT_EQ(job->SetProfileXml(HostBstr(ProfileXml(m_sample))), S_OK);
    // The output file comes first and the source second.
    ASSERT_EQ(job->SetSourceFile(HostBstr("/out/clip.flv"), HostBstr("/in/clip.avi"), 0, -1), S_OK);
    ASSERT_EQ(job->AddAudioStream(1, FALSE), S_OK);

    BSTR text = nullptr;
    ASSERT_EQ(job->GetJobXml(&text), S_OK);
    CPSDOM* object = nullptr;
    ASSERT_EQ(LoadFromXmlString(&object, TakeText(text), CRavloBEJobEntry::kClassName), S_OK);
    // Owns the loaded entry until the end of the test. The pointers taken below all lead into it
    // and must not be deleted or kept longer.
    const std::unique_ptr<CPSDOM> entry(object);
    auto* jobEntry = static_cast<CRavloBEJobEntry*>(object);
    auto* file = dynamic_cast<CRavloBECmFileFormatSettings*>(jobEntry->GetFormatSettings());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->eContainerFormat.GetSelectedValue(nullptr), CONTAINERFORMAT_FLV);
    EXPECT_EQ(file->sFileExt.value, "flv");
    // Stream 0 is the one added by AddAudioStream above. Its settings hold a codec list of their
    // own, so the codec is again found through the choice.
    auto* audio = dynamic_cast<CRavloBECmAudioSettings*>(jobEntry->GetAudioStream(0)->ocStreamSettings.GetObject());
    ASSERT_NE(audio, nullptr);
    auto* lame = dynamic_cast<CRavloBECmAudioSettingsLameEncoder*>(audio->GetItem(static_cast<ULONG>(audio->GetChoice())));
    ASSERT_NE(lame, nullptr);
    EXPECT_EQ(lame->vSampletrate.GetValue(nullptr), 44100);
}

TEST_F(SampleProfileTest, AnswersItsInterfaceAndCanBeAggregated)
{
    const struct {
        IID iid;
        HRESULT expected;
    } cases[] = {
        {IID_IZRV5MediaConverterSampleProfile, S_OK},
        {IID_IUnknown, S_OK},
        {IID_IZRV5MediaConverterJob, E_NOINTERFACE},
        {IID_IClassFactory, E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        ComPtr<IUnknown> part;
        EXPECT_EQ(m_sample->QueryInterface(c.iid, part.ReleaseAndGetVoidAddressOf()), c.expected);
        // The pointer must be set exactly when the query succeeds, so a refused interface leaves
        // null.
        EXPECT_EQ(static_cast<bool>(part), c.expected == S_OK);
    }

    TestOuterObject outer;
    void* inner = nullptr;
    // An aggregated object is requested as IUnknown, and the pointer received is the one the outer
    // object uses to reach and release the inner one.
    ASSERT_EQ(CreateObject(CLSID_ZRV5MediaConverterSampleProfile, &outer, IID_IUnknown, &inner), S_OK);
    outer.SetInner(static_cast<IUnknown*>(inner));
    ComPtr<IZRV5MediaConverterSampleProfile> sample;
    ASSERT_EQ(outer.QueryInterface(IID_IZRV5MediaConverterSampleProfile, sample.ReleaseAndGetVoidAddressOf()), S_OK);
    ComPtr<IUnknown> identity;
    ASSERT_EQ(sample->QueryInterface(IID_IUnknown, identity.ReleaseAndGetVoidAddressOf()), S_OK);
    EXPECT_EQ(identity.Get(), static_cast<IUnknown*>(&outer));
    // This reference is counted on the outer object and has to go before the count is checked
    // below.
    identity.Reset();
    EXPECT_EQ(sample->CreateSampleProfile(5), S_OK);
    // The interface belongs to the inner object, so it must be given back before ReleaseInner. The
    // outer count of 1 then shows that its reference was held on the outer object and has been
    // returned.
    sample.Reset();
    EXPECT_EQ(outer.Refs(), 1);
    outer.ReleaseInner();
}

} // namespace
