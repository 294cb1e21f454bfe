#pragma once
// A conversion job: destination file, file-format settings, sources, destination streams and metadata.
// Adds store copies; gets return pointers into the entry, valid while it is unchanged.

#include "Ravlo2/PropertySystem/CPSLock.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"
#include "Ravlo2/PropertySystem/CPSPropertiesVectorImpl.h"
#include "Ravlo2/PropertySystem/CVXBPSObjectContainer.h"
#include "Ravlo2/Settings/CRavloBEDestStream.h"
#include "Ravlo2/Settings/CRavloBEOneFileSource.h"
#include "Ravlo2/Settings/CRavloMediaComment.h"

#include "Platform/Win32/HResult.h"

#include <string>

class CRavloBEJobEntry : public CPSPersistable<CRavloBEJobEntry> {
public:
    static constexpr const char* kClassName = "CRavloBEJobEntry";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBEJobEntry>& map);

    CRavloBEJobEntry() = default;
    // Deep copy with the metadata; reading the other takes its locks, so it is not const.
    CRavloBEJobEntry(CRavloBEJobEntry& other);
    CRavloBEJobEntry& operator=(const CRavloBEJobEntry&) = delete;
    void Assign(CRavloBEJobEntry& other);

    // E_POINTER for null, which leaves the name empty.
    HRESULT SetName(const char* name);
    // Null while the name is empty.
    const char* GetFileName();

    // Stores a deep copy (the container's result).
    HRESULT SetFormatSettings(CPSDOM* settings);
    CPSDOM* GetFormatSettings();

    // Each appends a copy: E_POINTER for null, E_OUTOFMEMORY when the copy fails.
    HRESULT AddSource(CRavloBEOneFileSource* source);
    HRESULT AddVideoStream(CRavloBEDestStream* stream);
    HRESULT AddAudioStream(CRavloBEDestStream* stream);
    HRESULT AddSubpictureStream(CRavloBEDestStream* stream);

    // Items are null past the count and for an item of another class.
    ULONG GetSourceCount();
    CRavloBEOneFileSource* GetSource(ULONG index);
    ULONG GetVideoStreamCount();
    CRavloBEDestStream* GetVideoStream(ULONG index);
    ULONG GetAudioStreamCount();
    CRavloBEDestStream* GetAudioStream(ULONG index);
    ULONG GetSubpictureStreamCount();
    CRavloBEDestStream* GetSubpictureStream(ULONG index);

    // Sum of the sources; -1 without sources or when one of them has no duration.
    LONGLONG GetTotalDuration();

    CRavloMediaComment* GetMediaComment() { return &m_MediaComment; }
    // Replaces the metadata by copies of the given list's items; E_POINTER for null.
    HRESULT SetMetadataEntries(CRavloMediaComment* comment);

    void Clear();

    CPSCriticalSection& GetLock() { return m_lock; }

    std::string m_sFileName;
    CVXBPSObjectContainer m_FormatSettings;
    // The sources (the key says segments).
    CPSPropertiesVectorImpl m_vSegments;
    CPSPropertiesVectorImpl m_vVideoStreams;
    CPSPropertiesVectorImpl m_vAudioStreams;
    CPSPropertiesVectorImpl m_vSubpictureStreams;

private:
    HRESULT AddStream(CPSPropertiesVectorImpl& streams, CRavloBEDestStream* stream);
    ULONG CountOf(CPSPropertiesVectorImpl& items);
    CRavloBEDestStream* StreamAt(CPSPropertiesVectorImpl& streams, ULONG index);
    void ClearUnlocked();
    void CopyFrom(CRavloBEJobEntry& other);

    CPSCriticalSection m_lock;
    // Travels beside the XML: never persisted.
    CRavloMediaComment m_MediaComment;
};
