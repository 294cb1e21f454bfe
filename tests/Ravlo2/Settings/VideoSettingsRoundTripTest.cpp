/*
 * Supplies the video, file format and device settings classes to the shared SettingsRoundTrip
 * suite, then checks the exact XML of a stream that contains a video setting. Each Make function
 * builds one object and moves some of its fields away from their initial values, since a field
 * still at its constructor value would look right after loading even if it had never been stored.
 * The case table pairs a class name with such a function, and the suite is instantiated from that
 * table. Where a function needs classes looked up by name, it registers them before use.
 */
#include "SettingsRoundTrip.h"
#include "VideoSettingsTestSupport.h"

#include "Ravlo2/Settings/CPropContentType.h"
#include "Ravlo2/Settings/CPropDisplayAspectRatio.h"
#include "Ravlo2/Settings/CPropEncoderProfile.h"
#include "Ravlo2/Settings/CPropInterlaced.h"
#include "Ravlo2/Settings/CPropPsychovisualLevel.h"
#include "Ravlo2/Settings/CPropQuantizationMode.h"
#include "Ravlo2/Settings/CPropVideoBitrateControlMode.h"
#include "Ravlo2/Settings/CPropVideoQuality.h"
#include "Ravlo2/Settings/CPropZRV5EncoderFOURCCs.h"
#include "Ravlo2/Settings/CRavloBECmDeviceFormatSettings.h"
#include "Ravlo2/Settings/CRavloBECmDeviceScreenSize.h"
#include "Ravlo2/Settings/CRavloBECmFileFormatSettings.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingFLV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMJPEG.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG1.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG2.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingWMV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettings.h"
#include "Ravlo2/Settings/CRavloBEDestStream.h"
#include "Ravlo2/Settings/CRavloZRV5EncoderProfiles.h"
#include "Ravlo2/Settings/ZRV5x2PropertyAVCProfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Works for any list property with these members. The choice goes through SetChoice, which checks
// it, while the other fields are assigned directly. The choices passed in the table below all
// differ from the class defaults; CPropVideoQuality, for example, starts at 2 and gets 0.
template <class Enumeration>
std::unique_ptr<CPSDOM> MakeEnumeration(LONG choice)
{
    RegisterVideoSettingsClasses();
    auto object = std::make_unique<Enumeration>();
    EXPECT_EQ(object->SetChoice(choice), S_OK);
    object->m_dwDefaultIndex = 3;
    object->sName += " (edited)";
    // Flipping the flag guarantees a change whichever way the class starts: CPropEncoderProfile
    // goes from S_FALSE to S_OK, CPropVideoQuality from S_OK to S_FALSE.
    object->hrVisible = object->hrVisible == S_OK ? S_FALSE : S_OK;
    return object;
}

// Returns the concrete type, so a case that needs the base pointer has to convert it. Setters that
// report an HRESULT are wrapped in EXPECT_EQ, so a value refused by its range shows up here and
// not as a puzzling difference after loading.
std::unique_ptr<CRavloBECmVideoSettingZRV5> MakeZRV5Object()
{
    auto zrv5 = std::make_unique<CRavloBECmVideoSettingZRV5>();
    EXPECT_EQ(zrv5->profile.SetChoice(3), S_OK);
    EXPECT_EQ(zrv5->quality.SetChoice(5), S_OK);
    EXPECT_EQ(zrv5->psychovisualLevel.SetChoice(4), S_OK);
    EXPECT_EQ(zrv5->contentType.SetChoice(1), S_OK);
    EXPECT_EQ(zrv5->interlaced.SetChoice(2), S_OK);
    EXPECT_EQ(zrv5->quantizationMode.SetChoice(1), S_OK);
    EXPECT_EQ(zrv5->fourcc.SetChoice(4), S_OK);
    EXPECT_EQ(zrv5->eResize_method.SelectByValue(2), S_OK);
    zrv5->bQuarterpel.SetValue(true);
    zrv5->bBFrames.SetValue(true);
    EXPECT_EQ(zrv5->iNumBFrames.SetValue(3), S_OK);
    EXPECT_EQ(zrv5->iKFInterval.SetValue(250), S_OK);
    EXPECT_EQ(zrv5->iBitrate.SetValue(1500), S_OK);
    zrv5->bUseQuant.SetValue(true);
    EXPECT_EQ(zrv5->dwQuant.SetValue(75), S_OK);
    EXPECT_EQ(zrv5->dRCDeviation.SetValue(0.25), S_OK);
    zrv5->bKeepAspectRatio.SetValue(false);
    zrv5->iResize_width.SetValue(352);
    zrv5->iResize_height.SetValue(288);
    // Flipping the lowest bit makes the GUID differ from the initial one without repeating that
    // value here.
    zrv5->guidEncoder.Data1 ^= 1;
    zrv5->SetVisible(false);
    return zrv5;
}

