#pragma once
// AMR-NB speech audio; bit rates in bit/s.

#include "Ravlo2/Settings/AudioEncoderSettingsBase.h"

class CRavloBECmAudioSettingsAMREncoder
    : public CAudioEncoderSettingsBase<CRavloBECmAudioSettingsAMREncoder> {
public:
    static constexpr const char* kClassName = "CRavloBECmAudioSettingsAMREncoder";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsAMREncoder>& map);

    CRavloBECmAudioSettingsAMREncoder();
    void FillList() override;

    // {BCEB276C-1F69-4DBF-BCBF-1940A35E8629}
    GUID guidEncoder = {0xBCEB276C, 0x1F69, 0x4DBF, {0xBC, 0xBF, 0x19, 0x40, 0xA3, 0x5E, 0x86, 0x29}};
    CDSCRavloBECmLongVector vBitrate;
};
