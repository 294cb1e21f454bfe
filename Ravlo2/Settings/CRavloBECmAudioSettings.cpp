#include "Ravlo2/Settings/CRavloBECmAudioSettings.h"

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"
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

// Creates a codec by class name and appends it: S_OK, E_OUTOFMEMORY when it cannot be created, E_FAIL when
// the vector refuses it.
HRESULT AppendNewCodec(CPSPropertiesVectorImpl& encoders, const char* className, CPSDOM** created)
{
    CPSDOM* codec = CPSClassRegistry::CreateObjectByClassName(className);
    if (codec == nullptr)
        return E_OUTOFMEMORY;
    const HRESULT hr = encoders.AddItem(codec);
    if (FAILED(hr)) {
        if (hr != E_OUTOFMEMORY)
            delete codec;
        return E_FAIL;
    }
    if (created != nullptr)
        *created = codec;
    return S_OK;
}

} // namespace

void CRavloBECmAudioSettings::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettings>& map)
{
    AddInfoKeys(map);
    AddFlagKeys(map);
    map.Add("vEncoders", &CRavloBECmAudioSettings::vEncoders);
    map.Add("bDirectStream", &CRavloBECmAudioSettings::bDirectStream);
    map.Add("iVolumeLevel", &CRavloBECmAudioSettings::iVolumeLevel);
}

CRavloBECmAudioSettings::CRavloBECmAudioSettings() : CPSCommonPropertyInfoImpl(S_OK, S_OK)
{
    CPSCommonPropertyInfoImpl::SetInfo("Audio Codec", "Sets the active audio codec.", 25762, 25763, true, true);
    bDirectStream.SetInfo("Direct stream", "Accept the input stream without conversion.", 25880, 25881, true,
                          true);
    bDirectStream.value = false;
    bDirectStream.defValue = false;
    bDirectStream.lType = 3;
    iVolumeLevel.SetInfo("Set Volume Level",
                         "Use this value to set the Volume Level. To high values can result in Clipping.", 25768,
                         25769, true, true);
    iVolumeLevel.Init(100, 100, 0, 500, 1);
}

HRESULT CRavloBECmAudioSettings::NotifyOwner() { return SetChoice(GetChoice()); }

CPSDOM* CRavloBECmAudioSettings::GetItem(ULONG index)
{
    CPSAutoLock guard(m_lock);
    return vEncoders.GetItem(index);
}

ULONG CRavloBECmAudioSettings::GetCount()
{
    CPSAutoLock guard(m_lock);
    return vEncoders.GetCount();
}

LONG CRavloBECmAudioSettings::GetDefaultIndex()
{
    CPSAutoLock guard(m_lock);
    return vEncoders.GetDefaultIndex();
}

LONG CRavloBECmAudioSettings::GetChoice()
{
    CPSAutoLock guard(m_lock);
    return vEncoders.GetChoice();
}

HRESULT CRavloBECmAudioSettings::SetChoice(LONG index)
{
    CPSAutoLock guard(m_lock);
    return vEncoders.SetChoice(index);
}

HRESULT CRavloBECmAudioSettings::SetItemVisible(const char* name, bool visible, LONG mode)
{
    CPSAutoLock guard(m_lock);
    return vEncoders.SetItemVisible(name, visible, mode);
}

HRESULT CRavloBECmAudioSettings::SetItemChangeable(const char* name, bool changeable, LONG mode)
{
    CPSAutoLock guard(m_lock);
    return vEncoders.SetItemChangeable(name, changeable, mode);
}

CPSDOM* CRavloBECmAudioSettings::FindItem(const char* name, LONG n, LONG mode)
{
    if (name == nullptr)
        return nullptr;
    CPSAutoLock guard(m_lock);
    CPSDOM* found = vEncoders.FindItem(name, n, mode);
    if (found != nullptr || mode == PSFIND_BY_NAME)
        return found;
    CPSDOM* created = nullptr;
    return SUCCEEDED(AppendNewCodec(vEncoders, name, &created)) ? created : nullptr;
}

HRESULT CRavloBECmAudioSettings::SelectItem(const char* name, LONG n, LONG mode)
{
    if (name == nullptr)
        return E_POINTER;
    if (vEncoders.SelectItem(name, n, mode) == S_OK)
        return S_OK;
    const HRESULT hr = AppendNewCodec(vEncoders, name, nullptr);
    if (FAILED(hr))
        return hr;
    vEncoders.SetChoice(static_cast<LONG>(vEncoders.GetCount()) - 1);
    return S_OK;
}

HRESULT CRavloBECmAudioSettings::RemoveAll()
{
    CPSAutoLock guard(m_lock);
    return vEncoders.RemoveAll();
}

HRESULT CRavloBECmAudioSettings::RemoveAt(ULONG index)
{
    CPSAutoLock guard(m_lock);
    return vEncoders.RemoveAt(index);
}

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
    CPSAutoLock guard(m_lock);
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
    CPSAutoLock guard(m_lock);
    CopyInfo(other);
    bDirectStream = other.bDirectStream;
    vEncoders.RemoveAll();
    vEncoders.Assign(other.vEncoders);
    iVolumeLevel = other.iVolumeLevel;
}
