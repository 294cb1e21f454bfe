/*
 * Declares a settings class that supplies only a class name, the key mapping and the list order,
 * leaving the data and rules to its bases.
 */
#pragma once
// Settings of the MJPEG video compressor.

#include "Ravlo2/Settings/CRavloBECmResizableVideoSettings.h"

class CRavloBECmVideoSettingMJPEG : public CRavloBECmResizableVideoSettings<CRavloBECmVideoSettingMJPEG> {
public:
    static constexpr const char* kClassName = "CRavloBECmVideoSettingMJPEG";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmVideoSettingMJPEG>& map);

    CRavloBECmVideoSettingMJPEG();
    void FillList() override;
};
