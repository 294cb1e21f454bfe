/*
 * Declares an audio encoder settings class with just a sample rate and a stereo mode; it has no
 * bit rate and declares no change handler.
 */
#pragma once
// Plain PCM: no encoder filter, so no guidEncoder.

#include "Ravlo2/Settings/AudioEncoderSettingsBase.h"

class CRavloBECmAudioSettingsPCMEncoder
    : public CAudioEncoderSettingsBase<CRavloBECmAudioSettingsPCMEncoder> {
public:
    static constexpr const char* kClassName = "CRavloBECmAudioSettingsPCMEncoder";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsPCMEncoder>& map);

    CRavloBECmAudioSettingsPCMEncoder();
    void FillList() override;

    CDSCRavloBECmLongVector vSampletrate;
    CDSCRavloBECmAudioSettingsStereomode eStereoMode;
};
