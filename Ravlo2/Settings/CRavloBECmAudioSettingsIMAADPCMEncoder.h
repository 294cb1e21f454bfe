#pragma once
// IMA ADPCM, encoded by the G.726 codec filter (same guidEncoder), told apart by format tag.

#include "Ravlo2/Settings/AudioEncoderSettingsBase.h"

class CRavloBECmAudioSettingsIMAADPCMEncoder
    : public CAudioEncoderSettingsBase<CRavloBECmAudioSettingsIMAADPCMEncoder> {
public:
    static constexpr const char* kClassName = "CRavloBECmAudioSettingsIMAADPCMEncoder";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsIMAADPCMEncoder>& map);

    CRavloBECmAudioSettingsIMAADPCMEncoder();
    void FillList() override;

    // {6B2EBB90-ADAA-432D-90CE-DEEA62E05DAE}
    GUID guidEncoder = {0x6B2EBB90, 0xADAA, 0x432D, {0x90, 0xCE, 0xDE, 0xEA, 0x62, 0xE0, 0x5D, 0xAE}};
    CDSCRavloBECmLongVector vBitrate;
    CDSCRavloBECmLongVector vSampletrate;
    CDSCRavloBECmAudioSettingsStereomode eStereoMode;
};
