#include "Ravlo2/Settings/CRavloBECmAudioSettingsMpegLayer2Encoder.h"

void CRavloBECmAudioSettingsMpegLayer2Encoder::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsMpegLayer2Encoder>& map)
{
    DescribeInfo(map);
    map.Add("guidEncoder", &CRavloBECmAudioSettingsMpegLayer2Encoder::guidEncoder);
    map.Add("vBitrate", &CRavloBECmAudioSettingsMpegLayer2Encoder::vBitrate);
    map.Add("vSampletrate", &CRavloBECmAudioSettingsMpegLayer2Encoder::vSampletrate);
    map.Add("eStereoMode", &CRavloBECmAudioSettingsMpegLayer2Encoder::eStereoMode);
    map.Add("eBitrateMode", &CRavloBECmAudioSettingsMpegLayer2Encoder::eBitrateMode);
}

CRavloBECmAudioSettingsMpegLayer2Encoder::CRavloBECmAudioSettingsMpegLayer2Encoder()
    : CAudioEncoderSettingsBase("Layer II Mpeg audio encoder", 26160, "Layer II Mpeg audio encoder", 26161)
{
    InitAudioBitrates(vBitrate, AudioValueList::B18);
    InitAudioSampleRates(vSampletrate, AudioValueList::S9);
    FillList();
}

void CRavloBECmAudioSettingsMpegLayer2Encoder::FillList()
{
    AddItem(&eBitrateMode);
    AddItem(&vBitrate);
    AddItem(&vSampletrate);
    AddItem(&eStereoMode);
}
