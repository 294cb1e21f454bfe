#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"

#include "Ravlo2/Settings/SettingsChangedProperty.h"

namespace {

constexpr GUID kEncoder = {0x4444BBA8, 0x4D61, 0x492B, {0xB6, 0x50, 0xEE, 0x19, 0xB5, 0xE6, 0x98, 0x11}};

// GetSelectedValue's answer when an enumeration has no usable entry.
constexpr LONG kNoSelectedValue = static_cast<LONG>(0x80000001);

void InitFlag(PROP_BOOL& flag, const char* name, ULONG nameSID, const char* description, ULONG descriptionSID)
{
    flag.value = false;
    flag.defValue = false;
    flag.lType = 3;
    flag.SetInfo(name, description, nameSID, descriptionSID, true, true);
}

} // namespace

void CRavloBECmVideoSettingZRV5::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmVideoSettingZRV5>& map)
{
    DescribeCodecKeys(map);
    map.Add("profile", &CRavloBECmVideoSettingZRV5::profile);
    map.Add("quality", &CRavloBECmVideoSettingZRV5::quality);
    map.Add("psychovisualLevel", &CRavloBECmVideoSettingZRV5::psychovisualLevel);
    map.Add("contentType", &CRavloBECmVideoSettingZRV5::contentType);
    map.Add("interlaced", &CRavloBECmVideoSettingZRV5::interlaced);
    map.Add("quantizationMode", &CRavloBECmVideoSettingZRV5::quantizationMode);
    map.Add("bQuarterpel", &CRavloBECmVideoSettingZRV5::bQuarterpel);
    map.Add("bBFrames", &CRavloBECmVideoSettingZRV5::bBFrames);
    map.Add("iNumBFrames", &CRavloBECmVideoSettingZRV5::iNumBFrames);
    map.Add("iKFInterval", &CRavloBECmVideoSettingZRV5::iKFInterval);
    map.Add("iBitrate", &CRavloBECmVideoSettingZRV5::iBitrate);
    map.Add("bUseQuant", &CRavloBECmVideoSettingZRV5::bUseQuant);
    map.Add("dwQuant", &CRavloBECmVideoSettingZRV5::dwQuant);
    map.Add("dRCDeviation", &CRavloBECmVideoSettingZRV5::dRCDeviation);
    map.Add("bKeepAspectRatio", &CRavloBECmVideoSettingZRV5::bKeepAspectRatio);
    map.Add("eResize_method", &CRavloBECmVideoSettingZRV5::eResize_method);
    map.Add("iResize_width", &CRavloBECmVideoSettingZRV5::iResize_width);
    map.Add("iResize_height", &CRavloBECmVideoSettingZRV5::iResize_height);
    map.Add("fourcc", &CRavloBECmVideoSettingZRV5::fourcc);
}

CRavloBECmVideoSettingZRV5::CRavloBECmVideoSettingZRV5()
    : CRavloBECmVideoCodecSettings("ZRV5 video encoder", 25932, 25933, true, kEncoder)
{
    InitFlag(bQuarterpel, "Quarterpixel interpolation", 25938, "", 25939);
    InitFlag(bBFrames, "Bidirectional encoding", 25936, "", 25936);
    iNumBFrames.Init(1, 1, 1, 5, 1);
    iNumBFrames.SetInfo("Number of B-frames",
                        "Indicates the maximum number of consecutive B-frames that may be encoded.", 25958, 25959,
                        true, true);
    iKFInterval.Init(300, 300, 1, 4000, 1);
    iKFInterval.SetInfo("Key frames interval", "Maximum interval between key frames in unit frames.", 25956, 25957,
                        true, true);
    iBitrate.Init(128, 128, 8, 8000, 1);
    iBitrate.SetInfo("Encoding bitrate", "Indicates the desired average encoding bitrate in kilobits-per-second.",
                     25954, 25955, true, true);
    InitFlag(bUseQuant, "Use Quantizer", 25940, "", 25941);
    dwQuant.Init(90, 90, 1, 100, 1);
    dwQuant.SetInfo("Average encoding quantizer",
                    "The quant field indicates the desired average encoding quantizer, in the range 1.0 to 31.0.",
                    25942, 25943, true, true);
    dRCDeviation.Init(0.5, 0, 0, 1, 0.01);
    dRCDeviation.SetInfo("Rate control deviation", "", 25952, 25953, true, true);

    FillList();

    Control(bBFrames, iNumBFrames);
    Control(bUseQuant, iBitrate, dwQuant);
    Control(profile, bUseQuant);
    Control(eResize_method, bKeepAspectRatio, iResize_width, iResize_height);
    // "Off" is the constructed choice already, so no handler runs.
    eResize_method.SelectByValue(-1);
}

void CRavloBECmVideoSettingZRV5::FillList()
{
    AddItem(&profile);
    AddItem(&quality);
    AddItem(&eResize_method);
    AddItem(&bKeepAspectRatio);
    AddItem(&iResize_width);
    AddItem(&iResize_height);
    AddItem(&bUseQuant);
    AddItem(&dwQuant);
    AddItem(&iBitrate);
    AddItem(&iKFInterval);
    AddItem(&dRCDeviation);
    AddItem(&bBFrames);
    AddItem(&iNumBFrames);
    AddItem(&psychovisualLevel);
    AddItem(&contentType);
    AddItem(&interlaced);
    AddItem(&bQuarterpel);
    AddItem(&quantizationMode);
    AddItem(&fourcc);
}

HRESULT CRavloBECmVideoSettingZRV5::OnChange(CPSDOM* changed, LONG)
{
    const std::string* name = nullptr;
    const HRESULT hr = GetChangedPropertyName(changed, &name);
    if (hr != S_OK)
        return hr;

    if (*name == "Bidirectional encoding") {
        if (bBFrames.GetValue()) {
            SetEnabled(iNumBFrames, true);
            if (iNumBFrames.GetValue() < 1)
                iNumBFrames.SetValue(1);
        } else {
            SetEnabled(iNumBFrames, false);
        }
        return S_OK;
    }
    if (*name == "Use Quantizer") {
        const bool useQuant = bUseQuant.GetValue();
        SetEnabled(iBitrate, !useQuant);
        SetEnabled(dwQuant, useQuant);
        return S_OK;
    }
    if (*name == "Resize Method") {
        const LONG method = eResize_method.GetSelectedValue(nullptr);
        if (method == kNoSelectedValue)
            return S_FALSE;
        const bool resize = method != -1;
        SetEnabled(bKeepAspectRatio, resize);
        SetEnabled(iResize_width, resize);
        SetEnabled(iResize_height, resize);
        return S_OK;
    }
    if (*name == "Encoder Profile") {
        SetEnabled(bUseQuant, profile.GetSelectedValue(nullptr) == 0);
        // Runs the quantizer rule again for the current value of bUseQuant.
        bUseQuant.NotifyOwner();
        return S_OK;
    }
    return S_FALSE;
}
