#pragma once
// Quantization of the ZRV5 encoder: H.263 or MPEG matrices.

#include "Ravlo2/PropertySystem/CPSEnumeration.h"

class CPropQuantizationMode : public CPSEnumeration<CPropQuantizationMode, false> {
public:
    static constexpr const char* kClassName = "CPropQuantizationMode";
    static void DescribeProperties(CPSPropertyMapBuilder<CPropQuantizationMode>& map);

    CPropQuantizationMode();
    void FillList() override;

    PROP_ENUM_ENTRY QUANT_H263{"H.263 quantization", 26054, "", 26055, S_OK, 0};
    PROP_ENUM_ENTRY QUANT_MPEG{"MPEG quantization", 26056, "", 26057, S_OK, 1};
};
