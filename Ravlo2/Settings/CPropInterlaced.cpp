#include "Ravlo2/Settings/CPropInterlaced.h"

void CPropInterlaced::DescribeProperties(CPSPropertyMapBuilder<CPropInterlaced>& map)
{
    DescribeEnumeration(map, "dwDefPropIndex");
    map.Add("eINTERLACED_PROGRESSIVE", &CPropInterlaced::eINTERLACED_PROGRESSIVE);
    map.Add("eINTERLACED_TOP", &CPropInterlaced::eINTERLACED_TOP);
    map.Add("eINTERLACED_BOTTOM", &CPropInterlaced::eINTERLACED_BOTTOM);
}

CPropInterlaced::CPropInterlaced()
{
    SetEnumInfo("Input interlace", "", 26058, 26059, true);
    FillList();
}

void CPropInterlaced::FillList()
{
    AddItem(&eINTERLACED_PROGRESSIVE);
    AddItem(&eINTERLACED_TOP);
    AddItem(&eINTERLACED_BOTTOM);
    m_dwDefaultIndex = 0;
    dwUserChoice = 0;
}