// Sets the fields the resizable codecs have in common, and compiles only for a Codec that has all
// of them. It returns the concrete type so that callers can go on to set fields of their own.
template <class Codec>
std::unique_ptr<Codec> MakeResizableCodec()
{
    RegisterVideoSettingsClasses();
    auto codec = std::make_unique<Codec>();
    codec->bResize.SetValue(true);
    codec->bKeepAspectRatio.SetValue(false);
    codec->iResize_width.SetValue(320);
    codec->iResize_height.SetValue(240);
    EXPECT_EQ(codec->iBitrate.SetValue(700), S_OK);
    codec->sDescr = "edited";
    return codec;
}

std::unique_ptr<CPSDOM> MakeWMV()
{
    auto wmv = MakeResizableCodec<CRavloBECmVideoSettingWMV>();
    wmv->bUseExternalEncoder = true;
    EXPECT_EQ(wmv->iKFInterval.SetValue(25), S_OK);
    return wmv;
}

std::unique_ptr<CPSDOM> MakeMPEG1()
{
    auto mpeg1 = MakeResizableCodec<CRavloBECmVideoSettingMPEG1>();
    EXPECT_EQ(mpeg1->eDisplayAspectRatio.SetChoice(2), S_OK);
    return mpeg1;
}

std::unique_ptr<CPSDOM> MakeMPEG2()
{
    auto mpeg2 = MakeResizableCodec<CRavloBECmVideoSettingMPEG2>();
    EXPECT_EQ(mpeg2->eDisplayAspectRatio.SetChoice(3), S_OK);
    EXPECT_EQ(mpeg2->eBRCMode.SetChoice(2), S_OK);
    EXPECT_EQ(mpeg2->interlaced.SetChoice(1), S_OK);
    mpeg2->iQuality.Init(80, 80, 0, 100, 1);
    mpeg2->iGOPSize.Init(15, 15, 1, 300, 1);
    mpeg2->iIPFrameDistance.Init(3, 3, 1, 10, 1);
    return mpeg2;
}

// Selects three codecs by class name, then puts the choice on the middle one, so the stored choice
// is neither the first nor the last selected.
std::unique_ptr<CRavloBECmVideoSettings> MakeVideoSettingsObject()
{
    RegisterVideoSettingsClasses();
    auto settings = std::make_unique<CRavloBECmVideoSettings>();
    EXPECT_EQ(settings->SelectItem("CRavloBECmVideoSettingMPEG2", 0, 0), S_OK);
    EXPECT_EQ(settings->SelectItem("ZRV5x2PropertyAVCProfile", 0, 0), S_OK);
    EXPECT_EQ(settings->SelectItem("CRavloBECmVideoSettingZRV5", 0, 0), S_OK);
    // The cast is unchecked and relies on the ZRV5 codec being the third one selected, at index 2.
    // Keep the index in step when the selections above are reordered.
    static_cast<CRavloBECmVideoSettingZRV5*>(settings->GetItem(2))->iBitrate.value = 64;
    EXPECT_EQ(settings->SetChoice(1), S_OK);
    settings->bDirectStream.SetValue(true);
    settings->dwDescrSID = 1;
    return settings;
}

// Changes one field in each of four different profiles, and of different kinds: numbers, a path
// and a visibility flag. A profile stored under another one's name would therefore show.
std::unique_ptr<CPSDOM> MakeEncoderProfiles()
{
    RegisterVideoSettingsClasses();
    auto profiles = std::make_unique<CRavloZRV5EncoderProfiles>();
    profiles->m_UsersChoice.bitrate.value = 1000;
    profiles->m_profPortable.quant.value = 4.5;
    profiles->m_profUser.twopass_path.value = "/tmp/pass.log";
    profiles->m_profHighDefinition.par_y.SetVisible(true);
    return profiles;
}

std::unique_ptr<CPSDOM> MakeAVC()
{
    RegisterVideoSettingsClasses();
    auto avc = std::make_unique<ZRV5x2PropertyAVCProfile>();
    avc->eAVCProfile.lValue = 77;
    avc->eRateControlMode.lValue = 300;
    avc->bAVCMixedRefs.value = false;
    avc->iCabacInitIDC.value = false;
    avc->sFourCC.value = "H264";
    // Contains a space and a non-ASCII character in a 16-bit string, so the text has to pass
    // through the XML encoding and back unchanged.
    avc->wsIntermeiateFile.value = u"/tmp/stats \u00e9.log";
    // 0.6 has no exact binary form, so it comes back equal only if enough digits are written. The
    // frame rate 29.97 in MakeFileFormat makes the same demand.
    avc->dQuantizerCompression.value = 0.6;
    avc->iResize_width.Init(640, 0, 16, 4096, 16);
    const BYTE matrix[] = {16, 11, 10, 16, 24};
    EXPECT_EQ(avc->bbCustomMatrix.SetData(matrix, sizeof matrix), S_OK);
    avc->sName = "AVC";
    return avc;
}

