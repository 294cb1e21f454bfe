#pragma once
// Flavour of a 3GPP destination. Two entries share the value 4 (3GPP2).

#include "Ravlo2/Settings/SettingsEnumeration.h"

class CPropContainer3GPPSpecification : public CSettingsEnumeration<CPropContainer3GPPSpecification> {
public:
    static constexpr const char* kClassName = "CPropContainer3GPPSpecification";
    static void DescribeProperties(CPSPropertyMapBuilder<CPropContainer3GPPSpecification>& map);

    CPropContainer3GPPSpecification();
    void FillList() override;

    PROP_ENUM_ENTRY eSPECIFICATION_3GPP{"3GPP", 25794, "Container Type 3GPP", 25795, S_OK, 2};
    PROP_ENUM_ENTRY eSPECIFICATION_3GPP_DOCO{
        "3GPP (DoCoMo/NTT)", 25796, "Container Type 3GPP for DoCoMo (NTT)", 25797, S_OK, 6};
    PROP_ENUM_ENTRY eSPECIFICATION_3GPP2{"3GPP2", 25798, "Container Type 3GPP2", 25799, S_OK, 4};
    PROP_ENUM_ENTRY eSPECIFICATION_3GPP2_KDDI{
        "3GPP2 (au/KDDI)", 25800, "Container Type 3GPP2 for au (KDDI)", 25801, S_OK, 4};
    PROP_ENUM_ENTRY eSPECIFICATION_3GPP2_VODA{
        "3GPP2 (Vodafone)", 25802, "Container Type 3GPP2 for Vodafone", 25803, S_OK, 5};
};
