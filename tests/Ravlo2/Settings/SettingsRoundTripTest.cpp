#include "SettingsRoundTrip.h"

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"
#include "Ravlo2/PropertySystem/PSRegisterBaseValueClasses.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/CDSCRavloBECmAudioBitrateMode.h"
#include "Ravlo2/Settings/CDSCRavloBECmAudioSettingsStereomode.h"
#include "Ravlo2/Settings/CDSCRavloBECmLongVector.h"
#include "Ravlo2/Settings/CPropContainer3GPPSpecification.h"
#include "Ravlo2/Settings/CPropContainerFormat.h"
#include "Ravlo2/Settings/CPropImageEnhanceMode.h"
#include "Ravlo2/Settings/CPropResizeMode.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettings.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsAACEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsAMREncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsG726Encoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsIMAADPCMEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsMpegLayer2Encoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsOGGEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsPCMEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsWMAEncoder.h"
#include "Ravlo2/Settings/CRavloBECmResizeMethod.h"
#include "Ravlo2/Settings/CRavloBEJobEntry.h"

#include <vector>

void SettingsRoundTrip::SetUp() { RegisterSettingsTestClasses(); }

void RegisterSettingsTestClasses()
{
    RegisterBaseValueClasses();
    CRavloBESourceSegment::GetStaticPropertyMap();
    CRavloBEOneFileSource::GetStaticPropertyMap();
    CRavloBEDestStream::GetStaticPropertyMap();
    CRavloBEJobEntry::GetStaticPropertyMap();
    CPropContainerFormat::GetStaticPropertyMap();
    CPropContainer3GPPSpecification::GetStaticPropertyMap();
    CPropResizeMode::GetStaticPropertyMap();
    CPropImageEnhanceMode::GetStaticPropertyMap();
    CRavloBECmResizeMethod::GetStaticPropertyMap();
    CDSCRavloBECmLongVector::GetStaticPropertyMap();
    CDSCRavloBECmAudioBitrateMode::GetStaticPropertyMap();
    CDSCRavloBECmAudioSettingsStereomode::GetStaticPropertyMap();
    CRavloBECmAudioSettingsLameEncoder::GetStaticPropertyMap();
    CRavloBECmAudioSettingsMpegLayer2Encoder::GetStaticPropertyMap();
    CRavloBECmAudioSettingsG726Encoder::GetStaticPropertyMap();
    CRavloBECmAudioSettingsAMREncoder::GetStaticPropertyMap();
    CRavloBECmAudioSettingsOGGEncoder::GetStaticPropertyMap();
    CRavloBECmAudioSettingsAACEncoder::GetStaticPropertyMap();
    CRavloBECmAudioSettingsWMAEncoder::GetStaticPropertyMap();
    CRavloBECmAudioSettingsIMAADPCMEncoder::GetStaticPropertyMap();
    CRavloBECmAudioSettingsPCMEncoder::GetStaticPropertyMap();
    CRavloBECmAudioSettings::GetStaticPropertyMap();
}

TEST_P(SettingsRoundTrip, SavesLoadsAndClonesToTheSameText)
{
    const SettingsRoundTripCase& c = GetParam();
    std::unique_ptr<CPSDOM> original = c.make();
    ASSERT_NE(original, nullptr);
    ASSERT_EQ(original->GetClassName(), c.className);
    const std::string text = SaveToXmlString(original.get());
    ASSERT_FALSE(text.empty());

    // The case must differ from a constructed object, or the round trip shows nothing.
    std::unique_ptr<CPSDOM> constructed(CPSClassRegistry::CreateObjectByClassName(c.className));
    ASSERT_NE(constructed, nullptr) << c.className << " is not registered";
    EXPECT_NE(SaveToXmlString(constructed.get()), text);

    CPSDOM* loaded = nullptr;
    ASSERT_EQ(LoadFromXmlString(&loaded, text, c.className), S_OK) << text;
    std::unique_ptr<CPSDOM> loadedOwner(loaded);
    EXPECT_EQ(SaveToXmlString(loaded), text);

    CPSDOM* clone = nullptr;
    ASSERT_EQ(CloneObject(&clone, original.get()), S_OK);
    std::unique_ptr<CPSDOM> cloneOwner(clone);
    EXPECT_EQ(SaveToXmlString(clone), text);
}

