#include "Ravlo2/Settings/CPropContainer3GPPSpecification.h"

void CPropContainer3GPPSpecification::DescribeProperties(CPSPropertyMapBuilder<CPropContainer3GPPSpecification>& map)
{
    DescribeEnumeration(map, "dwDefPropIndex");
    map.Add("eSPECIFICATION_3GPP", &CPropContainer3GPPSpecification::eSPECIFICATION_3GPP);
    map.Add("eSPECIFICATION_3GPP_DOCO", &CPropContainer3GPPSpecification::eSPECIFICATION_3GPP_DOCO);
    map.Add("eSPECIFICATION_3GPP2", &CPropContainer3GPPSpecification::eSPECIFICATION_3GPP2);
    map.Add("eSPECIFICATION_3GPP2_KDDI", &CPropContainer3GPPSpecification::eSPECIFICATION_3GPP2_KDDI);
    map.Add("eSPECIFICATION_3GPP2_VODA", &CPropContainer3GPPSpecification::eSPECIFICATION_3GPP2_VODA);
}

CPropContainer3GPPSpecification::CPropContainer3GPPSpecification()
{
    SetEnumInfo("3GPP Specification", "3GPP Specification: 3GPP or 3GPP2", 25792, 25793, false);
    FillList();
}

void CPropContainer3GPPSpecification::FillList()
{
    AddItem(&eSPECIFICATION_3GPP);
    AddItem(&eSPECIFICATION_3GPP_DOCO);
    AddItem(&eSPECIFICATION_3GPP2);
    AddItem(&eSPECIFICATION_3GPP2_KDDI);
    AddItem(&eSPECIFICATION_3GPP2_VODA);
    m_dwDefaultIndex = 0;
    dwUserChoice = 0;
}
