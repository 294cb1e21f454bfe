#include "Ravlo2/Settings/CRavloBECmVideoSettings.h"

void CRavloBECmVideoSettings::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmVideoSettings>& map)
{
    AddInfoKeys(map);
    AddFlagKeys(map);
    AddCodecListKeys(map);
}

CRavloBECmVideoSettings::CRavloBECmVideoSettings()
{
    SetInfo("Video Codec", "Sets the active video codec.", 25758, 25759, true, true);
}

void CRavloBECmVideoSettings::Assign(CRavloBECmVideoSettings& other)
{
    if (&other == this)
        return;
    CPSAutoLock guard(Lock());
    AssignCodecList(other);
}
