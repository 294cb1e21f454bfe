#include "Ravlo2/Settings/CDSCRavloBECmAudioSettingsStereomode.h"

void CDSCRavloBECmAudioSettingsStereomode::DescribeProperties(
    CPSPropertyMapBuilder<CDSCRavloBECmAudioSettingsStereomode>& map)
{
    DescribeEnumeration(map, "dwDeafultMode");
    map.Add("eeSTEREO", &CDSCRavloBECmAudioSettingsStereomode::eeSTEREO);
    map.Add("eeJSTEREO", &CDSCRavloBECmAudioSettingsStereomode::eeJSTEREO);
    map.Add("eeDUALCHANNEL", &CDSCRavloBECmAudioSettingsStereomode::eeDUALCHANNEL);
    map.Add("eeMONO", &CDSCRavloBECmAudioSettingsStereomode::eeMONO);
}

CDSCRavloBECmAudioSettingsStereomode::CDSCRavloBECmAudioSettingsStereomode()
{
    SetEnumInfo("Stereo mode", "MP3(Layer III)stereo mode", 25894, 25895, true);
    FillList();
}

void CDSCRavloBECmAudioSettingsStereomode::FillList()
{
    AddItem(&eeSTEREO);
    AddItem(&eeJSTEREO);
    AddItem(&eeDUALCHANNEL);
    AddItem(&eeMONO);
    m_dwDefaultIndex = 1;
    dwUserChoice = 1;
}
