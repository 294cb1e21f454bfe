// Single profiles for devices: mobile phone, PocketPC (WMV and ZRV5),
// iRiver, PSP, Nintendo DS and Gizmondo.

#include "Ravlo2/Settings/CRavloBECmAudioSettingsAACEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsAMREncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsG726Encoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsWMAEncoder.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingWMV.h"
#include "Ravlo2/Settings/Profiles/ProfileBuilding.h"
#include "Ravlo2/Settings/Profiles/ProfileCatalogue.h"

#include <new>

namespace {

// One row of the device table. BuildDevice turns it into a profile: the texts and identifier
// first, then the common settings, then the row's own build step. The rows in kDevices are filled
// by position, so a new field or a changed field order must be carried through every row.
struct DeviceDescription {
    const char* name;
    const char* description;
    ULONG nameSID;
    ULONG descriptionSID;
    // Goes into bits 16 to 23 of the profile identifier: 0x05 gives 0xFF0500FF, with index 0 and
    // no quality byte. It must fit in eight bits.
    ULONG device;
    // False: the Lame settings are only created and shown, not made current.
    bool mp3Current;
    // Runs after ApplyCommonSettings, so it starts from ZRV5 in an AVI container and only sets
    // what differs for the device. A failure code drops the whole profile.
    HRESULT (*build)(CRavloBEProfile& profile, CRavloBECmVideoSettingZRV5& zrv5);
};

// The codec's settings enabled, made current when asked, at a bit rate and
// sample rate of their lists.
template <class Codec>
HRESULT EnableAudioAt(CRavloBEProfile& profile, bool current, LONG bitrate, LONG sampleRate)
{
    auto* codec = EnableAudioCodec<Codec>(profile, current);
    if (!codec)
        return E_OUTOFMEMORY;
    // A rate that cannot be selected in the list is passed over without an error: the list keeps
    // its former choice and the function still returns S_OK.
    ChooseListValue(codec->vBitrate, bitrate);
    ChooseListValue(codec->vSampletrate, sampleRate);
    return S_OK;
}

HRESULT BuildMobilePhone(CRavloBEProfile& profile, CRavloBECmVideoSettingZRV5& zrv5)
{
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    SetContainer(file, CONTAINERFORMAT_3GPP);
    SetExtension(file, "3gp");
    // The range collapses to 15..15 with step 0, so the rate cannot be moved; the true flag turns
    // the frame-rate change on.
    SetFrameRate(file, FixedFrameRate(15), true);
    SetInteger(zrv5.iBitrate, 64);
    // The order is value, minimum, maximum, first for width and then for height: width 176 within
    // 128..640, height 144 within 96..480.
    SetPictureSize(zrv5, 176, 128, 640, 144, 96, 480);
    zrv5.iKFInterval.SetValue(50);
    zrv5.psychovisualLevel.SelectByValue(kPsychovisualOff);
    // AAC is offered at 32 and 16000 but not made current; the AMR call below takes over from the
    // Lame codec chosen by the common settings.
    const HRESULT hr = EnableAudioAt<CRavloBECmAudioSettingsAACEncoder>(profile, false, 32, 16000);
    if (FAILED(hr))
        return hr;
    return EnableAudioCodec<CRavloBECmAudioSettingsAMREncoder>(profile, true) ? S_OK : E_OUTOFMEMORY;
}

// The WMV settings follow the ZRV5 ones in the codec list and become current;
// then the passes and the audio codec of the device.
template <class AudioCodec>
HRESULT BuildPortableWmv(CRavloBEProfile& profile, bool twoPass, bool audioCurrent)
{
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    // A Windows Media file: the extension alone would leave an AVI file.
    SetContainer(file, CONTAINERFORMAT_WMV);
    file.m_CmVideo.SetChoice(1);
    auto* wmv = SelectVideoCodec<CRavloBECmVideoSettingWMV>(profile);
    if (!wmv)
        return E_OUTOFMEMORY;
    // The common settings named the resize group of the ZRV5 settings only; the WMV settings have
    // their own three properties, which need the same texts and steps.
    NameResizeGroup(wmv->bKeepAspectRatio, wmv->iResize_width, wmv->iResize_height);
    wmv->bResize.SetValue(true);
    SetPictureSize(*wmv, 320, 80, 640, 240, 80, 480);
    wmv->iKFInterval.SetValue(100);
    SetInteger(wmv->iBitrate, 910);
    // The step is left out and falls back to 0.01 from FrameRate.
    SetFrameRate(file, {25, 0.1, 120}, true);
    SetTwoPass(file, twoPass);
    return EnableAudioCodec<AudioCodec>(profile, audioCurrent) ? S_OK : E_OUTOFMEMORY;
}

// The Lame settings only created and shown.
HRESULT BuildPocketPcWmv(CRavloBEProfile& profile, CRavloBECmVideoSettingZRV5&)
{
    // Works together with mp3Current being false in this row: neither step makes Lame current.
    return BuildPortableWmv<CRavloBECmAudioSettingsLameEncoder>(profile, true, false);
}

// Keeps the AVI container, ZRV5 and current Lame codec from the common settings; only the frame
// rate differs, with the change flag off.
HRESULT BuildPocketPcZrv5(CRavloBEProfile& profile, CRavloBECmVideoSettingZRV5&)
{
    SetFrameRate(profile.m_CmFile, {25, 0.1, 120}, false);
    return S_OK;
}

HRESULT BuildIriver(CRavloBEProfile& profile, CRavloBECmVideoSettingZRV5& zrv5)
{
    SetPictureSize(zrv5, 176, 80, 720, 144, 80, 576);
    zrv5.iKFInterval.SetValue(100);
    SetFrameRate(profile.m_CmFile, {15, 10, 30}, false);
    // Lame is current already. This call adds the bit rate 192 and makes 44100 the default too,
    // where the common settings only select it.
    return EnableAudioAt<CRavloBECmAudioSettingsLameEncoder>(profile, true, 192, 44100);
}

HRESULT BuildPsp(CRavloBEProfile& profile, CRavloBECmVideoSettingZRV5& zrv5)
{
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    SetContainer(file, CONTAINERFORMAT_PSP);
    SetInteger(zrv5.iBitrate, 768);
    zrv5.quality.SelectByValue(kQualityHigh);
    // Width starts at its minimum, 320 of 320..480, so it can only grow; height 240 lies within
    // 160..272.
    SetPictureSize(zrv5, 320, 320, 480, 240, 160, 272);
    zrv5.iKFInterval.SetValue(100);
    SetFrameRate(file, FixedFrameRate(29.97), true);
    SetTwoPass(file, true);
    return EnableAudioAt<CRavloBECmAudioSettingsAACEncoder>(profile, true, 128, 24000);
}

HRESULT BuildNintendoDs(CRavloBEProfile& profile, CRavloBECmVideoSettingZRV5& zrv5)
{
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    // The Nintendo container writes "asf" files.
    SetContainer(file, CONTAINERFORMAT_NINTENDO);
    SetExtension(file, "asf");
    SetInteger(zrv5.iBitrate, 300);
    // The form without ranges: the minimum and maximum of the ZRV5 settings stay as they are.
    SetPictureSize(zrv5, 320, 240);
    zrv5.iKFInterval.SetValue(50);
    zrv5.bBFrames.SetValue(false);
    SetFrameRate(file, {15, 0.1, 120}, false);
    SetTwoPass(file, false);
    return EnableAudioCodec<CRavloBECmAudioSettingsG726Encoder>(profile, true) ? S_OK : E_OUTOFMEMORY;
}

HRESULT BuildGizmondo(CRavloBEProfile& profile, CRavloBECmVideoSettingZRV5&)
{
    // Single pass, with WMA made current in place of Lame.
    return BuildPortableWmv<CRavloBECmAudioSettingsWMAEncoder>(profile, false, true);
}

// In catalogue order.
const DeviceDescription kDevices[] = {
    {"Mobile Phone", "Mobile Phone", 25700, 25701, 0x05, true, BuildMobilePhone},
    {"PoketPC 2002/2003", "PoketPC 2002/2003", 25746, 25746, 0x07, false, BuildPocketPcWmv},
    {"PoketPC 2002/2003", "PoketPC 2002/2003", 25746, 25746, 0x07, true, BuildPocketPcZrv5},
    {"iRiver", "iRiver", 25700, 25701, 0x0A, true, BuildIriver},
    {"Sony PSP", "Sony PSP high profile", 25728, 25729, 0x06, true, BuildPsp},
    {"Nintendo DS", "Nintendo DS / GameBoy Advanced", 25700, 25701, 0x09, true, BuildNintendoDs},
    {"Gizmondo", "Gizmondo", 25700, 25701, 0x08, true, BuildGizmondo},
};

HRESULT BuildDevice(CRavloBEProfile& profile, const DeviceDescription& device)
{
    SetProfileTexts(profile, device.name, device.nameSID, device.description, device.descriptionSID,
                    ProfileId(device.device, 0, kNoQualityByte));
    // Must come before the build step: it selects ZRV5 and the AVI container, and would undo the
    // device's own choice if run afterwards.
    const HRESULT hr = ApplyCommonSettings(profile, device.mp3Current);
    if (FAILED(hr))
        return hr;
    CRavloBECmVideoSettingZRV5* zrv5 = ZRV5Of(profile);
    return zrv5 ? device.build(profile, *zrv5) : E_OUTOFMEMORY;
}

} // namespace

// Adds to whatever the vector already holds. The first failure ends the loop, and the profiles
// appended before it stay in the vector.
HRESULT AppendDeviceProfiles(CPSPropertiesVectorImpl& profiles)
{
    for (const DeviceDescription& device : kDevices) {
        try {
            auto profile = std::make_unique<CRavloBEProfile>();
            HRESULT hr = BuildDevice(*profile, device);
            // AppendProfile runs only when the build succeeded. A half-built profile is still
            // owned here and is destroyed on return.
            if (FAILED(hr) || FAILED(hr = AppendProfile(profiles, std::move(profile))))
                return hr;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}
