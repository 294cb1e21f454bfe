#pragma once
// Bit-rate control of an audio encoder; the OGG and AAC settings react to its changes.

#include "Ravlo2/Settings/SettingsEnumeration.h"

// Selected values of CDSCRavloBECmAudioBitrateMode.
enum : LONG {
    AUDIOBITRATEMODE_CBR = 0,
    AUDIOBITRATEMODE_ABR = 1,
    AUDIOBITRATEMODE_VBR = 2,
    AUDIOBITRATEMODE_QBR = 3,
};

class CDSCRavloBECmAudioBitrateMode : public CSettingsEnumeration<CDSCRavloBECmAudioBitrateMode> {
public:
    static constexpr const char* kClassName = "CDSCRavloBECmAudioBitrateMode";
    static void DescribeProperties(CPSPropertyMapBuilder<CDSCRavloBECmAudioBitrateMode>& map);

    CDSCRavloBECmAudioBitrateMode();
    void FillList() override;

    PROP_ENUM_ENTRY eeCBR{"CBR", 25914, "Constant bitrate (CBR)", 25915, S_OK, AUDIOBITRATEMODE_CBR};
    PROP_ENUM_ENTRY eeABR{"ABR", 25916, "Average bitrate (ABR)", 25917, S_OK, AUDIOBITRATEMODE_ABR};
    PROP_ENUM_ENTRY eeVBR{"VBR", 25918, "Variable bitrate (VBR)", 25919, S_OK, AUDIOBITRATEMODE_VBR};
    // Neither shown nor hidden (-1); the description id repeats the name id.
    PROP_ENUM_ENTRY eeQBR{"QBR", 25920, "Quality based bitrate control (QBR)", 25920, -1, AUDIOBITRATEMODE_QBR};
};
