#pragma once
// Bit-rate control of the MPEG-2 video encoder.

#include "Ravlo2/PropertySystem/CPSEnumeration.h"

class CPropVideoBitrateControlMode : public CPSEnumeration<CPropVideoBitrateControlMode, false> {
public:
    static constexpr const char* kClassName = "CPropVideoBitrateControlMode";
    static void DescribeProperties(CPSPropertyMapBuilder<CPropVideoBitrateControlMode>& map);

    CPropVideoBitrateControlMode();
    void FillList() override;

    PROP_ENUM_ENTRY eCBR{"CBR", 25670, "Constant bitrate", 25671, S_OK, 0};
    PROP_ENUM_ENTRY eABR{"ABR", 25672, "Average bitrate", 25673, S_OK, 1};
    PROP_ENUM_ENTRY eVBR{"VBR", 25674, "Variable bitrate", 25675, S_OK, 2};
    PROP_ENUM_ENTRY eQVBR{"QVBR", 25676, "Quality based VBR", 25677, S_OK, 3};
};
