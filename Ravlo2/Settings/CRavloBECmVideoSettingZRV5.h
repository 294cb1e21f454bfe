#pragma once
// Settings of the system's own MPEG-4 part 2 video encoder.

#include "Ravlo2/Settings/CPropContentType.h"
#include "Ravlo2/Settings/CPropEncoderProfile.h"
#include "Ravlo2/Settings/CPropInterlaced.h"
#include "Ravlo2/Settings/CPropPsychovisualLevel.h"
#include "Ravlo2/Settings/CPropQuantizationMode.h"
#include "Ravlo2/Settings/CPropVideoQuality.h"
#include "Ravlo2/Settings/CPropZRV5EncoderFOURCCs.h"
#include "Ravlo2/Settings/CRavloBECmResizeMethod.h"
#include "Ravlo2/Settings/CRavloBECmVideoCodecSettings.h"

#include "Ravlo2/PropertySystem/CPSTemplProp.h"
#include "Ravlo2/PropertySystem/PROP_BOOL.h"

class CRavloBECmVideoSettingZRV5 : public CRavloBECmVideoCodecSettings<CRavloBECmVideoSettingZRV5> {
public:
    static constexpr const char* kClassName = "CRavloBECmVideoSettingZRV5";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmVideoSettingZRV5>& map);

    CRavloBECmVideoSettingZRV5();
    void FillList() override;
    // B-frames, quantizer, resize method and encoder profile rules, by the
    // changed member's display name.
    HRESULT OnChange(CPSDOM* changed, LONG reserved) override;

    CPropEncoderProfile profile;
    CPropVideoQuality quality;
    CPropPsychovisualLevel psychovisualLevel;
    CPropContentType contentType;
    CPropInterlaced interlaced;
    CPropQuantizationMode quantizationMode;
    PROP_BOOL bQuarterpel;
    PROP_BOOL bBFrames;
    CPSTemplProp<int> iNumBFrames;
    CPSTemplProp<int> iKFInterval;
    CPSTemplProp<int> iBitrate;
    PROP_BOOL bUseQuant;
    // A quality figure from 1 to 100 that the stream chain turns into a quantizer.
    CPSTemplProp<ULONG> dwQuant;
    CPSTemplProp<double> dRCDeviation;
    PROP_BOOL bKeepAspectRatio;
    CRavloBECmResizeMethod eResize_method;
    CPSTemplProp<int> iResize_width;
    CPSTemplProp<int> iResize_height;
    CPropZRV5EncoderFOURCCs fourcc;
};
