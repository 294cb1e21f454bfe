#pragma once
// MPEG-1 Layer II audio.

#include "Ravlo2/Settings/AudioEncoderSettingsBase.h"

class CRavloBECmAudioSettingsMpegLayer2Encoder
    : public CAudioEncoderSettingsBase<CRavloBECmAudioSettingsMpegLayer2Encoder> {
public:
    static constexpr const char* kClassName = "CRavloBECmAudioSettingsMpegLayer2Encoder";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsMpegLayer2Encoder>& map);

    CRavloBECmAudioSettingsMpegLayer2Encoder();
    void FillList() override;

    // {4FD8379E-9817-4DBF-A498-E0BBF11C323A}
    GUID guidEncoder = {0x4FD8379E, 0x9817, 0x4DBF, {0xA4, 0x98, 0xE0, 0xBB, 0xF1, 0x1C, 0x32, 0x3A}};
    CDSCRavloBECmLongVector vBitrate;
    CDSCRavloBECmLongVector vSampletrate;
    CDSCRavloBECmAudioSettingsStereomode eStereoMode;
    CDSCRavloBECmAudioBitrateMode eBitrateMode;
};
