#pragma once
// Settings of the MPEG-2 video encoder. Quality, GOP size and I/P distance
// stay bare until a profile sets them.

#include "Ravlo2/Settings/CPropDisplayAspectRatio.h"
#include "Ravlo2/Settings/CPropInterlaced.h"
#include "Ravlo2/Settings/CPropVideoBitrateControlMode.h"
#include "Ravlo2/Settings/CRavloBECmResizableVideoSettings.h"

class CRavloBECmVideoSettingMPEG2 : public CRavloBECmResizableVideoSettings<CRavloBECmVideoSettingMPEG2> {
public:
    static constexpr const char* kClassName = "CRavloBECmVideoSettingMPEG2";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmVideoSettingMPEG2>& map);

    CRavloBECmVideoSettingMPEG2();
    void FillList() override;

    CPropDisplayAspectRatio eDisplayAspectRatio;
    CPropVideoBitrateControlMode eBRCMode;
    CPSTemplProp<int> iQuality;
    CPropInterlaced interlaced;
    CPSTemplProp<int> iGOPSize;
    CPSTemplProp<int> iIPFrameDistance;
};
