/*
 * Presents the chosen cells of a title set as one continuous program stream whose time stamps run
 * on from ORIGIN. Open lays the stream out: announcing packs kept in memory, then one piece per
 * cell with its byte offset and time shift. Read finds the piece for a position and copies from a
 * cache of one chunk, which LoadChunk fills from the disc and retimes pack by pack. The layout is
 * complete when Open hands the object out; after that, lock_ guards the cache and the file against
 * concurrent reads.
 */
#include "Filters/VXDvdPlusSource/DvdTitleBytes.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <dvdread/dvd_reader.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace Dvd {

namespace {

constexpr LONG SECTOR = DVD_VIDEO_LB_LEN;
constexpr uint32_t CHUNK_SECTORS = 64;
// Scrambling shows in the first packs of a cell; a few are enough to tell.
constexpr uint32_t SCRAMBLE_PROBE_SECTORS = 16;
// PES time stamps count a 90 kHz clock in 33 bits and wrap after about 26.5 hours.
constexpr int64_t TIMESTAMP_MASK = (int64_t{1} << 33) - 1;
// Where a navigation pack holds its PCI packet and, in it, the VOBU's times.
constexpr int NAV_PCI_HEADER = 38;
// Offsets from the start of the pack: the PCI data begins at 38 + 6 + 1 = 45, and the two times
// lie 12 and 16 bytes into it.
constexpr int NAV_VOBU_START = 57;
constexpr int NAV_VOBU_END = 61;

uint32_t Big32(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void PutBig32(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

// The PCI packet is a private stream 2 packet with substream number 0, which tells it from the DSI
// packet in the same pack.
bool IsNavigationPack(const uint8_t* pack)
{
    static constexpr uint8_t pci[] = {0, 0, 1, 0xBF};
    return std::memcmp(pack, "\0\0\1\xBA", 4) == 0 && std::memcmp(pack + NAV_PCI_HEADER, pci, 4) == 0 &&
           pack[NAV_PCI_HEADER + 6] == 0;
}

// A 33-bit PES time stamp in its 5 bytes with marker bits; the first byte's
// high nibble (the stamp's kind) stays.
void PutTimestamp(uint8_t* p, int64_t value)
{
    // The 33 bits are split 3, 15 and 15, each group followed by a marker bit. A value of 90000
    // with a high nibble of 2 gives 21 00 05 BF 21 in hex.
    p[0] = static_cast<uint8_t>((p[0] & 0xF0) | ((value >> 29) & 0x0E) | 1);
    p[1] = static_cast<uint8_t>(value >> 22);
    p[2] = static_cast<uint8_t>(((value >> 14) & 0xFE) | 1);
    p[3] = static_cast<uint8_t>(value >> 7);
    p[4] = static_cast<uint8_t>(((value << 1) & 0xFE) | 1);
}

void ShiftTimestamp(uint8_t* p, int64_t shift)
{
    const int64_t value = (int64_t{(p[0] >> 1) & 7} << 30) | (int64_t{p[1]} << 22) | (int64_t{p[2] >> 1} << 15) |
                          (int64_t{p[3]} << 7) | (p[4] >> 1);
    // The mask wraps the sum for negative shifts too: 100 shifted by -200 becomes 2^33 - 100.
    PutTimestamp(p, (value + shift) & TIMESTAMP_MASK);
}

// A pack holding one subpicture that only stops the display, then padding.
void WriteAnnouncingPack(uint8_t* pack, int subpictureId, int64_t timestamp)
{
    static constexpr uint8_t header[] = {
        0x00, 0x00, 0x01, 0xBA, 0x44, 0x00, 0x04, 0x00, 0x04, 0x01, 0x01, 0x89, 0xC3, 0xF8, // pack, SCR 0
        0x00, 0x00, 0x01, 0xBD, 0x00, 0x13, 0x81, 0x80, 0x05, 0x20, 0x00, 0x00, 0x00, 0x00, // PES, PTS
        0x00,                                                                               // substream
        0x00, 0x0A, 0x00, 0x04,                                                             // SPU size, control
        0x00, 0x00, 0x00, 0x04, 0x02, 0xFF,                                                 // stop display
    };
    std::memset(pack, 0, SECTOR);
    std::memcpy(pack, header, sizeof(header));
    // The stamp follows 14 bytes of pack header and 9 of PES header, and its 5 bytes end where the
    // substream number goes.
    PutTimestamp(pack + 23, timestamp);
    pack[28] = static_cast<uint8_t>(subpictureId);
    const int padding = static_cast<int>(sizeof(header));
    // The padding packet fills the sector; its length leaves out its own 6-byte start: 2048 - 39 -
    // 6 = 2003.
    const int length = SECTOR - padding - 6;
    const uint8_t start[] = {0x00, 0x00, 0x01, 0xBE, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    std::memcpy(pack + padding, start, sizeof(start));
    std::memset(pack + padding + 6, 0xFF, static_cast<std::size_t>(length));
}

} // namespace

// Adds shift to the times in one sector, in place, and reports scrambled packets. It sets the flag
// but does not clear it, so one flag can gather the result of many packs. A sector without an
// MPEG-2 pack header is left alone.
void RetimePack(uint8_t* pack, int64_t shift, bool* scrambled)
{
    if (std::memcmp(pack, "\0\0\1\xBA", 4) != 0 || (pack[4] & 0xC0) != 0x40)
        return;
    if (IsNavigationPack(pack)) {
        // The navigation times must move with the PES stamps, or the two would disagree about
        // where the VOBU lies.
        for (const int at : {NAV_VOBU_START, NAV_VOBU_END})
            PutBig32(pack + at, static_cast<uint32_t>(Big32(pack + at) + shift));
    }
    // The low 3 bits of byte 13 count the stuffing bytes after the 14-byte pack header.
    int at = 14 + (pack[13] & 7);
    while (at + 6 <= SECTOR && pack[at] == 0 && pack[at + 1] == 0 && pack[at + 2] == 1) {
        const uint8_t id = pack[at + 3];
        const int end = at + 6 + ((pack[at + 4] << 8) | pack[at + 5]);
        if (end > SECTOR)
            return;
        // Private stream 1, audio and video packets carry stamps. Others, such as system headers
        // and padding, are stepped over by their length.
        const bool timed = id == 0xBD || (id >= 0xC0 && id <= 0xEF);
        if (timed && end >= at + 9 && (pack[at + 6] & 0xC0) == 0x80) {
            if (pack[at + 6] & 0x30)
                *scrambled = true;
            // 2 means a PTS alone, 3 a PTS followed by a DTS. Each is touched only if its 5 bytes
            // fit in both the header and the packet.
            const int flags = pack[at + 7] >> 6;
            const int headerEnd = at + 9 + pack[at + 8];
            if ((flags & 2) && at + 14 <= std::min(headerEnd, end))
                ShiftTimestamp(pack + at + 9, shift);
            if (flags == 3 && at + 19 <= std::min(headerEnd, end))
                ShiftTimestamp(pack + at + 14, shift);
        }
        at = end;
    }
}

TitleBytes::~TitleBytes()
{
    if (file_)
        DVDCloseFile(file_);
}

HRESULT TitleBytes::Open(dvd_reader_s* reader, int titleSet, const std::vector<Cell>& cells,
                         const std::vector<int>& subpictureIds, std::unique_ptr<TitleBytes>* result)
{
    if (!reader || !result)
        return E_POINTER;
    if (cells.empty())
        return E_INVALIDARG;
    // From here on, an early return closes the file through the destructor.
    std::unique_ptr<TitleBytes> bytes(new (std::nothrow) TitleBytes);
    if (!bytes)
        return E_OUTOFMEMORY;
    bytes->file_ = DVDOpenFile(reader, titleSet, DVD_READ_TITLE_VOBS);
    if (!bytes->file_)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // Must come before the cells: it sets length_, the offset at which AddCell places the first
    // piece.
    bytes->AnnounceSubpictures(subpictureIds);
    REFERENCE_TIME start = 0;
    for (const Cell& cell : cells) {
        const HRESULT hr = bytes->AddCell(cell, start);
        if (FAILED(hr))
            return hr;
        start += cell.duration;
    }
    // Scrambled sectors would reach the decoders as noise: refuse the title.
    const Piece& first = bytes->pieces_.front();
    const uint32_t probe = std::min(first.sectors, SCRAMBLE_PROBE_SECTORS);
    std::vector<uint8_t> sectors(std::size_t{probe} * SECTOR);
    HRESULT hr = bytes->ReadSectors(first.firstSector, probe, sectors.data());
    if (FAILED(hr))
        return hr;
    bool scrambled = false;
    // The shift of 0 leaves the times as they are; the pass is made only for the flag. LoadChunk
    // repeats the test on every pack it loads.
    for (uint32_t i = 0; i < probe; ++i)
        RetimePack(sectors.data() + std::size_t{i} * SECTOR, 0, &scrambled);
    if (scrambled)
        return E_ACCESSDENIED;
    *result = std::move(bytes);
    return S_OK;
}

// Puts one pack per subpicture at the front, so the demuxer meets each of these streams at once,
// even if its first real picture comes much later.
void TitleBytes::AnnounceSubpictures(const std::vector<int>& subpictureIds)
{
    announcement_.resize(subpictureIds.size() * SECTOR);
    // Half a second before the title: shown (as nothing) before any picture.
    const int64_t timestamp = (ORIGIN - ORIGIN / 2) * 9 / 1000;
    for (std::size_t i = 0; i < subpictureIds.size(); ++i)
        WriteAnnouncingPack(announcement_.data() + i * SECTOR, subpictureIds[i], timestamp);
    length_ = static_cast<LONGLONG>(announcement_.size());
}

HRESULT TitleBytes::AddCell(const Cell& cell, REFERENCE_TIME start)
{
    // Read in a row, an interleaved cell would mix the angles' pictures.
    if (cell.interleaved)
        return E_NOTIMPL;
    const ssize_t size = DVDFileSize(file_);
    // DVDFileSize counts blocks and lastSector is inclusive: a file of 1000 blocks allows 999 at
    // most.
    if (size <= 0 || cell.lastSector >= static_cast<uint64_t>(size))
        return VFW_E_INVALID_FILE_FORMAT;
    uint8_t pack[SECTOR];
    HRESULT hr = ReadSectors(cell.firstSector, 1, pack);
    if (FAILED(hr))
        return hr;
    // A cell starts with the navigation pack of its first VOBU, which gives
    // the presentation time the cell starts at.
    if (!IsNavigationPack(pack))
        return VFW_E_INVALID_FILE_FORMAT;
    const int64_t cellStart = Big32(pack + NAV_VOBU_START);
    // From 100 ns units to the 90 kHz clock: one second is 10,000,000 * 9 / 1000 = 90,000.
    const int64_t titleStart = (ORIGIN + start) * 9 / 1000;
    const uint32_t sectors = cell.lastSector - cell.firstSector + 1;
    // A cell stamped 270000 on the disc that should start at 180000 gets a shift of -90000.
    pieces_.push_back({cell.firstSector, sectors, length_, titleStart - cellStart});
    length_ += LONGLONG{sectors} * SECTOR;
    return S_OK;
}

HRESULT TitleBytes::ReadSectors(uint32_t sector, uint32_t count, uint8_t* data)
{
    const ssize_t read = DVDReadBlocks(file_, static_cast<int>(sector), count, data);
    return read == static_cast<ssize_t>(count) ? S_OK : VFW_E_FILE_TOO_SHORT;
}

HRESULT TitleBytes::LoadChunk(std::size_t piece, uint32_t sector)
{
    const Piece& in = pieces_[piece];
    // Chunks are aligned within the piece: in a piece of 150 sectors, sector 149 loads the chunk
    // at 128, which holds the last 22.
    const uint32_t first = sector - sector % CHUNK_SECTORS;
    if (!cache_.empty() && cachedPiece_ == piece && cachedFirst_ == first)
        return S_OK;
    const uint32_t count = std::min(CHUNK_SECTORS, in.sectors - first);
    cache_.resize(std::size_t{count} * SECTOR);
    HRESULT hr = ReadSectors(in.firstSector + first, count, cache_.data());
    bool scrambled = false;
    for (uint32_t i = 0; SUCCEEDED(hr) && i < count; ++i)
        RetimePack(cache_.data() + std::size_t{i} * SECTOR, in.shift, &scrambled);
    if (SUCCEEDED(hr) && scrambled)
        hr = E_ACCESSDENIED;
    if (FAILED(hr)) {
        // The buffer is already overwritten while cachedPiece_ and cachedFirst_ still name the old
        // chunk; emptying it prevents a false hit.
        cache_.clear();
        return hr;
    }
    cachedPiece_ = piece;
    cachedFirst_ = first;
    cachedCount_ = count;
    return S_OK;
}

HRESULT TitleBytes::Read(LONGLONG position, LONG length, BYTE* buffer, LONG* got)
{
    if (!buffer || !got)
        return E_POINTER;
    *got = 0;
    if (position < 0 || length < 0)
        return E_INVALIDARG;
    std::lock_guard lock(lock_);
    const auto announced = static_cast<LONGLONG>(announcement_.size());
    if (position < announced) {
        const auto take = static_cast<LONG>(std::min<LONGLONG>(announced - position, length));
        std::memcpy(buffer, announcement_.data() + position, static_cast<std::size_t>(take));
        *got = take;
        position += take;
    }
    while (*got < length && position < length_) {
        // Finds the first piece that starts after the position; the one before it holds the
        // position. The first piece starts where the announcement ends, so there is always one
        // before.
        const auto next = std::upper_bound(pieces_.begin(), pieces_.end(), position,
                                           [](LONGLONG at, const Piece& piece) { return at < piece.offset; });
        const auto piece = static_cast<std::size_t>(next - pieces_.begin() - 1);
        const LONGLONG inPiece = position - pieces_[piece].offset;
        const auto sector = static_cast<uint32_t>(inPiece / SECTOR);
        const HRESULT hr = LoadChunk(piece, sector);
        if (FAILED(hr))
            return hr;
        const LONGLONG inCache = inPiece - LONGLONG{cachedFirst_} * SECTOR;
        const LONGLONG available = LONGLONG{cachedCount_} * SECTOR - inCache;
        const auto take = static_cast<LONG>(std::min<LONGLONG>(available, length - *got));
        std::memcpy(buffer + *got, cache_.data() + inCache, static_cast<std::size_t>(take));
        *got += take;
        position += take;
    }
    // S_FALSE means the stream ended first; a position at or past the end gives it with 0 bytes.
    return *got == length ? S_OK : S_FALSE;
}

HRESULT TitleBytes::Length(LONGLONG* total)
{
    if (!total)
        return E_POINTER;
    *total = length_;
    return S_OK;
}

} // namespace Dvd
