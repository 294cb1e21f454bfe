#pragma once
// Effort the ZRV5 encoder spends on perceived picture quality.

#include "Ravlo2/PropertySystem/CPSEnumeration.h"

class CPropPsychovisualLevel : public CPSEnumeration<CPropPsychovisualLevel, false> {
public:
    static constexpr const char* kClassName = "CPropPsychovisualLevel";
    static void DescribeProperties(CPSPropertyMapBuilder<CPropPsychovisualLevel>& map);

    CPropPsychovisualLevel();
    void FillList() override;

    PROP_ENUM_ENTRY ePSYLEVEL_OFF{"Off", 25984, "For not using psychovisual enhancements at all(fastest).", 25985,
                                  S_OK, 0};
    PROP_ENUM_ENTRY ePSYLEVEL_LOW{"Low", 25986, "Indicates employing low complexity algorithms only(fast).", 25987,
                                  S_OK, 1};
    PROP_ENUM_ENTRY ePSYLEVEL_BALANCED{"Balanced", 25988, "Indicates a good compromise between quality and speed.",
                                       25989, S_OK, 2};
    PROP_ENUM_ENTRY ePSYLEVEL_HIGH{"High", 25990, "Indicates optimizing for high quality(slow).", 25991, S_OK, 3};
    PROP_ENUM_ENTRY ePSYLEVEL_ULTRA{"Ultra", 25992, "Indicates aiming at highest possible quality(even slower).",
                                    25993, S_OK, 4};
};
