#include "Ravlo2/Settings/CRavloBECmAudioSettings.h"

#include "Ravlo2/Settings/CPropContainerFormat.h"

#include <array>

namespace {

// The codecs a container decides on, in the order they are set; Layer II and PCM are never touched.
constexpr std::array<const char*, 7> kContainerCodecs = {
    "CRavloBECmAudioSettingsLameEncoder",
    "CRavloBECmAudioSettingsAMREncoder",
    "CRavloBECmAudioSettingsOGGEncoder",
    "CRavloBECmAudioSettingsAACEncoder",
    "CRavloBECmAudioSettingsG726Encoder",
    "CRavloBECmAudioSettingsWMAEncoder",
    "CRavloBECmAudioSettingsIMAADPCMEncoder",
};

struct ContainerCodecs {
    LONG container;
    std::array<bool, 7> shown;
};

constexpr std::array<ContainerCodecs, 7> kCodecsByContainer = {{
    {CONTAINERFORMAT_AVI, {true, true, true, true, true, true, true}},
    {CONTAINERFORMAT_ASF, {true, true, true, true, true, true, true}},
    {CONTAINERFORMAT_WMV, {false, false, false, false, false, true, false}},
    {CONTAINERFORMAT_MP4, {true, true, true, true, true, true, false}},
    {CONTAINERFORMAT_3GPP, {false, true, false, true, false, false, false}},
    {CONTAINERFORMAT_PSP, {false, false, false, true, false, false, false}},
    {CONTAINERFORMAT_NINTENDO, {false, false, false, false, true, false, true}},
}};

} // namespace

void CRavloBECmAudioSettings::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettings>& map)
{
    AddInfoKeys(map);
    AddFlagKeys(map);
    AddCodecListKeys(map);
    map.Add("iVolumeLevel", &CRavloBECmAudioSettings::iVolumeLevel);
}

CRavloBECmAudioSettings::CRavloBECmAudioSettings()
{
    CPSCommonPropertyInfoImpl::SetInfo("Audio Codec", "Sets the active audio codec.", 25762, 25763, true, true);
    iVolumeLevel.SetInfo("Set Volume Level",
                         "Use this value to set the Volume Level. To high values can result in Clipping.", 25768,
                         25769, true, true);
    iVolumeLevel.Init(100, 100, 0, 500, 1);
}

HRESULT CRavloBECmAudioSettings::NotifyOwner() { return SetChoice(GetChoice()); }

HRESULT CRavloBECmAudioSettings::EnableCodec(const char* className, bool makeCurrent)
{
    if (FindItem(className, 0, PSFIND_BY_CLASS_NAME) == nullptr)
        return S_OK;
    if (FAILED(SetItemVisible(className, true, PSFIND_BY_CLASS_NAME)))
        return E_FAIL;
    if (makeCurrent)
        SetChoice(static_cast<LONG>(GetCount()) - 1);
    return S_OK;
}

HRESULT CRavloBECmAudioSettings::SetContainerType(LONG containerFormat)
{
    CPSAutoLock guard(Lock());
    const ContainerCodecs* rule = nullptr;
    for (const ContainerCodecs& candidate : kCodecsByContainer) {
        if (candidate.container == containerFormat)
            rule = &candidate;
    }
    for (size_t i = 0; i < kContainerCodecs.size(); ++i)
        vEncoders.SetItemVisible(kContainerCodecs[i], rule == nullptr || rule->shown[i], PSFIND_BY_CLASS_NAME);
    return rule == nullptr ? E_INVALIDARG : S_OK;
}

void CRavloBECmAudioSettings::Assign(CRavloBECmAudioSettings& other)
{
    if (&other == this)
        return;
    CPSAutoLock guard(Lock());
    AssignCodecList(other);
    iVolumeLevel = other.iVolumeLevel;
}
