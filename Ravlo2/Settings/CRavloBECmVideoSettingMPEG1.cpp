/*
 * Builds the MPEG-1 settings on the resizable base, adding one member, the display aspect ratio,
 * to the keys and to the end of the list.
 */
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG1.h"

#include "Ravlo2/Settings/MpegVideoEncoderGuid.h"

void CRavloBECmVideoSettingMPEG1::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmVideoSettingMPEG1>& map)
{
    DescribeCodecKeys(map);
    map.Add("eDisplayAspectRatio", &CRavloBECmVideoSettingMPEG1::eDisplayAspectRatio);
    DescribeResizeKeys(map);
}

CRavloBECmVideoSettingMPEG1::CRavloBECmVideoSettingMPEG1()
    : CRavloBECmResizableVideoSettings("MPEG1 Video encoder", 26134, 26135, true, kMpegVideoEncoderGuid)
{
    FillList();
    // Makes this object the sink of bResize; without the call the size fields would not follow the
    // switch.
    LinkResizeGroup();
}

void CRavloBECmVideoSettingMPEG1::FillList()
{
    AddResizeItems();
    AddItem(&iBitrate);
    AddItem(&eDisplayAspectRatio);
}
