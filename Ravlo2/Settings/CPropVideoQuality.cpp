#include "Ravlo2/Settings/CPropVideoQuality.h"

void CPropVideoQuality::DescribeProperties(CPSPropertyMapBuilder<CPropVideoQuality>& map)
{
    DescribeEnumeration(map, "dwDefPropIndex");
    map.Add("qQUALITY_HIGHEST", &CPropVideoQuality::qQUALITY_HIGHEST);
    map.Add("qQUALITY_HIGH", &CPropVideoQuality::qQUALITY_HIGH);
    map.Add("qQUALITY_MEDIUM", &CPropVideoQuality::qQUALITY_MEDIUM);
    map.Add("qQUALITY_LOW", &CPropVideoQuality::qQUALITY_LOW);
    map.Add("qQUALITY_LOWEST", &CPropVideoQuality::qQUALITY_LOWEST);
    map.Add("qQUALITY_REALTIME", &CPropVideoQuality::qQUALITY_REALTIME);
}

CPropVideoQuality::CPropVideoQuality()
{
    SetEnumInfo("Quality", "The quality indicates the compression/quality level", 25996, 25997, true);
    FillList();
}

void CPropVideoQuality::FillList()
{
    AddItem(&qQUALITY_HIGHEST);
    AddItem(&qQUALITY_HIGH);
    AddItem(&qQUALITY_MEDIUM);
    AddItem(&qQUALITY_LOW);
    AddItem(&qQUALITY_LOWEST);
    AddItem(&qQUALITY_REALTIME);
    m_dwDefaultIndex = 2;
    dwUserChoice = 2;
}
