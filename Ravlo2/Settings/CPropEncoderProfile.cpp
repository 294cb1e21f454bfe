#include "Ravlo2/Settings/CPropEncoderProfile.h"

void CPropEncoderProfile::DescribeProperties(CPSPropertyMapBuilder<CPropEncoderProfile>& map)
{
    DescribeEnumeration(map, "dwDefPropIndex");
    map.Add("ePROFILE_UNRESTRICTED", &CPropEncoderProfile::ePROFILE_UNRESTRICTED);
    map.Add("ePROFILE_HHD", &CPropEncoderProfile::ePROFILE_HHD);
    map.Add("ePROFILE_PORTABLE", &CPropEncoderProfile::ePROFILE_PORTABLE);
    map.Add("ePROFILE_HOMETHEATRE", &CPropEncoderProfile::ePROFILE_HOMETHEATRE);
    map.Add("ePROFILE_HIGHDEF", &CPropEncoderProfile::ePROFILE_HIGHDEF);
    map.Add("ePROFILE_ASL5", &CPropEncoderProfile::ePROFILE_ASL5);
}

CPropEncoderProfile::CPropEncoderProfile()
{
    SetInfo("Encoder Profile", "", 25968, 25969, false, false);
    FillList();
}

void CPropEncoderProfile::FillList()
{
    AddItem(&ePROFILE_UNRESTRICTED);
    AddItem(&ePROFILE_HHD);
    AddItem(&ePROFILE_PORTABLE);
    AddItem(&ePROFILE_HOMETHEATRE);
    AddItem(&ePROFILE_HIGHDEF);
    m_dwDefaultIndex = 0;
    dwUserChoice = 0;
}
