#include "Ravlo2/Settings/CRavloBECmAudioSettingsIMAADPCMEncoder.h"

void CRavloBECmAudioSettingsIMAADPCMEncoder::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsIMAADPCMEncoder>& map)
{
    DescribeInfo(map);
    map.Add("guidEncoder", &CRavloBECmAudioSettingsIMAADPCMEncoder::guidEncoder);
    map.Add("vBitrate", &CRavloBECmAudioSettingsIMAADPCMEncoder::vBitrate);
    map.Add("vSampletrate", &CRavloBECmAudioSettingsIMAADPCMEncoder::vSampletrate);
    map.Add("eStereoMode", &CRavloBECmAudioSettingsIMAADPCMEncoder::eStereoMode);
}

CRavloBECmAudioSettingsIMAADPCMEncoder::CRavloBECmAudioSettingsIMAADPCMEncoder()
    : CAudioEncoderSettingsBase("IMA ADPCM encoder", 26088, "ZRV5 IMA ADPCM encoder", 26089)
{
    InitAudioBitrates(vBitrate, AudioValueList::I8);
    InitAudioSampleRates(vSampletrate, AudioValueList::S4);
    FillList();
}

void CRavloBECmAudioSettingsIMAADPCMEncoder::FillList()
{
    AddItem(&vBitrate);
    AddItem(&vSampletrate);
    AddItem(&eStereoMode);
}