std::unique_ptr<CPSDOM> MakeFileFormat()
{
    RegisterVideoSettingsClasses();
    auto format = std::make_unique<CRavloBECmFileFormatSettings>();
    EXPECT_EQ(format->m_CmAudio.SelectItem("CRavloBECmAudioSettingsAACEncoder", 0, 0), S_OK);
    EXPECT_EQ(format->m_CmVideo.SelectItem("CRavloBECmVideoSettingZRV5", 0, 0), S_OK);
    EXPECT_EQ(format->eContainerFormat.SelectByValue(CONTAINERFORMAT_3GPP), S_OK);
    EXPECT_EQ(format->e3GPPSpecification.SetChoice(2), S_OK);
    EXPECT_EQ(format->eResizeMode.SetChoice(2), S_OK);
    EXPECT_EQ(format->eImageEnhanceMode.SetChoice(8), S_OK);
    format->bChangeFrameRate.SetValue(true);
    EXPECT_EQ(format->dFrameRate.SetValue(29.97), S_OK);
    // Both sizes exceed 2147483647, the largest signed 32-bit value, so they would be damaged by
    // any step that narrows them to a 32-bit LONG. Init comes first so that the final value,
    // 3000000000, differs from the one it was initialised with.
    format->llSplittingSize.Init(4000000000LL);
    EXPECT_EQ(format->llSplittingSize.SetValue(3000000000LL), S_OK);
    format->bTwoPassEncoding.SetValue(true);
    format->bMP4UseHintTracks.SetValue(true);
    format->bMP4UseChapterSupport.SetValue(true);
    return format;
}

// The name is built from the size, so 176 and 144 give "176x144". The 4:3 ratio is a fixed input
// and is not computed from the size; 480 by 272 carries it too.
std::unique_ptr<CPSDOM> MakeScreenSize(ULONG width, ULONG height)
{
    RegisterVideoSettingsClasses();
    auto size = std::make_unique<CRavloBECmDeviceScreenSize>();
    size->dwWidth = width;
    size->dwHeight = height;
    size->lRatioWidth = 4;
    size->lRatioHeight = 3;
    size->sName = std::to_string(width) + "x" + std::to_string(height);
    return size;
}

std::unique_ptr<CPSDOM> MakeDeviceFormat()
{
    auto device = std::make_unique<CRavloBECmDeviceFormatSettings>();
    EXPECT_EQ(device->vDeviceFrameRate.SetValues(25, 15, 25, 30, kLongVectorNoValue), S_OK);
    // release() ends the unique_ptr's ownership, so the screen size is handed to the list and not
    // deleted here. The device's two sizes differ, which makes a swapped order visible.
    EXPECT_EQ(device->vDeviceScreenSizes.AddItem(MakeScreenSize(176, 144).release()), S_OK);
    EXPECT_EQ(device->vDeviceScreenSizes.AddItem(MakeScreenSize(320, 240).release()), S_OK);
    device->sName = "Phone";
    device->dwNameSID = 42;
    return device;
}

