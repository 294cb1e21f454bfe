#include "Ravlo2/Settings/CDSCRavloBECmAudioBitrateMode.h"

void CDSCRavloBECmAudioBitrateMode::DescribeProperties(CPSPropertyMapBuilder<CDSCRavloBECmAudioBitrateMode>& map)
{
    DescribeEnumeration(map, "dwDeafultMode");
    map.Add("eeCBR", &CDSCRavloBECmAudioBitrateMode::eeCBR);
    map.Add("eeABR", &CDSCRavloBECmAudioBitrateMode::eeABR);
    map.Add("eeVBR", &CDSCRavloBECmAudioBitrateMode::eeVBR);
    map.Add("eeQBR", &CDSCRavloBECmAudioBitrateMode::eeQBR);
}

CDSCRavloBECmAudioBitrateMode::CDSCRavloBECmAudioBitrateMode()
{
    SetEnumInfo("Bitrate control mode", "Bitrate control mode", 25912, 25913, true);
    FillList();
}

void CDSCRavloBECmAudioBitrateMode::FillList()
{
    AddItem(&eeCBR);
    AddItem(&eeABR);
    AddItem(&eeVBR);
    AddItem(&eeQBR);
    m_dwDefaultIndex = 0;
    dwUserChoice = 0;
}
