/*
 * Declares settings whose encoder is named by a media subtype: the first GUID field holds the wave
 * format tag, 0x0161, and the remaining fields are the fixed tail shared by such subtypes.
 */
#pragma once
// Windows Media Audio, encoded by the writer: guidEncoder is the WMA v2 subtype.

#include "Ravlo2/Settings/AudioEncoderSettingsBase.h"

class CRavloBECmAudioSettingsWMAEncoder
    : public CAudioEncoderSettingsBase<CRavloBECmAudioSettingsWMAEncoder> {
public:
    static constexpr const char* kClassName = "CRavloBECmAudioSettingsWMAEncoder";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsWMAEncoder>& map);

    CRavloBECmAudioSettingsWMAEncoder();
    void FillList() override;

    // {00000161-0000-0010-8000-00AA00389B71}
    GUID guidEncoder = {0x00000161, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    // Starts false; it has its own key in DescribeProperties.
    bool bUseExternalEncoder = false;
    CDSCRavloBECmAudioSettingsStereomode eStereoMode;
    CDSCRavloBECmLongVector vBitrate;
    CDSCRavloBECmLongVector vSampletrate;
};
