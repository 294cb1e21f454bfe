#pragma once
// AAC; the bit-rate mode decides whether bit rate or quality applies.

#include "Ravlo2/Settings/AudioEncoderSettingsBase.h"

class CRavloBECmAudioSettingsAACEncoder
    : public CAudioEncoderSettingsBase<CRavloBECmAudioSettingsAACEncoder>,
      public CPSCommonPropertyDependenciesOnChange {
public:
    static constexpr const char* kClassName = "CRavloBECmAudioSettingsAACEncoder";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsAACEncoder>& map);

    CRavloBECmAudioSettingsAACEncoder();
    void FillList() override;
    HRESULT OnChange(CPSDOM* changed, LONG reserved) override;

    // {7F78FC39-912A-4875-AA01-AF00A3C47317}
    GUID guidEncoder = {0x7F78FC39, 0x912A, 0x4875, {0xAA, 0x01, 0xAF, 0x00, 0xA3, 0xC4, 0x73, 0x17}};
    CDSCRavloBECmAudioBitrateMode eBitrateMode;
    CDSCRavloBECmLongVector vBitrate;
    CDSCRavloBECmLongVector vSampletrate;
    CPSTemplProp<int> nQuality;
    CDSCRavloBECmAudioSettingsStereomode eStereoMode;
};
