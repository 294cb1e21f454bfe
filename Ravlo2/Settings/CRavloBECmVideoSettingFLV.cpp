/*
 * Wires the Flash encoder settings together from base-class parts: shared keys, the resize group
 * and the bit rate.
 */
#include "Ravlo2/Settings/CRavloBECmVideoSettingFLV.h"

namespace {
constexpr GUID kEncoder = {0xBF496285, 0x29A0, 0x4F8F, {0x81, 0xDC, 0xA5, 0x40, 0xA8, 0xA5, 0xE3, 0xCD}};
}

void CRavloBECmVideoSettingFLV::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmVideoSettingFLV>& map)
{
    DescribeCodecKeys(map);
    DescribeResizeKeys(map);
}

CRavloBECmVideoSettingFLV::CRavloBECmVideoSettingFLV()
    : CRavloBECmResizableVideoSettings("FLV Compressor", 26132, 26133, true, kEncoder)
{
    // Called here because a base constructor cannot reach this override of FillList.
    FillList();
    LinkResizeGroup();
}

void CRavloBECmVideoSettingFLV::FillList()
{
    AddResizeItems();
    AddItem(&iBitrate);
}
