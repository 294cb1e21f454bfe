#pragma once
// FOURCC that the ZRV5 encoder writes; the chosen value is the encoder's FOURCC index.

#include "Ravlo2/PropertySystem/CPSEnumeration.h"

class CPropZRV5EncoderFOURCCs : public CPSEnumeration<CPropZRV5EncoderFOURCCs, false> {
public:
    static constexpr const char* kClassName = "CPropZRV5EncoderFOURCCs";
    static void DescribeProperties(CPSPropertyMapBuilder<CPropZRV5EncoderFOURCCs>& map);

    CPropZRV5EncoderFOURCCs();
    void FillList() override;

    PROP_ENUM_ENTRY eFOURCC_ZRV5{"ZRV5", 26068, "FOURCC ZRV5", 26069, S_OK, 0};
    PROP_ENUM_ENTRY eFOURCC_DX50{"DX50", 26070, "FOURCC DX50", 26071, S_OK, 1};
    PROP_ENUM_ENTRY eFOURCC_XVID{"XVID", 26072, "FOURCC XVID", 26073, S_OK, 2};
    PROP_ENUM_ENTRY eFOURCC_MP4V{"MP4V", 26074, "FOURCC MP4V", 26075, S_OK, 3};
    PROP_ENUM_ENTRY eFOURCC_MP4S{"MP4S", 26076, "FOURCC MP4S", 26077, S_OK, 4};
};
