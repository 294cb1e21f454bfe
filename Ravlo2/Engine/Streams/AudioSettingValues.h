#pragma once
// The values a stream chain and a writer take from per-codec audio settings:
// a list's value at its choice, or at its default when nothing is chosen,
// and the chosen (else default) stereo mode.

#include "Ravlo2/Settings/CDSCRavloBECmAudioSettingsStereomode.h"
#include "Ravlo2/Settings/CDSCRavloBECmLongVector.h"

inline LONG ChosenValue(CDSCRavloBECmLongVector& list)
{
    return list.GetValueAt(list.lUserChoice >= 0 ? list.lUserChoice : list.lDeafultValue);
}

// The stereo mode's value; false when the enumeration has no entry to give.
inline bool ChosenStereoMode(CDSCRavloBECmAudioSettingsStereomode& mode, LONG* value)
{
    HRESULT outcome = S_OK;
    *value = mode.GetSelectedValue(&outcome);
    return SUCCEEDED(outcome);
}

// 1 for mono, 2 for every other mode, fallback without an entry.
inline WORD ChannelsOfStereoMode(CDSCRavloBECmAudioSettingsStereomode& mode, WORD fallback)
{
    LONG value = 0;
    if (!ChosenStereoMode(mode, &value))
        return fallback;
    return value == AUDIOSTEREOMODE_MONO ? 1 : 2;
}
