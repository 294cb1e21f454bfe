#include "Ravlo2/Settings/CRavloBECmAudioSettingsAMREncoder.h"

void CRavloBECmAudioSettingsAMREncoder::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsAMREncoder>& map)
{
    DescribeInfo(map);
    map.Add("guidEncoder", &CRavloBECmAudioSettingsAMREncoder::guidEncoder);
    map.Add("vBitrate", &CRavloBECmAudioSettingsAMREncoder::vBitrate);
}

CRavloBECmAudioSettingsAMREncoder::CRavloBECmAudioSettingsAMREncoder()
    : CAudioEncoderSettingsBase("AMR encoder", 25884, "AMR speech audio encoder", 25885)
{
    InitAudioBitrates(vBitrate, AudioValueList::A8);
    FillList();
}

void CRavloBECmAudioSettingsAMREncoder::FillList()
{
    AddItem(&vBitrate);
}
