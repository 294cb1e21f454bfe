#pragma once
// Channel mode of an audio encoder. Nobody listens to it: it has no change part.

#include "Ravlo2/Settings/SettingsEnumeration.h"

// Selected values of CDSCRavloBECmAudioSettingsStereomode; only mono means one channel.
enum : LONG {
    AUDIOSTEREOMODE_STEREO = 0,
    AUDIOSTEREOMODE_JOINT_STEREO = 1,
    AUDIOSTEREOMODE_DUAL_CHANNEL = 2,
    AUDIOSTEREOMODE_MONO = 3,
};

class CDSCRavloBECmAudioSettingsStereomode
    : public CSettingsEnumeration<CDSCRavloBECmAudioSettingsStereomode, false> {
public:
    static constexpr const char* kClassName = "CDSCRavloBECmAudioSettingsStereomode";
    static void DescribeProperties(CPSPropertyMapBuilder<CDSCRavloBECmAudioSettingsStereomode>& map);

    CDSCRavloBECmAudioSettingsStereomode();
    void FillList() override;

    PROP_ENUM_ENTRY eeSTEREO{"Stereo", 25898, "Stereo", 25899, S_OK, AUDIOSTEREOMODE_STEREO};
    PROP_ENUM_ENTRY eeJSTEREO{"Joint Stereo", 25900, "Joint Stereo", 25901, S_OK, AUDIOSTEREOMODE_JOINT_STEREO};
    PROP_ENUM_ENTRY eeDUALCHANNEL{"Dual Channel", 25896, "Dual Channel", 25897, S_OK, AUDIOSTEREOMODE_DUAL_CHANNEL};
    PROP_ENUM_ENTRY eeMONO{"Mono", 25902, "Mono", 25903, S_OK, AUDIOSTEREOMODE_MONO};
};
