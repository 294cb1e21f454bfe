#include "Ravlo2/Settings/CPropImageEnhanceMode.h"

void CPropImageEnhanceMode::DescribeProperties(CPSPropertyMapBuilder<CPropImageEnhanceMode>& map)
{
    DescribeEnumeration(map, "dwDefPropIndex");
    map.Add("eIMAGEENHANCEMODE_OFF", &CPropImageEnhanceMode::eIMAGEENHANCEMODE_OFF);
    map.Add("eIMAGEENHANCEMODE_FAST", &CPropImageEnhanceMode::eIMAGEENHANCEMODE_FAST);
    map.Add("eIMAGEENHANCEMODE_BICUBIC", &CPropImageEnhanceMode::eIMAGEENHANCEMODE_BICUBIC);
    map.Add("eIMAGEENHANCEMODE_NN", &CPropImageEnhanceMode::eIMAGEENHANCEMODE_NN);
    map.Add("eIMAGEENHANCEMODE_SPLINE16", &CPropImageEnhanceMode::eIMAGEENHANCEMODE_SPLINE16);
    map.Add("eIMAGEENHANCEMODE_SPLINE32", &CPropImageEnhanceMode::eIMAGEENHANCEMODE_SPLINE32);
    map.Add("eIMAGEENHANCEMODE_LANC3", &CPropImageEnhanceMode::eIMAGEENHANCEMODE_LANC3);
    map.Add("eIMAGEENHANCEMODE_BALANCED", &CPropImageEnhanceMode::eIMAGEENHANCEMODE_BALANCED);
    map.Add("eIMAGEENHANCEMODE_BEST", &CPropImageEnhanceMode::eIMAGEENHANCEMODE_BEST);
    map.Add("eIMAGEENHANCEMODE_ODU", &CPropImageEnhanceMode::eIMAGEENHANCEMODE_ODU);
}

CPropImageEnhanceMode::CPropImageEnhanceMode()
{
    SetEnumInfo("Image Enhance Mode", "Sets the used image enhancer mode.", 26110, 26111, true);
    FillList();
}

void CPropImageEnhanceMode::FillList()
{
    AddItem(&eIMAGEENHANCEMODE_OFF);
    AddItem(&eIMAGEENHANCEMODE_FAST);
    AddItem(&eIMAGEENHANCEMODE_BICUBIC);
    AddItem(&eIMAGEENHANCEMODE_NN);
    AddItem(&eIMAGEENHANCEMODE_SPLINE16);
    AddItem(&eIMAGEENHANCEMODE_SPLINE32);
    AddItem(&eIMAGEENHANCEMODE_LANC3);
    AddItem(&eIMAGEENHANCEMODE_BALANCED);
    AddItem(&eIMAGEENHANCEMODE_BEST);
    AddItem(&eIMAGEENHANCEMODE_ODU);
    m_dwDefaultIndex = 0;
    dwUserChoice = 0;
}
