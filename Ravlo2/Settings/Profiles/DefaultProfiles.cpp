// The 31 default profiles, whose texts come from the host program's string
// table.

#include "Ravlo2/Settings/CRavloBECmAudioSettingsAACEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsG726Encoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsIMAADPCMEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsOGGEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsPCMEncoder.h"
#include "Ravlo2/Settings/CRavloBECmDeviceScreenSize.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingFLV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMJPEG.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingWMV.h"
#include "Ravlo2/Settings/Profiles/ProfileBuilding.h"
#include "Ravlo2/Settings/Profiles/ProfileCatalogue.h"

#include "Platform/Win32/StringTable.h"

#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

namespace {

enum class DefaultVideo { ZRV5, WMV, MJPEG, FLV };
// Mp3: the Lame settings current with the row's bit rate and sample rate;
// LameShown: the Lame settings only created and shown, no codec current.
enum class DefaultAudio { Mp3, G726, ImaAdpcm, Pcm, Aac, LameShown };

constexpr LONG kNoQuality = -1;
// Texts of a default profile are looked up under these ids by the host.
constexpr ULONG kDefaultNameSID = 25700;
constexpr ULONG kDefaultDescriptionSID = 25701;
constexpr int kTextBufferSize = 260;
constexpr LONGLONG kSmallSplittingSizeMaximum = 1LL << 31;
constexpr LONG kResizeModeOff = -1;

struct DefaultProfileRow {
    ULONG uniqueId;
    UINT nameString;
    UINT descriptionString;
    bool visible;
    LONG container;
    bool containerFixed;
    // Null: what the container's change rules leave.
    const char* extension;
    DefaultVideo video;
    // A range of 0 to 0 keeps the codec's range.
    int width, widthMin, widthMax;
    int height, heightMin, heightMax;
    int widthStep, heightStep;
    int bitrate, bitrateMin, bitrateMax;
    LONG quality;
    FrameRate frameRate;
    bool changeFrameRate;
    bool twoPass;
    DefaultAudio audio;
    LONG mp3Bitrate;
    LONG sampleRate;
    // What the row sets beyond the common columns.
    HRESULT (*finish)(CRavloBEProfile& profile);
};

void SetRangedInteger(CPSTemplProp<int>& property, int value, int minimum, int maximum)
{
    if (minimum == 0 && maximum == 0)
        SetInteger(property, value);
    else
        SetInteger(property, value, minimum, maximum);
}

template <class Codec>
void SetPicture(Codec& codec, const DefaultProfileRow& row)
{
    SetRangedInteger(codec.iResize_width, row.width, row.widthMin, row.widthMax);
    SetRangedInteger(codec.iResize_height, row.height, row.heightMin, row.heightMax);
    codec.iResize_width.step = row.widthStep;
    codec.iResize_height.step = row.heightStep;
    SetRangedInteger(codec.iBitrate, row.bitrate, row.bitrateMin, row.bitrateMax);
}

// Lame's bit rates from 40 to 320 kbit/s, 128 by default.
void SetWideMp3Bitrates(CRavloBEProfile& profile)
{
    auto* lame = EnableAudioCodec<CRavloBECmAudioSettingsLameEncoder>(profile, false);
    if (lame)
        lame->vBitrate.SetValues(128, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320,
                                 kLongVectorNoValue);
}

// Rows 5 and 6: a Nintendo file with MPEG-4 simple-profile video and G.726
// speech audio, whose audio and frame rate the user cannot change.
HRESULT FinishNintendo(CRavloBEProfile& profile)
{
    CRavloBECmVideoSettingZRV5* zrv5 = ZRV5Of(profile);
    if (!zrv5)
        return E_OUTOFMEMORY;
    zrv5->fourcc.SelectByValue(kFourccMP4S);
    zrv5->iKFInterval.SetValue(50);
    zrv5->bBFrames.SetValue(false);
    FixFrameRateProperties(profile.m_CmFile);
    profile.m_CmFile.m_CmAudio.SetVisible(false);
    profile.m_CmFile.m_CmAudio.SetChangeable(false);
    return S_OK;
}

HRESULT FinishAsfEntryShown(CRavloBEProfile& profile)
{
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    file.eContainerFormat.SetEntryVisibleByValue(CONTAINERFORMAT_ASF, true);
    file.llSplittingSize.Init(kSmallSplittingSizeMaximum);
    SetWideMp3Bitrates(profile);
    return EnableAudioCodec<CRavloBECmAudioSettingsG726Encoder>(profile, false) ? S_OK : E_OUTOFMEMORY;
}

HRESULT FinishMp4EntryShown(CRavloBEProfile& profile)
{
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    file.eContainerFormat.SetEntryVisibleByValue(CONTAINERFORMAT_MP4, true);
    file.llSplittingSize.Init(kSmallSplittingSizeMaximum);
    SetWideMp3Bitrates(profile);
    auto* aac = EnableAudioCodec<CRavloBECmAudioSettingsAACEncoder>(profile, false);
    if (!aac)
        return E_OUTOFMEMORY;
    ChooseListValue(aac->vBitrate, 128);
    ChooseListValue(aac->vSampletrate, 24000);
    aac->eBitrateMode.SetVisible(false);
    aac->nQuality.SetVisible(false);
    return S_OK;
}

HRESULT FinishMp4WithOptions(CRavloBEProfile& profile)
{
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    CRavloBECmVideoSettingZRV5* zrv5 = ZRV5Of(profile);
    if (!zrv5)
        return E_OUTOFMEMORY;
    zrv5->fourcc.SetVisible(true);
    if (!EnableAudioCodec<CRavloBECmAudioSettingsOGGEncoder>(profile, false) ||
        !EnableAudioCodec<CRavloBECmAudioSettingsAACEncoder>(profile, true))
        return E_OUTOFMEMORY;
    file.bMP4UseHintTracks.SetValue(false);
    file.bMP4UseChapterSupport.SetValue(true);
    for (PROP_BOOL* option : {&file.bMP4UseHintTracks, &file.bMP4UseChapterSupport}) {
        option->SetVisible(true);
        option->SetChangeable(true);
    }
    return S_OK;
}

HRESULT FinishMp4Portable(CRavloBEProfile& profile)
{
    CRavloBECmVideoSettingZRV5* zrv5 = ZRV5Of(profile);
    if (!zrv5)
        return E_OUTOFMEMORY;
    zrv5->bKeepAspectRatio.defValue = true;
    profile.m_CmFile.dFrameRate.defValue = 30;
    profile.m_CmFile.bTwoPassEncoding.SetVisible(true);
    return S_OK;
}

HRESULT FinishDeviceLists(CRavloBEProfile& profile)
{
    CRavloBECmDeviceFormatSettings& device = profile.m_CmDevice;
    device.vDeviceFrameRate.SetValues(15000, 15000, 25000, 30000, kLongVectorNoValue);
    for (const auto& [width, height] : {std::pair<ULONG, ULONG>{160, 120}, {320, 240}}) {
        auto size = std::make_unique<CRavloBECmDeviceScreenSize>();
        size->dwWidth = width;
        size->dwHeight = height;
        if (FAILED(AppendProfile(device.vDeviceScreenSizes, std::move(size))))
            return E_OUTOFMEMORY;
    }
    device.vDeviceScreenSizes.SetChoice(0);
    return S_OK;
}

HRESULT FinishAsfSimpleProfile(CRavloBEProfile& profile)
{
    CRavloBECmVideoSettingZRV5* zrv5 = ZRV5Of(profile);
    if (!zrv5)
        return E_OUTOFMEMORY;
    zrv5->fourcc.SelectByValue(kFourccMP4S);
    zrv5->iKFInterval.SetValue(200);
    zrv5->bBFrames.SetValue(false);
    FixFrameRateProperties(profile.m_CmFile);
    return S_OK;
}

HRESULT FinishWmv(CRavloBEProfile& profile)
{
    FixFrameRateProperties(profile.m_CmFile);
    return S_OK;
}

// Row 30: motion JPEG with PCM audio, nothing of its timing changeable.
HRESULT FinishMjpeg(CRavloBEProfile& profile)
{
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    for (CPSCommonPropertyInfoImpl* info : std::initializer_list<CPSCommonPropertyInfoImpl*>{
             &file.bChangeFrameRate, &file.dFrameRate, &file.bTwoPassEncoding}) {
        info->SetVisible(false);
        info->SetChangeable(false);
    }
    SetInfoTexts(file.bTwoPassEncoding, "Two pass encoding", 25770, "Two pass encoding mode", 25771);
    file.bTwoPassEncoding.lType = 3;
    auto* pcm = dynamic_cast<CRavloBECmAudioSettingsPCMEncoder*>(
        file.m_CmAudio.FindItem(CRavloBECmAudioSettingsPCMEncoder::kClassName, 0, PSFIND_BY_CLASS_NAME));
    if (!pcm)
        return E_OUTOFMEMORY;
    ChooseListValue(pcm->vSampletrate, 44100);
    pcm->vSampletrate.SetVisible(false);
    return S_OK;
}

HRESULT FinishFlv(CRavloBEProfile& profile)
{
    profile.m_CmFile.eResizeMode.SelectByValue(kResizeModeOff);
    auto* lame = dynamic_cast<CRavloBECmAudioSettingsLameEncoder*>(profile.m_CmFile.m_CmAudio.FindItem(
        CRavloBECmAudioSettingsLameEncoder::kClassName, 0, PSFIND_BY_CLASS_NAME));
    if (!lame)
        return E_OUTOFMEMORY;
    lame->vSampletrate.SetValues(22050, 22050, 44100, kLongVectorNoValue);
    return S_OK;
}

constexpr LONG AVI = CONTAINERFORMAT_AVI;
constexpr DefaultVideo ZRV5 = DefaultVideo::ZRV5;
constexpr DefaultAudio MP3 = DefaultAudio::Mp3;
constexpr bool On = true;
constexpr bool Off = false;

// In the order in which the profiles are appended.
const DefaultProfileRow kDefaultProfiles[] = {
    {0xFF0000FF, 25830, 25831, On, AVI, Off, nullptr, ZRV5, 640, 80, 720, 480, 80, 576, 4, 4, 896, 240, 900,
     kQualityHigh, {15, 10, 30}, Off, On, MP3, 192, 44100, nullptr},
    {0xFF0001FF, 25832, 25833, On, AVI, Off, nullptr, ZRV5, 320, 80, 720, 240, 80, 576, 4, 4, 352, 240, 900,
     kQualityLow, {10, 10, 30}, Off, Off, MP3, 192, 44100, nullptr},
    {0xFF0002FF, 25834, 25835, On, AVI, Off, nullptr, ZRV5, 220, 80, 720, 176, 80, 576, 4, 4, 448, 240, 450,
     kQualityMedium, {10, 10, 30}, On, On, MP3, 192, 44100, nullptr},
    {0xFF0003FF, 25836, 25837, On, AVI, Off, nullptr, ZRV5, 220, 80, 720, 176, 80, 576, 4, 4, 448, 240, 450,
     kQualityMedium, {10, 10, 30}, On, Off, MP3, 128, 44100, nullptr},
    {0xFF0004FF, 25838, 25839, On, CONTAINERFORMAT_NINTENDO, On, nullptr, ZRV5, 320, 80, 640, 240, 80, 480, 4, 4,
     512, 0, 0, kQualityHigh, {15, 0.1, 120}, On, Off, DefaultAudio::G726, 0, 0, FinishNintendo},
    {0xFF0005FF, 25840, 25841, On, CONTAINERFORMAT_NINTENDO, On, nullptr, ZRV5, 240, 80, 640, 176, 80, 480, 4, 4,
     300, 0, 0, kQualityMedium, {10, 0.1, 120}, On, Off, DefaultAudio::G726, 0, 0, FinishNintendo},
    {0xFF0006FF, 25844, 25845, On, AVI, Off, nullptr, ZRV5, 640, 160, 720, 480, 112, 480, 4, 4, 768, 96, 1200,
     kQualityMedium, {25, 0.1, 30}, Off, On, MP3, 128, 44100, FinishAsfEntryShown},
    {0xFF0007FF, 25842, 25843, On, AVI, Off, nullptr, ZRV5, 640, 160, 640, 344, 112, 480, 4, 4, 768, 0, 0,
     kQualityMedium, {30, 23.976, 30}, On, On, MP3, 128, 44100, FinishMp4EntryShown},
    {0x040008FF, 25870, 25871, On, CONTAINERFORMAT_MP4, Off, "mp4", ZRV5, 720, 80, 1920, 576, 80, 1080, 4, 4, 2000,
     0, 0, kQualityMedium, {25, 0.1, 120}, Off, On, MP3, 192, 44100, FinishMp4WithOptions},
    {0x040009FF, 25846, 25847, On, CONTAINERFORMAT_MP4, Off, "mp4", ZRV5, 480, 80, 720, 360, 80, 576, 8, 8, 750, 0,
     0, kQualityMedium, {25, 10, 30}, Off, On, DefaultAudio::Aac, 0, 0, FinishMp4Portable},
    {0xFF000AFF, 25848, 25849, On, AVI, Off, nullptr, ZRV5, 160, 80, 160, 120, 80, 160, 4, 4, 128, 96, 288,
     kQualityLow, {10, 10, 30}, Off, On, MP3, 64, 22050, nullptr},
    {0xFF000BFF, 25850, 25851, On, AVI, Off, nullptr, ZRV5, 240, 80, 320, 160, 80, 240, 4, 4, 192, 96, 352,
     kQualityLow, {15, 10, 30}, Off, On, MP3, 128, 44100, nullptr},
    {0xFF000CFF, 25852, 25853, On, AVI, Off, nullptr, ZRV5, 320, 80, 480, 240, 80, 320, 4, 4, 352, 96, 384,
     kQualityMedium, {25, 10, 30}, Off, On, MP3, 128, 44100, nullptr},
    {0xFF000DFF, 25854, 25855, On, AVI, Off, nullptr, ZRV5, 320, 160, 640, 240, 120, 480, 4, 4, 500, 96, 768,
     kQualityMedium, {25, 10, 30}, Off, On, MP3, 128, 44100, nullptr},
    {0xFF000EFF, 25856, 25857, On, AVI, Off, nullptr, ZRV5, 640, 160, 720, 480, 120, 576, 4, 4, 500, 96, 1000,
     kQualityMedium, {25, 10, 30}, Off, On, MP3, 128, 44100, nullptr},
    {0xFF000FFF, 25858, 25859, On, AVI, Off, nullptr, ZRV5, 640, 160, 720, 480, 120, 576, 4, 4, 500, 96, 768,
     kQualityMedium, {25, 10, 30}, Off, On, MP3, 128, 44100, nullptr},
    {0xFF0010FF, 25860, 25861, On, AVI, Off, nullptr, ZRV5, 320, 160, 640, 240, 120, 368, 4, 4, 480, 96, 768,
     kQualityMedium, {25, 10, 30}, Off, On, MP3, 128, 44100, nullptr},
    {0xFF0011FF, 25862, 25863, On, AVI, Off, nullptr, ZRV5, 640, 160, 720, 480, 120, 576, 4, 4, 500, 96, 768,
     kQualityMedium, {25, 10, 30}, Off, On, MP3, 128, 44100, FinishDeviceLists},
    {0xFF0012FF, 25866, 25867, On, AVI, Off, nullptr, ZRV5, 640, 160, 720, 480, 120, 576, 4, 4, 768, 256, 1500,
     kQualityMedium, {25, 10, 30}, Off, On, MP3, 128, 44100, nullptr},
    {0xFF0013FF, 25868, 25869, On, AVI, Off, nullptr, ZRV5, 320, 160, 320, 240, 120, 240, 4, 4, 352, 128, 768,
     kQualityMedium, {25, 15, 25}, Off, On, MP3, 128, 44100, nullptr},
    {0xFF0014FF, 25876, 25877, On, AVI, Off, nullptr, ZRV5, 160, 160, 160, 128, 90, 128, 0, 0, 30, 25, 30,
     kQualityMedium, FixedFrameRate(14), Off, On, MP3, 128, 48000, nullptr},
    {0xFF0015FF, 25878, 25879, Off, AVI, Off, nullptr, ZRV5, 640, 320, 1920, 480, 240, 1080, 4, 4, 8000, 512, 20000,
     kQualityHigh, {25, 15, 30}, Off, On, MP3, 128, 48000, nullptr},
    {0xFF0016FF, 25926, 25927, On, CONTAINERFORMAT_ASF, On, nullptr, ZRV5, 320, 160, 640, 240, 120, 480, 4, 4, 512,
     128, 1200, kQualityHigh, {15, 10, 30}, On, On, DefaultAudio::ImaAdpcm, 0, 0, FinishAsfSimpleProfile},
    {0xFF0017FF, 25766, 25767, Off, CONTAINERFORMAT_WMV, On, nullptr, DefaultVideo::WMV, 1440, 320, 1920, 1080, 240,
     1080, 0, 264, 5000, 512, 9000, kNoQuality, FixedFrameRate(24), On, On, DefaultAudio::LameShown, 0, 0,
     FinishWmv},
    {0xFF0018FF, 26142, 26143, On, AVI, Off, nullptr, ZRV5, 480, 160, 480, 272, 120, 272, 4, 4, 768, 128, 1200,
     kQualityMedium, {25, 10, 30}, Off, On, MP3, 128, 44100, nullptr},
    {0xFF0019FF, 26140, 26141, On, AVI, Off, nullptr, ZRV5, 640, 160, 720, 480, 120, 576, 4, 4, 768, 96, 2048,
     kQualityMedium, {25, 10, 30}, Off, On, MP3, 128, 44100, nullptr},
    {0xFF001AFF, 26144, 26145, Off, CONTAINERFORMAT_WMV, On, nullptr, DefaultVideo::WMV, 320, 128, 640, 240, 96,
     480, 4, 4, 768, 0, 0, kNoQuality, {25, 15, 30}, On, On, DefaultAudio::LameShown, 0, 0, FinishWmv},
    {0xFF001BFF, 26146, 26147, On, AVI, Off, nullptr, ZRV5, 320, 160, 480, 240, 120, 272, 4, 4, 352, 128, 768,
     kQualityMedium, {25, 15, 25}, Off, On, MP3, 128, 44100, nullptr},
    {0xFF001CFF, 26148, 26149, On, AVI, Off, nullptr, ZRV5, 320, 160, 320, 240, 120, 240, 4, 4, 352, 128, 768,
     kQualityMedium, {25, 15, 25}, Off, On, MP3, 128, 44100, nullptr},
    {0xFF001DFF, 26152, 26153, On, AVI, Off, nullptr, DefaultVideo::MJPEG, 640, 160, 720, 360, 120, 576, 4, 4, 2000,
     500, 5000, kNoQuality, {23.97, 15, 30}, On, Off, DefaultAudio::Pcm, 0, 0, FinishMjpeg},
    {0xFF001EFF, 26156, 26157, On, CONTAINERFORMAT_FLV, Off, "flv", DefaultVideo::FLV, 320, 0, 0, 240, 0, 0, 4, 4,
     510, 0, 0, kNoQuality, {15, 0.1, 120}, Off, Off, MP3, 128, 44100, FinishFlv},
};
static_assert(std::size(kDefaultProfiles) == 31);

void LoadTexts(CRavloBEProfile& profile, const DefaultProfileRow& row)
{
    char name[kTextBufferSize];
    char description[kTextBufferSize];
    // A text the host does not have stays empty.
    LoadStringA(nullptr, row.nameString, name, kTextBufferSize);
    LoadStringA(nullptr, row.descriptionString, description, kTextBufferSize);
    SetProfileTexts(profile, name, kDefaultNameSID, description, kDefaultDescriptionSID, row.uniqueId, row.visible);
}

HRESULT ApplyAudio(CRavloBEProfile& profile, const DefaultProfileRow& row)
{
    switch (row.audio) {
    case DefaultAudio::Mp3: {
        auto* lame = EnableAudioCodec<CRavloBECmAudioSettingsLameEncoder>(profile, true);
        if (!lame)
            return E_OUTOFMEMORY;
        ChooseListValue(lame->vBitrate, row.mp3Bitrate);
        ChooseListValue(lame->vSampletrate, row.sampleRate);
        return S_OK;
    }
    case DefaultAudio::G726:
        return EnableAudioCodec<CRavloBECmAudioSettingsG726Encoder>(profile, true) ? S_OK : E_OUTOFMEMORY;
    case DefaultAudio::ImaAdpcm:
        return EnableAudioCodec<CRavloBECmAudioSettingsIMAADPCMEncoder>(profile, true) ? S_OK : E_OUTOFMEMORY;
    case DefaultAudio::Pcm:
        return EnableAudioCodec<CRavloBECmAudioSettingsPCMEncoder>(profile, true) ? S_OK : E_OUTOFMEMORY;
    case DefaultAudio::Aac:
        return EnableAudioCodec<CRavloBECmAudioSettingsAACEncoder>(profile, true) ? S_OK : E_OUTOFMEMORY;
    case DefaultAudio::LameShown:
        return EnableAudioCodec<CRavloBECmAudioSettingsLameEncoder>(profile, false) ? S_OK : E_OUTOFMEMORY;
    }
    return E_INVALIDARG;
}

// The codec made current, its resize group named, switched on when the row
// asks, and sized; null when the codec cannot be created.
template <class Codec>
Codec* ApplyResizableCodec(CRavloBEProfile& profile, const DefaultProfileRow& row, bool resize)
{
    auto* codec = SelectVideoCodec<Codec>(profile);
    if (!codec)
        return nullptr;
    NameResizeGroup(codec->bKeepAspectRatio, codec->iResize_width, codec->iResize_height);
    if (resize)
        codec->bResize.SetValue(true);
    SetPicture(*codec, row);
    return codec;
}

HRESULT ApplyVideo(CRavloBEProfile& profile, const DefaultProfileRow& row)
{
    switch (row.video) {
    case DefaultVideo::ZRV5: {
        CRavloBECmVideoSettingZRV5* zrv5 = ZRV5Of(profile);
        if (!zrv5)
            return E_OUTOFMEMORY;
        SetPicture(*zrv5, row);
        zrv5->quality.SelectByValue(row.quality);
        return S_OK;
    }
    case DefaultVideo::WMV: {
        // The ZRV5 settings stay first in the list; the WMV settings are added after them.
        profile.m_CmFile.m_CmVideo.SetChoice(1);
        auto* wmv = ApplyResizableCodec<CRavloBECmVideoSettingWMV>(profile, row, true);
        if (!wmv)
            return E_OUTOFMEMORY;
        wmv->iKFInterval.SetValue(100);
        return S_OK;
    }
    case DefaultVideo::MJPEG:
        return ApplyResizableCodec<CRavloBECmVideoSettingMJPEG>(profile, row, false) ? S_OK : E_OUTOFMEMORY;
    case DefaultVideo::FLV:
        return ApplyResizableCodec<CRavloBECmVideoSettingFLV>(profile, row, true) ? S_OK : E_OUTOFMEMORY;
    }
    return E_INVALIDARG;
}

HRESULT BuildDefaultProfile(CRavloBEProfile& profile, const DefaultProfileRow& row)
{
    LoadTexts(profile, row);
    HRESULT hr = ApplyCommonSettings(profile, row.audio != DefaultAudio::LameShown);
    if (FAILED(hr))
        return hr;
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    SetContainer(file, row.container, row.containerFixed);
    if (row.extension)
        SetExtension(file, row.extension);
    if (FAILED(hr = ApplyAudio(profile, row)) || FAILED(hr = ApplyVideo(profile, row)))
        return hr;
    SetFrameRate(file, row.frameRate, row.changeFrameRate);
    SetTwoPass(file, row.twoPass);
    return row.finish ? row.finish(profile) : S_OK;
}

} // namespace

HRESULT AppendDefaultProfiles(CPSPropertiesVectorImpl& profiles)
{
    for (const DefaultProfileRow& row : kDefaultProfiles) {
        try {
            auto profile = std::make_unique<CRavloBEProfile>();
            HRESULT hr = BuildDefaultProfile(*profile, row);
            if (FAILED(hr) || FAILED(hr = AppendProfile(profiles, std::move(profile))))
                return hr;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}
