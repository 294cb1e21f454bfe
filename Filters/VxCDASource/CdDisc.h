#pragma once
// An audio CD opened with libcdio: a drive, or a cue sheet with the raw
// little-endian CD-DA image libcdio reads beside it. Its track table is
// checked once when it opens, so that a broken image is refused up front.

#include "Platform/Win32/HResult.h"
#include "Platform/Win32/WinTypes.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

typedef struct _CdIo CdIo_t;

inline constexpr LONG kCdSectorBytes = 2352;
inline constexpr LONG kCdSectorsPerSecond = 75;

struct CdTrack {
    LONG number;
    LONG firstSector;
    LONG sectorCount;
    bool audio;
};

class CdDisc {
public:
    // device: a drive's device node; otherwise a cue sheet whose image holds
    // imageSectors sectors.
    static HRESULT Open(const std::string& path, bool device, LONGLONG imageSectors, std::unique_ptr<CdDisc>* disc);
    ~CdDisc();
    CdDisc(const CdDisc&) = delete;
    CdDisc& operator=(const CdDisc&) = delete;

    const std::vector<CdTrack>& Tracks() const { return m_tracks; }
    LONG LastTrackNumber() const { return m_tracks.back().number; }
    // Null for a number the disc does not have.
    const CdTrack* FindTrack(LONG number) const;
    // Reads count whole audio sectors from lsn on; safe from any thread.
    HRESULT ReadSectors(LONG lsn, LONG count, BYTE* buffer);

private:
    explicit CdDisc(CdIo_t* cdio) : m_cdio(cdio) {}
    HRESULT ReadTrackTable(LONGLONG sectorsAvailable);

    CdIo_t* m_cdio;
    std::mutex m_readLock;
    std::vector<CdTrack> m_tracks;
};

// 100-ns units of a run of audio sectors, to the nearest unit.
LONGLONG CdSectorsToTime(LONGLONG sectors);
