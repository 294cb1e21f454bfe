#pragma once
// Content-specific tuning of the ZRV5 encoder. The cartoon entry is kept in
// documents but never offered.

#include "Ravlo2/PropertySystem/CPSEnumeration.h"

class CPropContentType : public CPSEnumeration<CPropContentType, false> {
public:
    static constexpr const char* kClassName = "CPropContentType";
    static void DescribeProperties(CPSPropertyMapBuilder<CPropContentType>& map);

    CPropContentType();
    void FillList() override;

    PROP_ENUM_ENTRY eCONTENT_GENERIC{"Generic", 25950, "For not using any specific optimization.", 25951, S_OK, 0};
    PROP_ENUM_ENTRY eCONTENT_FILM{"Film", 25948, "Indicates that the input source is film material.", 25949, S_OK, 1};
    PROP_ENUM_ENTRY eCONTENT_CARTOON{"Carton", 25946, "Indicates a cartoon-like video input.", 25947, S_FALSE, 2};
};
