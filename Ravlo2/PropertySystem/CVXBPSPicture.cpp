/*
 * Names the fields of a picture that are persisted and copies one picture into another.
 */
#include "Ravlo2/PropertySystem/CVXBPSPicture.h"

void CVXBPSPicture::DescribeProperties(CPSPropertyMapBuilder<CVXBPSPicture>& map)
{
    AddInfoKeys(map);
    AddFlagKeys(map);
    map.Add("m_lWidth", &CVXBPSPicture::m_lWidth);
    map.Add("m_lHeight", &CVXBPSPicture::m_lHeight);
    map.Add("m_sType", &CVXBPSPicture::m_sType);
    map.Add("m_bbPicture", &CVXBPSPicture::m_bbPicture);
}

CVXBPSPicture& CVXBPSPicture::operator=(const CVXBPSPicture& other)
{
    // Self-assignment returns before the lock is taken, so no bytes are copied onto themselves.
    if (this == &other)
        return *this;
    CPSAutoLock guard(m_copyLock);
    CopyInfo(other);
    m_lWidth = other.m_lWidth;
    m_lHeight = other.m_lHeight;
    m_sType = other.m_sType;
    m_bbPicture.CopyFrom(other.m_bbPicture);
    return *this;
}
