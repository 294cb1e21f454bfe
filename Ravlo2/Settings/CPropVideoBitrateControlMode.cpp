#include "Ravlo2/Settings/CPropVideoBitrateControlMode.h"

void CPropVideoBitrateControlMode::DescribeProperties(CPSPropertyMapBuilder<CPropVideoBitrateControlMode>& map)
{
    DescribeEnumeration(map, "dwDefPropIndex");
    map.Add("eCBR", &CPropVideoBitrateControlMode::eCBR);
    map.Add("eABR", &CPropVideoBitrateControlMode::eABR);
    map.Add("eVBR", &CPropVideoBitrateControlMode::eVBR);
    map.Add("eQVBR", &CPropVideoBitrateControlMode::eQVBR);
}

CPropVideoBitrateControlMode::CPropVideoBitrateControlMode()
{
    SetEnumInfo("Video Bitrate control mode", "", 25668, 25669, false);
    FillList();
}

void CPropVideoBitrateControlMode::FillList()
{
    AddItem(&eCBR);
    AddItem(&eABR);
    AddItem(&eVBR);
    AddItem(&eQVBR);
    m_dwDefaultIndex = 0;
    dwUserChoice = 0;
}
