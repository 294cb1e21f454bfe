#pragma once
// G.726 speech audio.

#include "Ravlo2/Settings/AudioEncoderSettingsBase.h"

class CRavloBECmAudioSettingsG726Encoder
    : public CAudioEncoderSettingsBase<CRavloBECmAudioSettingsG726Encoder> {
public:
    static constexpr const char* kClassName = "CRavloBECmAudioSettingsG726Encoder";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsG726Encoder>& map);

    CRavloBECmAudioSettingsG726Encoder();
    void FillList() override;

    // {6B2EBB90-ADAA-432D-90CE-DEEA62E05DAE}
    GUID guidEncoder = {0x6B2EBB90, 0xADAA, 0x432D, {0x90, 0xCE, 0xDE, 0xEA, 0x62, 0xE0, 0x5D, 0xAE}};
    CDSCRavloBECmLongVector vBitrate;
};
