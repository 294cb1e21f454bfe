#include "Ravlo2/Settings/CRavloBECmAudioSettingsG726Encoder.h"

void CRavloBECmAudioSettingsG726Encoder::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettingsG726Encoder>& map)
{
    DescribeInfo(map);
    map.Add("guidEncoder", &CRavloBECmAudioSettingsG726Encoder::guidEncoder);
    map.Add("vBitrate", &CRavloBECmAudioSettingsG726Encoder::vBitrate);
}

CRavloBECmAudioSettingsG726Encoder::CRavloBECmAudioSettingsG726Encoder()
    : CAudioEncoderSettingsBase("G726 encoder", 25892, "G726 speech audio encoder", 25893)
{
    InitAudioBitrates(vBitrate, AudioValueList::G1);
    FillList();
}

void CRavloBECmAudioSettingsG726Encoder::FillList()
{
    AddItem(&vBitrate);
}
