/*
 * Turns a freshly created profile into the common starting point and then adjusts it through small
 * setters. A builder sets the texts, calls ApplyCommonSettings, overrides container, codec, sizes
 * and rates, and finally hands the profile to AppendProfile. The order matters because the common
 * step selects ZRV5 and AVI and resets the resize texts and steps. The setters work directly on
 * the profile's file format settings and keep no state of their own.
 */
#include "Ravlo2/Settings/Profiles/ProfileBuilding.h"

#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"

#include <new>

namespace {

// 1,099,511,627,776. The LL suffix is needed, since shifting a 32-bit int by 40 is undefined.
constexpr LONGLONG kSplittingSizeMaximum = 1LL << 40;
constexpr LONG kResizeNormal = 0;

} // namespace

void SetInfoTexts(CPSCommonPropertyInfoImpl& info, const char* name, ULONG nameSID, const char* description,
                  ULONG descriptionSID)
{
    info.sName = name;
    info.dwNameSID = nameSID;
    info.sDescr = description;
    info.dwDescrSID = descriptionSID;
}

void SetProfileTexts(CRavloBEProfile& profile, const char* name, ULONG nameSID, const char* description,
                     ULONG descriptionSID, ULONG uniqueId, bool visible)
{
    profile.SetInfo(name, description, nameSID, descriptionSID, visible, true);
    profile.m_dwUniqueID = uniqueId;
}

void NameResizeGroup(PROP_BOOL& keepAspectRatio, CPSTemplProp<int>& width, CPSTemplProp<int>& height)
{
    keepAspectRatio.SetInfo("Keep aspect ratio", "Keep aspect ratio from the source file.", 25786, 25787, true, true);
    keepAspectRatio.value = false;
    keepAspectRatio.defValue = false;
    keepAspectRatio.lType = 4;
    height.SetInfo("Height", "Destination height.", 25788, 25789, true, true);
    width.SetInfo("Width", "Destination width.", 25790, 25791, true, true);
    // A step of 4 moves a size from 128 to 132, for instance. Later SetPictureSize calls keep it,
    // so a fixed size has to clear it itself.
    height.step = 4;
    width.step = 4;
}

HRESULT ApplyCommonSettings(CRavloBEProfile& profile, bool mp3Current)
{
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    file.dFrameRate.step = 0.01;
    file.llSplittingSize.SetFileSplittingInfo();
    file.llSplittingSize.Init(kSplittingSizeMaximum);

    auto* zrv5 = SelectVideoCodec<CRavloBECmVideoSettingZRV5>(profile);
    if (!zrv5)
        return E_OUTOFMEMORY;
    zrv5->bUseQuant.SetVisible(true);
    zrv5->eResize_method.SelectByValue(kResizeNormal);
    NameResizeGroup(zrv5->bKeepAspectRatio, zrv5->iResize_width, zrv5->iResize_height);

    // When false, no audio codec is touched here and the caller's build step has to choose one.
    if (mp3Current) {
        auto* lame = EnableAudioCodec<CRavloBECmAudioSettingsLameEncoder>(profile, true);
        if (!lame)
            return E_OUTOFMEMORY;
        lame->vSampletrate.SelectValue(44100);
    }
    SetContainer(file, CONTAINERFORMAT_AVI);
    return S_OK;
}

// Finds the settings by class name whether or not ZRV5 is the current codec. Null when the lookup
// or the cast fails, so callers check before use.
CRavloBECmVideoSettingZRV5* ZRV5Of(CRavloBEProfile& profile)
{
    return dynamic_cast<CRavloBECmVideoSettingZRV5*>(
        profile.m_CmFile.m_CmVideo.FindItem(CRavloBECmVideoSettingZRV5::kClassName, 0, PSFIND_BY_CLASS_NAME));
}

void SetContainer(CRavloBECmFileFormatSettings& file, LONG container, bool fixed)
{
    // The entry is shown before it is selected. Entries shown by earlier calls are not hidden
    // here, and passing fixed as false does not unlock a property locked before.
    file.eContainerFormat.SetEntryVisibleByValue(container, true);
    file.eContainerFormat.SelectByValue(container);
    file.eContainerFormat.SetVisible(true);
    if (fixed)
        file.eContainerFormat.SetChangeable(false);
}

void SetExtension(CRavloBECmFileFormatSettings& file, const char* extension) { file.sFileExt.SetValue(extension); }

void SetFrameRate(CRavloBECmFileFormatSettings& file, FrameRate rate, bool change)
{
    // The rate is passed twice, as value and as default. Init also replaces the step set by
    // ApplyCommonSettings.
    file.dFrameRate.Init(rate.value, rate.value, rate.minimum, rate.maximum, rate.step);
    file.bChangeFrameRate.SetValue(change);
}

void FixFrameRateProperties(CRavloBECmFileFormatSettings& file)
{
    file.bChangeFrameRate.SetChangeable(false);
    file.dFrameRate.SetChangeable(false);
}

void SetTwoPass(CRavloBECmFileFormatSettings& file, bool on) { file.bTwoPassEncoding.SetValue(on); }

void SetInteger(CPSTemplProp<int>& property, int value)
{
    // Written straight to the fields with no check against the range, so the caller must pass a
    // value that fits.
    property.value = value;
    property.defValue = value;
}

void SetInteger(CPSTemplProp<int>& property, int value, int minimum, int maximum)
{
    SetInteger(property, value);
    property.minValue = minimum;
    property.maxValue = maximum;
}

void ChooseListValue(CDSCRavloBECmLongVector& list, LONG value)
{
    // The default follows only an exact S_OK; after any other result it stays. lUserChoice is read
    // after SelectValue so that it reflects the new choice.
    if (list.SelectValue(value) == S_OK)
        list.SetDefaultIndex(list.lUserChoice);
}

HRESULT AppendProfile(CPSPropertiesVectorImpl& profiles, std::unique_ptr<CPSDOM> profile)
{
    if (!profile)
        return E_OUTOFMEMORY;
    // The vector gets the raw pointer while the unique_ptr still owns the profile, because the
    // owner depends on the result. After success the vector has it; after a failure other than
    // E_OUTOFMEMORY it is destroyed here on return.
    const HRESULT hr = profiles.AddItem(profile.get());
    // On E_OUTOFMEMORY the vector has destroyed the object already.
    if (SUCCEEDED(hr) || hr == E_OUTOFMEMORY)
        profile.release();
    return hr;
}
