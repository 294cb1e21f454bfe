/*
 * Builds the WMV settings on the resizable base, adding the key-frame interval as a key and list
 * item and bUseExternalEncoder as a key alone. Unlike the FLV, MJPEG and MPEG settings, it passes
 * false for visible.
 */
#include "Ravlo2/Settings/CRavloBECmVideoSettingWMV.h"

namespace {
// The WMV3 video subtype.
constexpr GUID kEncoder = {0x33564D57, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}

void CRavloBECmVideoSettingWMV::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmVideoSettingWMV>& map)
{
    DescribeCodecKeys(map);
    map.Add("bUseExternalEncoder", &CRavloBECmVideoSettingWMV::bUseExternalEncoder);
    map.Add("iKFInterval", &CRavloBECmVideoSettingWMV::iKFInterval);
    DescribeResizeKeys(map);
}

CRavloBECmVideoSettingWMV::CRavloBECmVideoSettingWMV()
    : CRavloBECmResizableVideoSettings("Windows media video encoder", 25934, 25935, false, kEncoder)
{
    // The interval counts frames, not time: 300 frames last 12 seconds at 25 frames per second.
    iKFInterval.Init(300, 300, 1, 4000, 1);
    iKFInterval.SetInfo("Key frames interval", "Maximum interval between key frames in unit frames.", 25956, 25957,
                        true, true);
    FillList();
    LinkResizeGroup();
}

void CRavloBECmVideoSettingWMV::FillList()
{
    AddResizeItems();
    AddItem(&iKFInterval);
    AddItem(&iBitrate);
}
