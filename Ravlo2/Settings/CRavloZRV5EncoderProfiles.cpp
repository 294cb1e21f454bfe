#include "Ravlo2/Settings/CRavloZRV5EncoderProfiles.h"

void CRavloZRV5EncoderProfiles::DescribeProperties(CPSPropertyMapBuilder<CRavloZRV5EncoderProfiles>& map)
{
    map.Add("m_profUser", &CRavloZRV5EncoderProfiles::m_profUser);
    map.Add("m_profUnrestricted", &CRavloZRV5EncoderProfiles::m_profUnrestricted);
    map.Add("m_profHandheld", &CRavloZRV5EncoderProfiles::m_profHandheld);
    map.Add("m_profPortable", &CRavloZRV5EncoderProfiles::m_profPortable);
    map.Add("m_profHomeTheatre", &CRavloZRV5EncoderProfiles::m_profHomeTheatre);
    map.Add("m_profHighDefinition", &CRavloZRV5EncoderProfiles::m_profHighDefinition);
    map.Add("m_UsersChoice", &CRavloZRV5EncoderProfiles::m_UsersChoice);
}
