#include "Ravlo2/Settings/CRavloBESourceSegment.h"

#include <utility>

void CRavloBESourceSegment::DescribeProperties(CPSPropertyMapBuilder<CRavloBESourceSegment>& map)
{
    map.Add("cMetaArtist", &CRavloBESourceSegment::cMetaArtist);
    map.Add("cMetaTitle", &CRavloBESourceSegment::cMetaTitle);
    map.Add("cMetaComment", &CRavloBESourceSegment::cMetaComment);
    map.Add("vBookmark", &CRavloBESourceSegment::vBookmark);
    map.Add("rtStart", &CRavloBESourceSegment::rtStart);
    map.Add("rtStop", &CRavloBESourceSegment::rtStop);
    map.Add("dwType", &CRavloBESourceSegment::dwType);
}

CRavloBESourceSegment::CRavloBESourceSegment(const CRavloBESourceSegment& other) : CPSPersistable(other)
{
    CPSAutoLock guard(other.m_lock);
    cMetaArtist = other.cMetaArtist;
    cMetaTitle = other.cMetaTitle;
    cMetaComment = other.cMetaComment;
    vBookmark = other.vBookmark;
    rtStart = other.rtStart;
    rtStop = other.rtStop;
    dwType = other.dwType;
}

void CRavloBESourceSegment::Assign(const CRavloBESourceSegment& other)
{
    if (&other == this)
        return;
    // Copy first, so the two locks are never held together.
    CRavloBESourceSegment copy(other);
    CPSAutoLock guard(m_lock);
    cMetaArtist = std::move(copy.cMetaArtist);
    cMetaTitle = std::move(copy.cMetaTitle);
    cMetaComment = std::move(copy.cMetaComment);
    vBookmark = std::move(copy.vBookmark);
    rtStart = copy.rtStart;
    rtStop = copy.rtStop;
    dwType = copy.dwType;
}

LONGLONG CRavloBESourceSegment::GetDuration()
{
    CPSAutoLock guard(m_lock);
    if (rtStart < 0 || rtStop < 0 || rtStop <= rtStart)
        return -1;
    return rtStop - rtStart;
}

LONGLONG* CRavloBESourceSegment::GetBookmark(ULONG index)
{
    CPSAutoLock guard(m_lock);
    return index < vBookmark.size() ? &vBookmark[index] : nullptr;
}
