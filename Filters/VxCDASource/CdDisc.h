#pragma once
// An audio CD's track table and audio sectors, from a drive or an image.
// The table is checked when the disc opens, so that a broken image is
// refused up front.

#include "Platform/Win32/HResult.h"
#include "Platform/Win32/WinTypes.h"

#include <memory>
#include <vector>

struct CdDiscLocation;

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
    virtual ~CdDisc() = default;
    CdDisc(const CdDisc&) = delete;
    CdDisc& operator=(const CdDisc&) = delete;

    const std::vector<CdTrack>& Tracks() const { return m_tracks; }
    LONG LastTrackNumber() const { return m_tracks.back().number; }
    // Null for a number the disc does not have.
    const CdTrack* FindTrack(LONG number) const;
    // Reads count whole audio sectors from lsn on (16-bit little-endian
    // stereo); safe from any thread.
    virtual HRESULT ReadSectors(LONG lsn, LONG count, BYTE* buffer) = 0;

protected:
    CdDisc() = default;
    // VFW_E_UNSUPPORTED_STREAM when no track holds audio.
    HRESULT CheckAudio() const;

    std::vector<CdTrack> m_tracks;
};

HRESULT OpenCdDisc(const CdDiscLocation& location, std::unique_ptr<CdDisc>* disc);

// 100-ns units of a run of audio sectors, to the nearest unit.
LONGLONG CdSectorsToTime(LONGLONG sectors);
