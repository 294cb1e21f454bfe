/*
 * Declares a codec class that adds no data members of its own; its bit rate, resize group and
 * change handler come from the base.
 */
#pragma once
// Settings of the Flash video compressor.

#include "Ravlo2/Settings/CRavloBECmResizableVideoSettings.h"

class CRavloBECmVideoSettingFLV : public CRavloBECmResizableVideoSettings<CRavloBECmVideoSettingFLV> {
public:
    static constexpr const char* kClassName = "CRavloBECmVideoSettingFLV";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmVideoSettingFLV>& map);

    CRavloBECmVideoSettingFLV();
    void FillList() override;
};