// Holds functions rather than objects, so nothing is built during static initialisation and a
// fresh object is made on each call. The explicit conversions give those lambdas the base pointer
// as return type where the Make function returns a concrete one.
const std::vector<SettingsRoundTripCase> kVideoCases = {
    {"CPropZRV5EncoderFOURCCs", [] { return MakeEnumeration<CPropZRV5EncoderFOURCCs>(3); }},
    {"CPropEncoderProfile", [] { return MakeEnumeration<CPropEncoderProfile>(4); }},
    {"CPropVideoQuality", [] { return MakeEnumeration<CPropVideoQuality>(0); }},
    {"CPropQuantizationMode", [] { return MakeEnumeration<CPropQuantizationMode>(1); }},
    {"CPropPsychovisualLevel", [] { return MakeEnumeration<CPropPsychovisualLevel>(4); }},
    {"CPropContentType", [] { return MakeEnumeration<CPropContentType>(1); }},
    {"CPropInterlaced", [] { return MakeEnumeration<CPropInterlaced>(2); }},
    {"CPropDisplayAspectRatio", [] { return MakeEnumeration<CPropDisplayAspectRatio>(3); }},
    {"CPropVideoBitrateControlMode", [] { return MakeEnumeration<CPropVideoBitrateControlMode>(3); }},
    {"CRavloBECmVideoSettingZRV5", [] { return std::unique_ptr<CPSDOM>(MakeZRV5Object()); }},
    {"CRavloBECmVideoSettingWMV", MakeWMV},
    {"CRavloBECmVideoSettingMJPEG",
     [] { return std::unique_ptr<CPSDOM>(MakeResizableCodec<CRavloBECmVideoSettingMJPEG>()); }},
    {"CRavloBECmVideoSettingFLV",
     [] { return std::unique_ptr<CPSDOM>(MakeResizableCodec<CRavloBECmVideoSettingFLV>()); }},
    {"CRavloBECmVideoSettingMPEG1", MakeMPEG1},
    {"CRavloBECmVideoSettingMPEG2", MakeMPEG2},
    {"CRavloBECmVideoSettings", [] { return std::unique_ptr<CPSDOM>(MakeVideoSettingsObject()); }},
    {"CRavloZRV5EncoderProfiles", MakeEncoderProfiles},
    {"ZRV5x2PropertyAVCProfile", MakeAVC},
    {"CRavloBECmFileFormatSettings", MakeFileFormat},
    {"CRavloBECmDeviceFormatSettings", MakeDeviceFormat},
    {"CRavloBECmDeviceScreenSize", [] { return MakeScreenSize(480, 272); }},
};

} // namespace

// The prefix keeps these tests apart from other instantiations of the same suite.
INSTANTIATE_TEST_SUITE_P(VideoAndFormat, SettingsRoundTrip, ::testing::ValuesIn(kVideoCases), SettingsRoundTripName());

namespace {

// Pins the stored format itself, which a round trip alone cannot do, because a writer and a reader
// that changed together would still agree.
TEST(VideoDestStream, WritesTheContainedVideoSettingsUnderTheirClassName)
{
    RegisterSettingsTestClasses();
    RegisterVideoSettingsClasses();
    CRavloBECmVideoSettingZRV5 settings;
    CRavloBEDestStream stream;
    stream.lStreamID = 1;
    stream.bMixIntoVideoStream = false;
    ASSERT_EQ(stream.ocStreamSettings.SetObject(&settings), S_OK);

    const std::string text = SaveToXmlString(&stream);
    const std::string own = SaveToXmlString(&settings);
    // The contained object's own XML must appear unchanged inside ocStreamSettings, with
    // AATypeName giving its class. The literals before own are joined at compile time, ahead of
    // the string additions.
    EXPECT_EQ(text, "<CRavloBEDestStream bMixIntoVideoStream=\"0\" lStreamID=\"1\">"
                    "<ocStreamSettings AATypeName=\"CRavloBECmVideoSettingZRV5\">" +
                        own + "</ocStreamSettings></CRavloBEDestStream>");
    // rfind with position 0 can match only at the start, so a result of 0 means that own begins
    // with this text. The rest of the XML is left open.
    EXPECT_EQ(own.rfind("<CRavloBECmVideoSettingZRV5 dwDescrSID=\"25933\" dwNameSID=\"25932\" "
                        "guidEncoder=\"{4444BBA8-4D61-492B-B650-EE19B5E69811}\" hrChangeable=\"0\" hrVisible=\"0\" "
                        "sDescr=\"ZRV5 video encoder\" sName=\"ZRV5 video encoder\"><bBFrames defValue=\"0\" "
                        "dwDescrSID=\"25936\" dwNameSID=\"25936\" hrChangeable=\"0\" hrVisible=\"0\" lType=\"3\" "
                        "sDescr=\"\" sName=\"Bidirectional encoding\" value=\"0\"/>",
                        0),
              0u)
        << own;

    CPSDOM* loaded = nullptr;
    ASSERT_EQ(LoadFromXmlString(&loaded, text, "CRavloBEDestStream"), S_OK);
    // Takes ownership as soon as loading has succeeded, so a later failed ASSERT still frees the
    // object.
    std::unique_ptr<CPSDOM> owner(loaded);
    auto* read = static_cast<CRavloBEDestStream*>(loaded);
    EXPECT_EQ(read->lStreamID, 1);
    // Shows that the contained object was recreated as its concrete class and not merely as some
    // settings object. Saving it again below compares the remaining content.
    ASSERT_NE(dynamic_cast<CRavloBECmVideoSettingZRV5*>(read->ocStreamSettings.GetObject()), nullptr);
    EXPECT_EQ(SaveToXmlString(loaded), text);
}

} // namespace
