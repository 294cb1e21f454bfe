#pragma once
// Display aspect ratio of MPEG video. Each value packs the ratio as
// (height part << 16) + width part; the stream chain reads it through GetRatio.

#include "Ravlo2/PropertySystem/CPSEnumeration.h"

class CPropDisplayAspectRatio : public CPSEnumeration<CPropDisplayAspectRatio, false> {
public:
    static constexpr const char* kClassName = "CPropDisplayAspectRatio";
    static void DescribeProperties(CPSPropertyMapBuilder<CPropDisplayAspectRatio>& map);

    CPropDisplayAspectRatio();
    void FillList() override;

    // By the choice index: -1:-1 for square pixels, else the ratio's parts.
    // E_INVALIDARG (both 0) for any other choice, E_POINTER for a null output.
    HRESULT GetRatio(LONG* width, LONG* height);

    PROP_ENUM_ENTRY eDARatioSquarePixel{"Square Pixel", 25660, "Source aspect ratio with square pixel.", 25661, S_OK,
                                        0x00010001};
    PROP_ENUM_ENTRY eDARatio4to3{"4:3", 25662, "4:3", 25663, S_OK, 0x00030004};
    PROP_ENUM_ENTRY eDARatio16to9{"16:9", 25664, "16:9", 25665, S_OK, 0x00090010};
    PROP_ENUM_ENTRY eDARatio221to100{"2.21:1", 25666, "2.21:1", 25667, S_OK, 0x006400DD};
};
