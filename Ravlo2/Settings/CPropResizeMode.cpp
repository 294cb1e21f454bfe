#include "Ravlo2/Settings/CPropResizeMode.h"

void CPropResizeMode::DescribeProperties(CPSPropertyMapBuilder<CPropResizeMode>& map)
{
    DescribeEnumeration(map, "dwDefPropIndex");
    map.Add("eRESIZEMODE_OFF", &CPropResizeMode::eRESIZEMODE_OFF);
    map.Add("eRESIZEMODE_STRETCH", &CPropResizeMode::eRESIZEMODE_STRETCH);
    map.Add("eRESIZEMODE_LETTERBOX", &CPropResizeMode::eRESIZEMODE_LETTERBOX);
    map.Add("eRESIZEMODE_NONLINSTRETCH", &CPropResizeMode::eRESIZEMODE_NONLINSTRETCH);
    map.Add("eRESIZEMODE_CUT", &CPropResizeMode::eRESIZEMODE_CUT);
    map.Add("eRESIZEMODE_PAN_SCAN", &CPropResizeMode::eRESIZEMODE_PAN_SCAN);
}

CPropResizeMode::CPropResizeMode()
{
    SetEnumInfo("Resize Mode", "Sets the used resize mode.", 26098, 26099, false);
    FillList();
}

void CPropResizeMode::FillList()
{
    AddItem(&eRESIZEMODE_OFF);
    AddItem(&eRESIZEMODE_STRETCH);
    AddItem(&eRESIZEMODE_LETTERBOX);
    AddItem(&eRESIZEMODE_NONLINSTRETCH);
    AddItem(&eRESIZEMODE_CUT);
    AddItem(&eRESIZEMODE_PAN_SCAN);
    m_dwDefaultIndex = 0;
    dwUserChoice = 0;
}
