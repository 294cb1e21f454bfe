#include "Ravlo2/Settings/AudioEncoderSettingsBase.h"

#include <vector>

namespace {

struct ValueList {
    std::vector<LONG> values;
    LONG defaultIndex;
};

const ValueList& Lookup(AudioValueList which)
{
    static const ValueList kB18{{8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320}, 11};
    static const ValueList kB17{{8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256}, 11};
    static const ValueList kW14{{8, 16, 20, 32, 40, 48, 64, 80, 96, 128, 160, 192, 256, 320}, 9};
    static const ValueList kG1{{32}, 0};
    // The eight AMR-NB mode rates.
    static const ValueList kA8{{4750, 5150, 5900, 6700, 7400, 7950, 10200, 12200}, 7};
    // 88 and 177 appear twice.
    static const ValueList kI8{{32, 64, 44, 88, 88, 177, 177, 354}, 7};
    static const ValueList kS9{{8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}, 7};
    // Starts at 7350, so its default index 7 is 32000.
    static const ValueList kS13{
        {7350, 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 64000, 88200, 96000}, 7};
    static const ValueList kS4{{8000, 11025, 22050, 44100}, 3};
    switch (which) {
    case AudioValueList::B18: return kB18;
    case AudioValueList::B17: return kB17;
    case AudioValueList::W14: return kW14;
    case AudioValueList::G1: return kG1;
    case AudioValueList::A8: return kA8;
    case AudioValueList::I8: return kI8;
    case AudioValueList::S9: return kS9;
    case AudioValueList::S13: return kS13;
    case AudioValueList::S4: return kS4;
    }
    return kG1;
}

void Fill(CDSCRavloBECmLongVector& list, AudioValueList which)
{
    const ValueList& source = Lookup(which);
    list.vlValues = source.values;
    list.lUserChoice = source.defaultIndex;
    list.lDeafultValue = source.defaultIndex;
}

} // namespace

void InitAudioBitrates(CDSCRavloBECmLongVector& list, AudioValueList values)
{
    list.SetInfo("Bitrate", 25908, "Set bitrate for audio stream.", 25909);
    Fill(list, values);
}

void InitAudioSampleRates(CDSCRavloBECmLongVector& list, AudioValueList values)
{
    list.SetInfo("Samplerate", 25910, "Set sample rate for audio stream.", 25911);
    Fill(list, values);
}

void InitAudioQuality(CPSTemplProp<int>& quality, int minimum)
{
    quality.SetInfo("Quality (%%)",
                    "Sets output quality in dependency of source material. Choose 100 %% for best quality.", 25922,
                    25923, true, true);
    quality.Init(100, 100, minimum, 100, 1);
}

HRESULT ApplyAudioBitrateModeRule(CPSDOM* changed, CDSCRavloBECmAudioBitrateMode& mode,
                                  CDSCRavloBECmLongVector& bitrate, CPSTemplProp<int>& quality)
{
    if (changed == nullptr)
        return E_POINTER;
    CPSCommonPropertyInfo* info = changed->AsPropertyInfo();
    CPSCommonPropertyDependencies* dependencies = changed->AsDependencies();
    if (info == nullptr || dependencies == nullptr || dependencies->m_vDependents.empty())
        return S_FALSE;
    if (info->GetName() != "Bitrate control mode")
        return S_FALSE;
    switch (mode.GetSelectedValue(nullptr)) {
    case AUDIOBITRATEMODE_QBR:
        quality.m_bEnabled = true;
        bitrate.m_bEnabled = false;
        break;
    case AUDIOBITRATEMODE_VBR:
        quality.m_bEnabled = false;
        bitrate.m_bEnabled = false;
        break;
    default:
        bitrate.m_bEnabled = true;
        quality.m_bEnabled = false;
        break;
    }
    return S_OK;
}
