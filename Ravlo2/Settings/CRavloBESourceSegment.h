#pragma once
// One time range of a source, with its chapter marks and texts. Times in 100 ns; -1 is "not set".

#include "Ravlo2/PropertySystem/CPSLock.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"

#include "Platform/Win32/WinTypes.h"

#include <string>
#include <vector>

class CRavloBESourceSegment : public CPSPersistable<CRavloBESourceSegment> {
public:
    static constexpr const char* kClassName = "CRavloBESourceSegment";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBESourceSegment>& map);

    CRavloBESourceSegment() = default;
    CRavloBESourceSegment(const CRavloBESourceSegment& other);
    CRavloBESourceSegment& operator=(const CRavloBESourceSegment&) = delete;

    void Assign(const CRavloBESourceSegment& other);

    // -1 unless both ends are set and the stop lies after the start.
    LONGLONG GetDuration();
    // Null past the end.
    LONGLONG* GetBookmark(ULONG index);

    CPSCriticalSection& GetLock() const { return m_lock; }

    std::string cMetaArtist;
    std::string cMetaTitle;
    std::string cMetaComment;
    std::vector<LONGLONG> vBookmark;
    LONGLONG rtStart = -1;
    LONGLONG rtStop = -1;
    ULONG dwType = 0;

private:
    mutable CPSCriticalSection m_lock;
};
