#pragma once
// The bytes of a RIFF WAVE file holding the selected tracks of a disc one
// after the other: a 44-byte header, then the tracks' CD-DA sectors, which
// are already 16-bit little-endian stereo PCM at 44,100 Hz.

#include "Filters/VxCDASource/CdDisc.h"

#include <array>
#include <memory>
#include <vector>

class CdWaveStream {
public:
    static constexpr LONG kHeaderBytes = 44;

    // An empty list leaves the stream empty (length 0).
    void Select(std::shared_ptr<CdDisc> disc, std::vector<CdTrack> tracks);
    bool IsEmpty() const { return m_tracks.empty(); }
    LONGLONG Length() const { return m_tracks.empty() ? 0 : kHeaderBytes + m_dataBytes; }
    // Reads up to length bytes at position: S_OK when all were read, S_FALSE
    // when the stream ended first; *got holds the count either way.
    HRESULT Read(LONGLONG position, LONG length, BYTE* buffer, LONG* got) const;

private:
    HRESULT ReadData(LONGLONG offset, LONG length, BYTE* buffer) const;

    std::shared_ptr<CdDisc> m_disc;
    std::vector<CdTrack> m_tracks;
    LONGLONG m_dataBytes = 0;
    std::array<BYTE, kHeaderBytes> m_header = {};
};
