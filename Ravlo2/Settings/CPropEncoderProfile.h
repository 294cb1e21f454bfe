#pragma once
// Interoperability profile of the ZRV5 encoder. Its change tells the ZRV5
// settings whether a fixed quantizer may be used. ASL5 is kept in documents
// but never offered.

#include "Ravlo2/PropertySystem/CPSEnumeration.h"

class CPropEncoderProfile : public CPSEnumeration<CPropEncoderProfile> {
public:
    static constexpr const char* kClassName = "CPropEncoderProfile";
    static void DescribeProperties(CPSPropertyMapBuilder<CPropEncoderProfile>& map);

    CPropEncoderProfile();
    void FillList() override;

    PROP_ENUM_ENTRY ePROFILE_UNRESTRICTED{"Unrestricted", 25980, "", 25980, S_FALSE, 0};
    PROP_ENUM_ENTRY ePROFILE_HHD{"Hand-held Device", 25972, "", 25973, S_FALSE, 1};
    PROP_ENUM_ENTRY ePROFILE_PORTABLE{"Portable Device", 25974, "", 25975, S_FALSE, 2};
    PROP_ENUM_ENTRY ePROFILE_HOMETHEATRE{"Home Theater", 25976, "", 25977, S_FALSE, 3};
    PROP_ENUM_ENTRY ePROFILE_HIGHDEF{"High Definition", 25978, "", 25979, S_FALSE, 4};
    PROP_ENUM_ENTRY ePROFILE_ASL5{"ASL5", 25970, "", 25971, S_FALSE, 5};
};
