/*
 * Fills the WMA settings: the constructor loads the bit-rate and sample-rate lists and then
 * registers the members as list items, while DescribeProperties gives them their keys.
 */
#include "Ravlo2/Settings/CRavloBECmAudioSettingsWMAEncoder.h"

void CRavloBECmAudioSettingsWMAEncoder::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsWMAEncoder>& map)
{
    DescribeInfo(map);
    map.Add("guidEncoder", &CRavloBECmAudioSettingsWMAEncoder::guidEncoder);
    // Has a key but no place in FillList, as does guidEncoder, so FillList adds neither as a list
    // item.
    map.Add("bUseExternalEncoder", &CRavloBECmAudioSettingsWMAEncoder::bUseExternalEncoder);
    map.Add("eStereoMode", &CRavloBECmAudioSettingsWMAEncoder::eStereoMode);
    map.Add("vBitrate", &CRavloBECmAudioSettingsWMAEncoder::vBitrate);
    map.Add("vSampletrate", &CRavloBECmAudioSettingsWMAEncoder::vSampletrate);
}

CRavloBECmAudioSettingsWMAEncoder::CRavloBECmAudioSettingsWMAEncoder()
    : CAudioEncoderSettingsBase("Windows Media Audio encoder", 25890, "Windows Media Audio encoder", 25891)
{
    InitAudioBitrates(vBitrate, AudioValueList::W14);
    InitAudioSampleRates(vSampletrate, AudioValueList::S9);
    FillList();
}

void CRavloBECmAudioSettingsWMAEncoder::FillList()
{
    // Positions follow the order of these calls: bit rate 0, sample rate 1, stereo mode 2.
    AddItem(&vBitrate);
    AddItem(&vSampletrate);
    AddItem(&eStereoMode);
}
