#pragma once
// One destination stream of a job: which source stream feeds it and a copy of its video or audio settings.

#include "Ravlo2/PropertySystem/CPSLock.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"
#include "Ravlo2/PropertySystem/CVXBPSObjectContainer.h"

#include "Platform/Win32/WinTypes.h"

class CRavloBEDestStream : public CPSPersistable<CRavloBEDestStream> {
public:
    static constexpr const char* kClassName = "CRavloBEDestStream";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBEDestStream>& map);

    CRavloBEDestStream() = default;
    // Deep copy; reading the other takes its locks, so it is not const.
    CRavloBEDestStream(CRavloBEDestStream& other);
    CRavloBEDestStream& operator=(const CRavloBEDestStream&) = delete;

    LONG GetStreamID();

    // Readers of ocStreamSettings take this lock, then the container's.
    CPSCriticalSection& GetLock() { return m_lock; }

    LONG lStreamID = -1;
    CVXBPSObjectContainer ocStreamSettings;
    // Subpicture streams: burn into the video instead of keeping a stream.
    bool bMixIntoVideoStream = false;

private:
    CPSCriticalSection m_lock;
};
