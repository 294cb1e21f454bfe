/*
 * Declares the common resizable settings plus a display aspect ratio, which sits outside the
 * resize group, so the "Resize" switch does not enable or disable it.
 */
#pragma once
// Settings of the MPEG-1 video encoder.

#include "Ravlo2/Settings/CPropDisplayAspectRatio.h"
#include "Ravlo2/Settings/CRavloBECmResizableVideoSettings.h"

class CRavloBECmVideoSettingMPEG1 : public CRavloBECmResizableVideoSettings<CRavloBECmVideoSettingMPEG1> {
public:
    static constexpr const char* kClassName = "CRavloBECmVideoSettingMPEG1";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmVideoSettingMPEG1>& map);

    CRavloBECmVideoSettingMPEG1();
    void FillList() override;

    CPropDisplayAspectRatio eDisplayAspectRatio;
};
