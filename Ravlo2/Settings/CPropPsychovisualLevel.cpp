#include "Ravlo2/Settings/CPropPsychovisualLevel.h"

void CPropPsychovisualLevel::DescribeProperties(CPSPropertyMapBuilder<CPropPsychovisualLevel>& map)
{
    DescribeEnumeration(map, "dwDefPropIndex");
    map.Add("ePSYLEVEL_OFF", &CPropPsychovisualLevel::ePSYLEVEL_OFF);
    map.Add("ePSYLEVEL_LOW", &CPropPsychovisualLevel::ePSYLEVEL_LOW);
    map.Add("ePSYLEVEL_BALANCED", &CPropPsychovisualLevel::ePSYLEVEL_BALANCED);
    map.Add("ePSYLEVEL_HIGH", &CPropPsychovisualLevel::ePSYLEVEL_HIGH);
    map.Add("ePSYLEVEL_ULTRA", &CPropPsychovisualLevel::ePSYLEVEL_ULTRA);
}

CPropPsychovisualLevel::CPropPsychovisualLevel()
{
    SetEnumInfo("Psychovisual Level",
                "The Psychovisual Level indicates the complexity level of the psychovisual enhancement algorithms "
                "employed by the encoder. The psychovisual enhancements aim at specifically improving the perceived "
                "quality of a coded video stream.",
                25982, 25983, true);
    FillList();
}

void CPropPsychovisualLevel::FillList()
{
    AddItem(&ePSYLEVEL_OFF);
    AddItem(&ePSYLEVEL_LOW);
    AddItem(&ePSYLEVEL_BALANCED);
    AddItem(&ePSYLEVEL_HIGH);
    AddItem(&ePSYLEVEL_ULTRA);
    m_dwDefaultIndex = 1;
    dwUserChoice = 1;
}
