#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"

void CRavloBECmAudioSettingsLameEncoder::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsLameEncoder>& map)
{
    DescribeInfo(map);
    map.Add("guidEncoder", &CRavloBECmAudioSettingsLameEncoder::guidEncoder);
    map.Add("vBitrate", &CRavloBECmAudioSettingsLameEncoder::vBitrate);
    map.Add("vSampletrate", &CRavloBECmAudioSettingsLameEncoder::vSampletrate);
    map.Add("eStereoMode", &CRavloBECmAudioSettingsLameEncoder::eStereoMode);
    map.Add("eBitrateMode", &CRavloBECmAudioSettingsLameEncoder::eBitrateMode);
}

CRavloBECmAudioSettingsLameEncoder::CRavloBECmAudioSettingsLameEncoder()
    : CAudioEncoderSettingsBase("Lame Mp3 encoder", 25886, "Lame MP3(Layer III) audio encoder", 25887)
{
    InitAudioBitrates(vBitrate, AudioValueList::B18);
    InitAudioSampleRates(vSampletrate, AudioValueList::S9);
    FillList();
}

void CRavloBECmAudioSettingsLameEncoder::FillList()
{
    AddItem(&eBitrateMode);
    AddItem(&vBitrate);
    AddItem(&vSampletrate);
    AddItem(&eStereoMode);
}
