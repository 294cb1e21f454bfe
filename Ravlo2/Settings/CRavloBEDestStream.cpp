#include "Ravlo2/Settings/CRavloBEDestStream.h"

void CRavloBEDestStream::DescribeProperties(CPSPropertyMapBuilder<CRavloBEDestStream>& map)
{
    map.Add("lStreamID", &CRavloBEDestStream::lStreamID);
    map.Add("ocStreamSettings", &CRavloBEDestStream::ocStreamSettings);
    map.Add("bMixIntoVideoStream", &CRavloBEDestStream::bMixIntoVideoStream);
}

CRavloBEDestStream::CRavloBEDestStream(CRavloBEDestStream& other) : CPSPersistable(other)
{
    CPSAutoLock guard(other.m_lock);
    lStreamID = other.lStreamID;
    ocStreamSettings.Assign(other.ocStreamSettings);
    bMixIntoVideoStream = other.bMixIntoVideoStream;
}

LONG CRavloBEDestStream::GetStreamID()
{
    CPSAutoLock guard(m_lock);
    return lStreamID;
}
