#include "Ravlo2/Settings/CPropDisplayAspectRatio.h"

void CPropDisplayAspectRatio::DescribeProperties(CPSPropertyMapBuilder<CPropDisplayAspectRatio>& map)
{
    DescribeEnumeration(map, "dwDefPropIndex");
    map.Add("eDARatioSquarePixel", &CPropDisplayAspectRatio::eDARatioSquarePixel);
    map.Add("eDARatio4to3", &CPropDisplayAspectRatio::eDARatio4to3);
    map.Add("eDARatio16to9", &CPropDisplayAspectRatio::eDARatio16to9);
    map.Add("eDARatio221to100", &CPropDisplayAspectRatio::eDARatio221to100);
}

CPropDisplayAspectRatio::CPropDisplayAspectRatio()
{
    SetEnumInfo("Display aspect ratio", "", 25658, 25658, false);
    FillList();
}

void CPropDisplayAspectRatio::FillList()
{
    AddItem(&eDARatioSquarePixel);
    AddItem(&eDARatio4to3);
    AddItem(&eDARatio16to9);
    AddItem(&eDARatio221to100);
    m_dwDefaultIndex = 0;
    dwUserChoice = 0;
}

HRESULT CPropDisplayAspectRatio::GetRatio(LONG* width, LONG* height)
{
    if (!width || !height)
        return E_POINTER;
    *width = 0;
    *height = 0;
    switch (dwUserChoice) {
    case 0:
        *width = -1;
        *height = -1;
        return S_OK;
    case 1:
        *width = 4;
        *height = 3;
        return S_OK;
    case 2:
        *width = 16;
        *height = 9;
        return S_OK;
    case 3:
        *width = 221;
        *height = 100;
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}
