/*
 * Presents the chosen tracks as one continuous WAVE file without storing the audio. Select
 * computes the data size and builds the header once; Read then serves any byte range, copying the
 * header part from memory and leaving the rest to ReadData, which fetches sectors from the disc.
 * Nothing here locks, so Select must not run alongside Read.
 */
#include "Filters/VxCDASource/CdWaveStream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kSampleRate = 44100;
constexpr WORD kChannels = 2;
constexpr WORD kBitsPerSample = 16;
constexpr WORD kBlockAlign = kChannels * kBitsPerSample / 8;

BYTE* PutTag(BYTE* at, const char* tag)
{
    std::memcpy(at, tag, 4);
    return at + 4;
}

BYTE* PutLittle(BYTE* at, DWORD value, int bytes)
{
    // Low byte first, whatever the machine's byte order: 44100 (0xAC44) in four bytes is 44 AC 00
    // 00.
    for (int i = 0; i < bytes; ++i)
        *at++ = static_cast<BYTE>(value >> (8 * i));
    return at;
}

} // namespace

void CdWaveStream::Select(std::shared_ptr<CdDisc> disc, std::vector<CdTrack> tracks)
{
    m_disc = std::move(disc);
    m_tracks = std::move(tracks);
    m_dataBytes = 0;
    for (const CdTrack& track : m_tracks)
        m_dataBytes += static_cast<LONGLONG>(track.sectorCount) * kCdSectorBytes;
    // A CD holds well under 4 GB, so the RIFF sizes always fit.
    const DWORD data = static_cast<DWORD>(m_dataBytes);
    BYTE* at = m_header.data();
    at = PutTag(at, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: 10 sectors hold 23520 bytes,
    // so 23556 is written.
    at = PutLittle(at, data + kHeaderBytes - 8, 4);
    at = PutTag(at, "WAVE");
    at = PutTag(at, "fmt ");
    // The six format fields that follow take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
    at = PutLittle(at, 16, 4);
    at = PutLittle(at, 1, 2);
    at = PutLittle(at, kChannels, 2);
    at = PutLittle(at, kSampleRate, 4);
    at = PutLittle(at, kSampleRate * kBlockAlign, 4);
    at = PutLittle(at, kBlockAlign, 2);
    at = PutLittle(at, kBitsPerSample, 2);
    at = PutTag(at, "data");
    PutLittle(at, data, 4);
}

HRESULT CdWaveStream::Read(LONGLONG position, LONG length, BYTE* buffer, LONG* got) const
{
    *got = 0;
    if (position < 0 || length < 0)
        return E_INVALIDARG;
    const LONGLONG end = std::min(position + length, Length());
    // A read may straddle the header: 100 bytes at position 40 take 4 from the header and 96 from
    // data offset 0. In an empty stream end is at most 0, so neither part runs.
    if (position < kHeaderBytes && position < end) {
        const LONG count = static_cast<LONG>(std::min<LONGLONG>(end, kHeaderBytes) - position);
        std::memcpy(buffer, m_header.data() + position, static_cast<size_t>(count));
        *got = count;
    }
    const LONGLONG dataStart = std::max<LONGLONG>(position, kHeaderBytes);
    if (dataStart < end) {
        const HRESULT hr = ReadData(dataStart - kHeaderBytes, static_cast<LONG>(end - dataStart), buffer + *got);
        if (FAILED(hr))
            return hr;
        *got += static_cast<LONG>(end - dataStart);
    }
    return *got == length ? S_OK : S_FALSE;
}

HRESULT CdWaveStream::ReadData(LONGLONG offset, LONG length, BYTE* buffer) const
{
    std::vector<BYTE> sectors;
    LONGLONG trackOffset = 0;
    for (const CdTrack& track : m_tracks) {
        const LONGLONG trackBytes = static_cast<LONGLONG>(track.sectorCount) * kCdSectorBytes;
        // Tracks that end before offset are skipped. After a copy offset stands at the next
        // track's first byte, so a read can run across tracks.
        if (length > 0 && offset < trackOffset + trackBytes) {
            const LONGLONG from = offset - trackOffset;
            const LONG count = static_cast<LONG>(std::min<LONGLONG>(length, trackBytes - from));
            const LONG firstSector = static_cast<LONG>(from / kCdSectorBytes);
            // The disc delivers whole sectors only, so the range is widened to sector bounds. For
            // 2000 bytes from 3000, sectors 1 and 2 are read (4999 / 2352 = 2) and copying starts
            // 648 bytes into them.
            const LONG lastSector = static_cast<LONG>((from + count - 1) / kCdSectorBytes);
            sectors.resize(static_cast<size_t>(lastSector - firstSector + 1) * kCdSectorBytes);
            const HRESULT hr = m_disc->ReadSectors(track.firstSector + firstSector, lastSector - firstSector + 1,
                                                   sectors.data());
            if (FAILED(hr))
                return hr;
            std::memcpy(buffer, sectors.data() + (from - static_cast<LONGLONG>(firstSector) * kCdSectorBytes),
                        static_cast<size_t>(count));
            buffer += count;
            offset += count;
            length -= count;
        }
        trackOffset += trackBytes;
    }
    return S_OK;
}
