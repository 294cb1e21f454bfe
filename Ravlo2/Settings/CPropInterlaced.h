#pragma once
// Field order of the encoder's input.

#include "Ravlo2/PropertySystem/CPSEnumeration.h"

class CPropInterlaced : public CPSEnumeration<CPropInterlaced, false> {
public:
    static constexpr const char* kClassName = "CPropInterlaced";
    static void DescribeProperties(CPSPropertyMapBuilder<CPropInterlaced>& map);

    CPropInterlaced();
    void FillList() override;

    PROP_ENUM_ENTRY eINTERLACED_PROGRESSIVE{"Progressive", 26060, "Indicates the input is progressive.", 26061, S_OK,
                                            0};
    PROP_ENUM_ENTRY eINTERLACED_TOP{"Top first", 26062, "Indicates the input is interlaced, with top field first.",
                                    26063, S_OK, 1};
    PROP_ENUM_ENTRY eINTERLACED_BOTTOM{"Bottom first", 26064,
                                       "Indicates the input is interlaced, with bottom field first.", 26065, S_OK, 2};
};