namespace {

template <class Enumeration>
std::unique_ptr<CPSDOM> MakeEnumeration(LONG choice)
{
    auto object = std::make_unique<Enumeration>();
    EXPECT_EQ(object->SetChoice(choice), S_OK);
    object->m_dwDefaultIndex = 2;
    object->hrVisible = object->hrVisible == S_OK ? S_FALSE : S_OK;
    object->sName += " (edited)";
    return object;
}

// Changes every member of a codec's list part that is a value object.
template <class Codec>
std::unique_ptr<CPSDOM> MakeCodec()
{
    auto codec = std::make_unique<Codec>();
    codec->SetVisible(true);
    for (ULONG i = 0; i < codec->GetCount(); ++i) {
        CPSDOM* member = codec->GetItem(i);
        HRESULT hr = S_OK;
        if (auto* list = dynamic_cast<CDSCRavloBECmLongVector*>(member))
            hr = list->SetChoice(0);
        else if (auto* stereo = dynamic_cast<CDSCRavloBECmAudioSettingsStereomode*>(member))
            hr = stereo->SetChoice(3);
        else if (auto* mode = dynamic_cast<CDSCRavloBECmAudioBitrateMode*>(member))
            hr = mode->SetChoice(3);
        else if (auto* quality = dynamic_cast<CPSTemplProp<int>*>(member))
            hr = quality->SetValue(55);
        EXPECT_EQ(hr, S_OK) << "member " << i;
    }
    return codec;
}

std::unique_ptr<CPSDOM> MakeLongVector()
{
    auto list = std::make_unique<CDSCRavloBECmLongVector>();
    list->SetInfo("Frame rate", 1, "Frame rates", 2);
    EXPECT_EQ(list->SetValues(25, 15, 25, -30, kLongVectorNoValue), S_OK);
    EXPECT_EQ(list->SetChoice(2), S_OK);
    return list;
}

std::unique_ptr<CPSDOM> MakeAudioSettings()
{
    auto settings = std::make_unique<CRavloBECmAudioSettings>();
    EXPECT_EQ(settings->EnableCodec("CRavloBECmAudioSettingsLameEncoder", false), S_OK);
    EXPECT_EQ(settings->EnableCodec("CRavloBECmAudioSettingsAACEncoder", true), S_OK);
    settings->bDirectStream.SetValue(true);
    EXPECT_EQ(settings->iVolumeLevel.SetValue(250), S_OK);
    return settings;
}

std::unique_ptr<CPSDOM> MakeSegment()
{
    auto segment = std::make_unique<CRavloBESourceSegment>();
    segment->cMetaArtist = "Artist & <Co>";
    segment->cMetaTitle = "Title \"quoted\"";
    segment->cMetaComment = "Comment";
    segment->vBookmark = {0, 50000000, -1, 9000000000000000000};
    segment->rtStart = 10;
    segment->rtStop = 100000000;
    segment->dwType = 0xFFFFFFFF;
    return segment;
}

std::unique_ptr<CRavloBEOneFileSource> MakeSourceObject()
{
    auto source = std::make_unique<CRavloBEOneFileSource>();
    EXPECT_EQ(source->SetFileName("/media/d\xC3\xA9j\xC3\xA0 vu.vob"), S_OK);
    source->SetFileType(GUID_SourceTypeDVDVideo);
    source->lTitle = 3;
    source->lChapter = 7;
    auto segment = MakeSegment();
    EXPECT_EQ(source->AddSegment(static_cast<CRavloBESourceSegment*>(segment.get())), S_OK);
    CRavloBESourceSegment second;
    second.rtStart = 0;
    EXPECT_EQ(source->AddSegment(&second), S_OK);
    return source;
}

std::unique_ptr<CRavloBEDestStream> MakeStreamObject(LONG id)
{
    auto stream = std::make_unique<CRavloBEDestStream>();
    stream->lStreamID = id;
    stream->bMixIntoVideoStream = true;
    auto audio = MakeAudioSettings();
    EXPECT_EQ(stream->ocStreamSettings.SetObject(audio.get()), S_OK);
    return stream;
}

std::unique_ptr<CPSDOM> MakeJob()
{
    auto job = std::make_unique<CRavloBEJobEntry>();
    EXPECT_EQ(job->SetName("/tmp/out.mp4"), S_OK);
    auto format = MakeEnumeration<CPropContainerFormat>(4);
    EXPECT_EQ(job->SetFormatSettings(format.get()), S_OK);
    auto source = MakeSourceObject();
    EXPECT_EQ(job->AddSource(source.get()), S_OK);
    EXPECT_EQ(job->AddSource(source.get()), S_OK);
    auto video = MakeStreamObject(0);
    auto audio = MakeStreamObject(1);
    CRavloBEDestStream subpicture;
    subpicture.lStreamID = 32;
    EXPECT_EQ(job->AddVideoStream(video.get()), S_OK);
    EXPECT_EQ(job->AddAudioStream(audio.get()), S_OK);
    EXPECT_EQ(job->AddSubpictureStream(&subpicture), S_OK);
    EXPECT_EQ(job->m_vSegments.SetChoice(1), S_OK);
    return job;
}

const std::vector<SettingsRoundTripCase> kJobAndAudioCases = {
    {"CRavloBESourceSegment", MakeSegment},
    {"CRavloBEOneFileSource", [] { return std::unique_ptr<CPSDOM>(MakeSourceObject()); }},
    {"CRavloBEDestStream", [] { return std::unique_ptr<CPSDOM>(MakeStreamObject(5)); }},
    {"CRavloBEJobEntry", MakeJob},
    {"CPropContainerFormat", [] { return MakeEnumeration<CPropContainerFormat>(21); }},
    {"CPropContainer3GPPSpecification", [] { return MakeEnumeration<CPropContainer3GPPSpecification>(3); }},
    {"CPropResizeMode", [] { return MakeEnumeration<CPropResizeMode>(5); }},
    {"CPropImageEnhanceMode", [] { return MakeEnumeration<CPropImageEnhanceMode>(8); }},
    {"CRavloBECmResizeMethod", [] { return MakeEnumeration<CRavloBECmResizeMethod>(3); }},
    {"CDSCRavloBECmLongVector", MakeLongVector},
    {"CDSCRavloBECmAudioBitrateMode", [] { return MakeEnumeration<CDSCRavloBECmAudioBitrateMode>(2); }},
    {"CDSCRavloBECmAudioSettingsStereomode",
        [] { return MakeEnumeration<CDSCRavloBECmAudioSettingsStereomode>(0); }},
    {"CRavloBECmAudioSettings", MakeAudioSettings},
    {"CRavloBECmAudioSettingsLameEncoder", MakeCodec<CRavloBECmAudioSettingsLameEncoder>},
    {"CRavloBECmAudioSettingsMpegLayer2Encoder", MakeCodec<CRavloBECmAudioSettingsMpegLayer2Encoder>},
    {"CRavloBECmAudioSettingsG726Encoder", MakeCodec<CRavloBECmAudioSettingsG726Encoder>},
    {"CRavloBECmAudioSettingsAMREncoder", MakeCodec<CRavloBECmAudioSettingsAMREncoder>},
    {"CRavloBECmAudioSettingsOGGEncoder", MakeCodec<CRavloBECmAudioSettingsOGGEncoder>},
    {"CRavloBECmAudioSettingsAACEncoder", MakeCodec<CRavloBECmAudioSettingsAACEncoder>},
    {"CRavloBECmAudioSettingsWMAEncoder",
        [] {
            auto codec = MakeCodec<CRavloBECmAudioSettingsWMAEncoder>();
            static_cast<CRavloBECmAudioSettingsWMAEncoder*>(codec.get())->bUseExternalEncoder = true;
            return codec;
        }},
    {"CRavloBECmAudioSettingsIMAADPCMEncoder", MakeCodec<CRavloBECmAudioSettingsIMAADPCMEncoder>},
    {"CRavloBECmAudioSettingsPCMEncoder", MakeCodec<CRavloBECmAudioSettingsPCMEncoder>},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(JobAndAudio, SettingsRoundTrip, ::testing::ValuesIn(kJobAndAudioCases),
    SettingsRoundTripName());
