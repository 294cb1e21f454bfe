/*
 * Gives the device's two lists their keys and list positions, and range-checks the list's current
 * choice.
 */
#include "Ravlo2/Settings/CRavloBECmDeviceFormatSettings.h"

void CRavloBECmDeviceFormatSettings::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmDeviceFormatSettings>& map)
{
    AddInfoKeys(map);
    AddFlagKeys(map);
    map.Add("vDeviceFrameRate", &CRavloBECmDeviceFormatSettings::vDeviceFrameRate);
    map.Add("vDeviceScreenSizes", &CRavloBECmDeviceFormatSettings::vDeviceScreenSizes);
}

CRavloBECmDeviceFormatSettings::CRavloBECmDeviceFormatSettings() : CPSCommonPropertyInfoImpl(S_OK, S_OK)
{
    FillList();
}

HRESULT CRavloBECmDeviceFormatSettings::SetChoice(LONG index)
{
    // With the two items from FillList, 0 and 1 pass and 2 fails; the sign test comes first, so
    // the cast sees no negative index.
    if (index < 0 || static_cast<ULONG>(index) >= GetCount())
        return E_FAIL;
    m_dwListChoice = static_cast<ULONG>(index);
    return S_OK;
}

void CRavloBECmDeviceFormatSettings::FillList()
{
    AddItem(&vDeviceFrameRate);
    AddItem(&vDeviceScreenSizes);
}
