#pragma once
// Picture enhancer. Entries without texts are hidden modes; there is no value 0.

#include "Ravlo2/Settings/SettingsEnumeration.h"

class CPropImageEnhanceMode : public CSettingsEnumeration<CPropImageEnhanceMode> {
public:
    static constexpr const char* kClassName = "CPropImageEnhanceMode";
    static void DescribeProperties(CPSPropertyMapBuilder<CPropImageEnhanceMode>& map);

    CPropImageEnhanceMode();
    void FillList() override;

    PROP_ENUM_ENTRY eIMAGEENHANCEMODE_OFF{"Off", 26112, "Sets enhance mode to of", 26113, S_OK, -1};
    PROP_ENUM_ENTRY eIMAGEENHANCEMODE_FAST{"Fast", 26114, "Sets resize mode to fast", 26115, S_OK, 1};
    PROP_ENUM_ENTRY eIMAGEENHANCEMODE_BICUBIC{"", 0, "", 0, S_FALSE, 2};
    PROP_ENUM_ENTRY eIMAGEENHANCEMODE_NN{"", 0, "", 0, S_FALSE, 3};
    PROP_ENUM_ENTRY eIMAGEENHANCEMODE_SPLINE16{"", 0, "", 0, S_FALSE, 4};
    PROP_ENUM_ENTRY eIMAGEENHANCEMODE_SPLINE32{"", 0, "", 0, S_FALSE, 5};
    PROP_ENUM_ENTRY eIMAGEENHANCEMODE_LANC3{"", 0, "", 0, S_FALSE, 6};
    PROP_ENUM_ENTRY eIMAGEENHANCEMODE_BALANCED{"Balanced", 26116, "Sets resize mode to balanced", 26117, S_OK, 7};
    PROP_ENUM_ENTRY eIMAGEENHANCEMODE_BEST{"Best", 26118, "Sets resize mode to best", 26119, S_OK, 8};
    PROP_ENUM_ENTRY eIMAGEENHANCEMODE_ODU{"", 0, "", 0, S_FALSE, 9};
};
