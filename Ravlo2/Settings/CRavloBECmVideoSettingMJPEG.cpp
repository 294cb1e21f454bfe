/*
 * Passes the MJPEG texts and encoder GUID to the resizable base and maps only the keys the bases
 * provide.
 */
#include "Ravlo2/Settings/CRavloBECmVideoSettingMJPEG.h"

namespace {
constexpr GUID kEncoder = {0xADE6ED54, 0x8EB4, 0x4157, {0xBC, 0x77, 0x18, 0xD4, 0xC1, 0xD2, 0x6D, 0x87}};
}

void CRavloBECmVideoSettingMJPEG::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmVideoSettingMJPEG>& map)
{
    DescribeCodecKeys(map);
    DescribeResizeKeys(map);
}

CRavloBECmVideoSettingMJPEG::CRavloBECmVideoSettingMJPEG()
    : CRavloBECmResizableVideoSettings("Windows MJPEG Compressor", 26150, 26151, true, kEncoder)
{
    FillList();
    LinkResizeGroup();
}

void CRavloBECmVideoSettingMJPEG::FillList()
{
    AddResizeItems();
    // The four resize items take positions 0 to 3, so the bit rate is item 4.
    AddItem(&iBitrate);
}
