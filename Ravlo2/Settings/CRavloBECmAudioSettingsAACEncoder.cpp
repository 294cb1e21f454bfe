#include "Ravlo2/Settings/CRavloBECmAudioSettingsAACEncoder.h"

void CRavloBECmAudioSettingsAACEncoder::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsAACEncoder>& map)
{
    DescribeInfo(map);
    map.Add("guidEncoder", &CRavloBECmAudioSettingsAACEncoder::guidEncoder);
    map.Add("eBitrateMode", &CRavloBECmAudioSettingsAACEncoder::eBitrateMode);
    map.Add("vBitrate", &CRavloBECmAudioSettingsAACEncoder::vBitrate);
    map.Add("vSampletrate", &CRavloBECmAudioSettingsAACEncoder::vSampletrate);
    map.Add("nQuality", &CRavloBECmAudioSettingsAACEncoder::nQuality);
    map.Add("eStereoMode", &CRavloBECmAudioSettingsAACEncoder::eStereoMode);
}

CRavloBECmAudioSettingsAACEncoder::CRavloBECmAudioSettingsAACEncoder()
    : CAudioEncoderSettingsBase("AAC encoder", 25888, "AAC audio encoder", 25889)
{
    InitAudioBitrates(vBitrate, AudioValueList::B18);
    InitAudioSampleRates(vSampletrate, AudioValueList::S13);
    InitAudioQuality(nQuality, 1);
    FillList();
    AddDependent(&eBitrateMode, &vBitrate);
    AddDependent(&eBitrateMode, &nQuality);
    eBitrateMode.m_pSink = this;
}

void CRavloBECmAudioSettingsAACEncoder::FillList()
{
    AddItem(&eBitrateMode);
    AddItem(&vBitrate);
    AddItem(&nQuality);
    AddItem(&vSampletrate);
    AddItem(&eStereoMode);
}

HRESULT CRavloBECmAudioSettingsAACEncoder::OnChange(CPSDOM* changed, LONG)
{
    return ApplyAudioBitrateModeRule(changed, eBitrateMode, vBitrate, nQuality);
}
