#pragma once
// One source of a job: a media file, a DVD title or chapter, or an audio-CD track, with its time ranges.

#include "Ravlo2/PropertySystem/CPSLock.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"
#include "Ravlo2/PropertySystem/CPSPropertiesVectorImpl.h"
#include "Ravlo2/Settings/CRavloBESourceSegment.h"
#include "Ravlo2/Settings/SourceTypeGuids.h"

#include "Platform/Win32/HResult.h"

#include <string>

class CRavloBEOneFileSource : public CPSPersistable<CRavloBEOneFileSource> {
public:
    static constexpr const char* kClassName = "CRavloBEOneFileSource";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBEOneFileSource>& map);

    CRavloBEOneFileSource() = default;
    // Deep copy; reading the other takes its locks, so it is not const.
    CRavloBEOneFileSource(CRavloBEOneFileSource& other);
    CRavloBEOneFileSource& operator=(const CRavloBEOneFileSource&) = delete;

    // E_POINTER for null, which leaves the name empty.
    HRESULT SetFileName(const char* name);
    void SetFileType(GUID type);
    // Appends a copy: E_POINTER for null, E_OUTOFMEMORY when the copy fails.
    HRESULT AddSegment(CRavloBESourceSegment* segment);

    const char* GetFileName();
    LONG GetTitle();
    LONG GetChapter();
    ULONG GetSegmentCount();
    // Null past the count and for an item of another class.
    CRavloBESourceSegment* GetSegment(ULONG index);

    // S_OK when guidFileType is that source type, else S_FALSE.
    HRESULT IsDVD();
    HRESULT IsAudioCD();
    HRESULT IsDVDVR();
    HRESULT IsPlainFile();

    // Sum of the segments; -1 without segments or when one of them has no duration.
    LONGLONG GetDuration();

    CPSCriticalSection& GetLock() { return m_lock; }

    std::string sFileName;
    GUID guidFileType = GUID_NULL;
    LONG lTitle = -1;
    LONG lChapter = -1;
    CPSPropertiesVectorImpl vInpSegments;

private:
    HRESULT IsType(const GUID& type);

    CPSCriticalSection m_lock;
};
