/*
 * Builds the settings profile for one of four sample devices from a constant table.
 * BuildSampleProfile finds the row by type, makes a new profile and has FillProfile set the texts,
 * container and file options and then run the row's audio and video functions. The rows differ in
 * their data and in the codec functions they point to. The caller receives the profile only after
 * FillProfile has succeeded.
 */
#include "MediaConverter/SampleDeviceProfiles.h"

#include "MediaConverter/IZRV5MediaConverterSampleProfile.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsPCMEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsWMAEncoder.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingFLV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMJPEG.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingWMV.h"
#include "Ravlo2/Settings/Profiles/ProfileBuilding.h"

#include <new>
#include <utility>

namespace {

// 2 to the power of 40, or 1099511627776. The LL operand is needed because the result does not fit
// 32 bits.
constexpr LONGLONG kSplittingSizeMaximum = 1LL << 40;
constexpr LONG kResizeOff = -1;
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The video codec made current, at the device's bit rate and 320 x 240.
template <class Codec>
HRESULT SelectDeviceVideo(CRavloBEProfile& profile, int bitrate)
{
    Codec* video = SelectVideoCodec<Codec>(profile);
    if (!video)
        return E_OUTOFMEMORY;
    video->iBitrate.SetValue(bitrate);
    video->bResize.SetValue(true);
    video->bKeepAspectRatio.SetValue(false);
    video->iResize_width.SetValue(kWidth);
    video->iResize_height.SetValue(kHeight);
    return S_OK;
}

// The Lame settings current, offering 22050 and 44100 Hz with 22050 chosen.
HRESULT SelectFlashAudio(CRavloBEProfile& profile)
{
    auto* lame = SelectAudioCodec<CRavloBECmAudioSettingsLameEncoder>(profile);
    if (!lame)
        return E_OUTOFMEMORY;
    // The profile names 11025 as the default, which the list does not hold:
    // the list keeps no default index.
    lame->vSampletrate.SetValues(11025, 22050, 44100, kLongVectorNoValue);
    // With no default index in the list, the rate has to be chosen explicitly, once the values are
    // in place.
    lame->vSampletrate.SelectValue(22050);
    return S_OK;
}

// Gives SelectAudioCodec the signature that SampleDevice::selectAudio needs, and turns a null
// codec into an HRESULT. It changes no setting of the codec.
template <class Codec>
HRESULT SelectDeviceAudio(CRavloBEProfile& profile)
{
    return SelectAudioCodec<Codec>(profile) ? S_OK : E_OUTOFMEMORY;
}

// One table row. The two function pointers pick the codecs: selectAudio runs first, then
// selectVideo with videoBitrate as its argument.
struct SampleDevice {
    ULONG type;
    const char* name;
    const char* description;
    ULONG nameSID;
    ULONG descriptionSID;
    LONG container;
    const char* extension;
    HRESULT (*selectAudio)(CRavloBEProfile& profile);
    HRESULT (*selectVideo)(CRavloBEProfile& profile, int bitrate);
    int videoBitrate;
};

// The type is the search key and has to be unique, as the first match wins. SAMPLEPROFILE_XBOX,
// for example, gives the WMV container, the extension "wmv", WMA audio and WMV video at bit rate
// 910.
const SampleDevice kDevices[] = {
    {SAMPLEPROFILE_NINTENDO_WII, "Nintendo WII", "Nintendo Wii", 26152, 26153, CONTAINERFORMAT_AVI, "avi",
     SelectDeviceAudio<CRavloBECmAudioSettingsPCMEncoder>, SelectDeviceVideo<CRavloBECmVideoSettingMJPEG>, 2000},
    {SAMPLEPROFILE_ZUNE, "ZUNE", "ZUNE", 26144, 26145, CONTAINERFORMAT_WMV, "wmv",
     SelectDeviceAudio<CRavloBECmAudioSettingsWMAEncoder>, SelectDeviceVideo<CRavloBECmVideoSettingWMV>, 768},
    {SAMPLEPROFILE_XBOX, "X-Box", "X-Box", 25766, 25767, CONTAINERFORMAT_WMV, "wmv",
     SelectDeviceAudio<CRavloBECmAudioSettingsWMAEncoder>, SelectDeviceVideo<CRavloBECmVideoSettingWMV>, 910},
    {SAMPLEPROFILE_FLASH_VIDEO, "Flash Video", "Flash Video", 0, 0, CONTAINERFORMAT_FLV, "flv", SelectFlashAudio,
     SelectDeviceVideo<CRavloBECmVideoSettingFLV>, 510},
};

// Returns a pointer into the static table, which the caller must not free, or null for a type
// without a row.
const SampleDevice* FindDevice(ULONG type)
{
    for (const SampleDevice& device : kDevices) {
        if (device.type == type)
            return &device;
    }
    return nullptr;
}

HRESULT FillProfile(const SampleDevice& device, CRavloBEProfile& profile)
{
    SetProfileTexts(profile, device.name, device.nameSID, device.description, device.descriptionSID, 0);
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    SetContainer(file, device.container);
    SetExtension(file, device.extension);
    file.llSplittingSize.SetFileSplittingInfo();
    file.llSplittingSize.Init(kSplittingSizeMaximum);
    file.eResizeMode.SelectByValue(kResizeOff);
    SetTwoPass(file, false);
    // Video is set up only when audio succeeded. After either failure the profile is half filled,
    // and BuildSampleProfile drops it.
    HRESULT hr = device.selectAudio(profile);
    if (SUCCEEDED(hr))
        hr = device.selectVideo(profile, device.videoBitrate);
    if (FAILED(hr))
        return hr;
    // The source's frame rate is kept until the host sets one.
    SetFrameRate(file, {15, 0.1, 120, 0.01}, false);
    return S_OK;
}

} // namespace

bool IsBuiltSampleProfileType(ULONG type)
{
    return FindDevice(type) != nullptr;
}

HRESULT BuildSampleProfile(ULONG type, std::unique_ptr<CRavloBEProfile>* profile)
{
    // Cleared first, so that after a failure the caller holds null and not an earlier profile. The
    // pointer to the result itself must not be null.
    profile->reset();
    const SampleDevice* device = FindDevice(type);
    if (!device)
        return E_INVALIDARG;
    auto built = std::unique_ptr<CRavloBEProfile>(new (std::nothrow) CRavloBEProfile);
    if (!built)
        return E_OUTOFMEMORY;
    // The local owner frees the profile on an early return.
    const HRESULT hr = FillProfile(*device, *built);
    if (FAILED(hr))
        return hr;
    *profile = std::move(built);
    return S_OK;
}
