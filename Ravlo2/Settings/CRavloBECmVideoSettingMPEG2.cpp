/*
 * Builds the MPEG-2 settings on the resizable base and adds rate control, quality, interlacing,
 * GOP structure and display aspect ratio to the keys and the list. It shares its encoder GUID with
 * the MPEG-1 settings, so the GUID alone does not tell the two apart.
 */
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG2.h"

#include "Ravlo2/Settings/MpegVideoEncoderGuid.h"

void CRavloBECmVideoSettingMPEG2::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmVideoSettingMPEG2>& map)
{
    DescribeCodecKeys(map);
    map.Add("eDisplayAspectRatio", &CRavloBECmVideoSettingMPEG2::eDisplayAspectRatio);
    map.Add("eBRCMode", &CRavloBECmVideoSettingMPEG2::eBRCMode);
    map.Add("iQuality", &CRavloBECmVideoSettingMPEG2::iQuality);
    map.Add("interlaced", &CRavloBECmVideoSettingMPEG2::interlaced);
    map.Add("iGOPSize", &CRavloBECmVideoSettingMPEG2::iGOPSize);
    map.Add("iIPFrameDistance", &CRavloBECmVideoSettingMPEG2::iIPFrameDistance);
    DescribeResizeKeys(map);
}

CRavloBECmVideoSettingMPEG2::CRavloBECmVideoSettingMPEG2()
    : CRavloBECmResizableVideoSettings("MPEG2 Video encoder", 26136, 26137, true, kMpegVideoEncoderGuid)
{
    FillList();
    LinkResizeGroup();
}

void CRavloBECmVideoSettingMPEG2::FillList()
{
    // The resize items take 0 to 3, the bit rate is 4 and the aspect ratio ends the list at 10.
    AddResizeItems();
    AddItem(&iBitrate);
    AddItem(&eBRCMode);
    AddItem(&iQuality);
    AddItem(&interlaced);
    AddItem(&iGOPSize);
    AddItem(&iIPFrameDistance);
    AddItem(&eDisplayAspectRatio);
}
