/*
 * Builds the PCM settings from two members, a sample-rate list and a stereo mode, which get keys
 * in the property map and positions in the item list.
 */
#include "Ravlo2/Settings/CRavloBECmAudioSettingsPCMEncoder.h"

void CRavloBECmAudioSettingsPCMEncoder::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsPCMEncoder>& map)
{
    DescribeInfo(map);
    map.Add("vSampletrate", &CRavloBECmAudioSettingsPCMEncoder::vSampletrate);
    map.Add("eStereoMode", &CRavloBECmAudioSettingsPCMEncoder::eStereoMode);
}

CRavloBECmAudioSettingsPCMEncoder::CRavloBECmAudioSettingsPCMEncoder()
    : CAudioEncoderSettingsBase("PCM Encoder", 26154, "PCM Encoder", 26155)
{
    InitAudioSampleRates(vSampletrate, AudioValueList::S9);
    // FillList is virtual, but a call from this constructor runs this class's version.
    FillList();
}

void CRavloBECmAudioSettingsPCMEncoder::FillList()
{
    AddItem(&vSampletrate);
    AddItem(&eStereoMode);
}
