/*
 * Declares the settings of one audio encoder as value members, reached by key through
 * DescribeProperties and by position through FillList. It adds a change handler, which the PCM and
 * WMA settings do not declare.
 */
#pragma once
// Ogg Vorbis; the bit-rate mode decides whether bit rate or quality applies.

#include "Ravlo2/Settings/AudioEncoderSettingsBase.h"

class CRavloBECmAudioSettingsOGGEncoder
    : public CAudioEncoderSettingsBase<CRavloBECmAudioSettingsOGGEncoder>,
      public CPSCommonPropertyDependenciesOnChange {
public:
    static constexpr const char* kClassName = "CRavloBECmAudioSettingsOGGEncoder";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsOGGEncoder>& map);

    CRavloBECmAudioSettingsOGGEncoder();
    void FillList() override;
    // Implements the second base, so a controlling member can hold this object as its sink.
    HRESULT OnChange(CPSDOM* changed, LONG reserved) override;

    // {7CF9EFA6-4E47-42A5-B0A4-F895E78AED73}
    GUID guidEncoder = {0x7CF9EFA6, 0x4E47, 0x42A5, {0xB0, 0xA4, 0xF8, 0x95, 0xE7, 0x8A, 0xED, 0x73}};
    CDSCRavloBECmAudioSettingsStereomode eStereoMode;
    CDSCRavloBECmAudioBitrateMode eBitrateMode;
    CDSCRavloBECmLongVector vBitrate;
    CDSCRavloBECmLongVector vSampletrate;
    CPSTemplProp<int> nQuality;
};
