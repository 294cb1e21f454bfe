#pragma once
// MP3 through the Lame encoder filter.

#include "Ravlo2/Settings/AudioEncoderSettingsBase.h"

class CRavloBECmAudioSettingsLameEncoder
    : public CAudioEncoderSettingsBase<CRavloBECmAudioSettingsLameEncoder> {
public:
    static constexpr const char* kClassName = "CRavloBECmAudioSettingsLameEncoder";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsLameEncoder>& map);

    CRavloBECmAudioSettingsLameEncoder();
    void FillList() override;

    // {A30709DC-574C-468C-87DA-9118597D4B65}
    GUID guidEncoder = {0xA30709DC, 0x574C, 0x468C, {0x87, 0xDA, 0x91, 0x18, 0x59, 0x7D, 0x4B, 0x65}};
    CDSCRavloBECmLongVector vBitrate;
    CDSCRavloBECmLongVector vSampletrate;
    CDSCRavloBECmAudioSettingsStereomode eStereoMode;
    CDSCRavloBECmAudioBitrateMode eBitrateMode;
};
