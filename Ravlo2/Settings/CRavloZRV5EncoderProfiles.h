#pragma once
// The user's ZRV5 parameter record, one record per encoder profile and the
// user's choice, as the video-encoder enumerator hands them out.

#include "Ravlo2/Settings/CRavloZRV5EncoderProperty.h"

class CRavloZRV5EncoderProfiles : public CPSPersistable<CRavloZRV5EncoderProfiles> {
public:
    static constexpr const char* kClassName = "CRavloZRV5EncoderProfiles";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloZRV5EncoderProfiles>& map);

    CRavloZRV5EncoderProperty m_profUser;
    CRavloZRV5EncoderProperty m_profUnrestricted;
    CRavloZRV5EncoderProperty m_profHandheld;
    CRavloZRV5EncoderProperty m_profPortable;
    CRavloZRV5EncoderProperty m_profHomeTheatre;
    CRavloZRV5EncoderProperty m_profHighDefinition;
    CRavloZRV5EncoderProperty m_UsersChoice;
};
