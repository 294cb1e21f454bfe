#include "Ravlo2/Settings/CRavloBECmAudioSettingsOGGEncoder.h"

void CRavloBECmAudioSettingsOGGEncoder::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsOGGEncoder>& map)
{
    DescribeInfo(map);
    map.Add("guidEncoder", &CRavloBECmAudioSettingsOGGEncoder::guidEncoder);
    map.Add("eStereoMode", &CRavloBECmAudioSettingsOGGEncoder::eStereoMode);
    map.Add("eBitrateMode", &CRavloBECmAudioSettingsOGGEncoder::eBitrateMode);
    map.Add("vBitrate", &CRavloBECmAudioSettingsOGGEncoder::vBitrate);
    map.Add("vSampletrate", &CRavloBECmAudioSettingsOGGEncoder::vSampletrate);
    map.Add("nQuality", &CRavloBECmAudioSettingsOGGEncoder::nQuality);
}

CRavloBECmAudioSettingsOGGEncoder::CRavloBECmAudioSettingsOGGEncoder()
    : CAudioEncoderSettingsBase("OGG encoder", 25882, "OGG audio encoder", 25883)
{
    InitAudioBitrates(vBitrate, AudioValueList::B17);
    InitAudioSampleRates(vSampletrate, AudioValueList::S9);
    InitAudioQuality(nQuality, 10);
    FillList();
    AddDependent(&eBitrateMode, &vBitrate);
    AddDependent(&eBitrateMode, &nQuality);
    eBitrateMode.m_pSink = this;
}

void CRavloBECmAudioSettingsOGGEncoder::FillList()
{
    AddItem(&eBitrateMode);
    AddItem(&vBitrate);
    AddItem(&nQuality);
    AddItem(&vSampletrate);
    AddItem(&eStereoMode);
}

HRESULT CRavloBECmAudioSettingsOGGEncoder::OnChange(CPSDOM* changed, LONG)
{
    return ApplyAudioBitrateModeRule(changed, eBitrateMode, vBitrate, nQuality);
}
