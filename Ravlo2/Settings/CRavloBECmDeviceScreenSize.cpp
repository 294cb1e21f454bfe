/*
 * Maps the pixel size and the ratio to keys beside the shared information and flag keys; the
 * constructor leaves the numbers at the defaults from their declarations.
 */
#include "Ravlo2/Settings/CRavloBECmDeviceScreenSize.h"

void CRavloBECmDeviceScreenSize::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmDeviceScreenSize>& map)
{
    AddInfoKeys(map);
    AddFlagKeys(map);
    map.Add("dwWidth", &CRavloBECmDeviceScreenSize::dwWidth);
    map.Add("dwHeight", &CRavloBECmDeviceScreenSize::dwHeight);
    map.Add("lRatioWidth", &CRavloBECmDeviceScreenSize::lRatioWidth);
    map.Add("lRatioHeight", &CRavloBECmDeviceScreenSize::lRatioHeight);
}

CRavloBECmDeviceScreenSize::CRavloBECmDeviceScreenSize() : CPSCommonPropertyInfoImpl(S_OK, S_OK) {}
