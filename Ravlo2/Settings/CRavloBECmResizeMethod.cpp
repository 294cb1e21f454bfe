/*
 * Builds an enumeration of four resize methods, giving keys to three of them and listing all four,
 * with the first as both default and current choice.
 */
#include "Ravlo2/Settings/CRavloBECmResizeMethod.h"

void CRavloBECmResizeMethod::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmResizeMethod>& map)
{
    DescribeEnumeration(map, "m_dwDefaultMethod");
    map.Add("eeResizeNormal", &CRavloBECmResizeMethod::eeResizeNormal);
    map.Add("eeResizeSoft", &CRavloBECmResizeMethod::eeResizeSoft);
    map.Add("eeResizeSharp", &CRavloBECmResizeMethod::eeResizeSharp);
}

CRavloBECmResizeMethod::CRavloBECmResizeMethod()
{
    SetEnumInfo("Resize Method", "Resize method type", 26024, 26025, true);
    FillList();
}

void CRavloBECmResizeMethod::FillList()
{
    // Positions and entry values differ by one: "Off" is index 0 with value -1, "Sharp" is index 3
    // with value 2.
    AddItem(&eeResizeOff);
    AddItem(&eeResizeNormal);
    AddItem(&eeResizeSoft);
    AddItem(&eeResizeSharp);
    m_dwDefaultIndex = 0;
    dwUserChoice = 0;
}
