#pragma once
// The sectors of a title's cells, in program-chain order, as one program
// stream for the demuxer. Each cell's time stamps are moved so that the cells
// follow each other without a gap or a jump, whichever VOB file or place in
// it they come from: the first cell's first picture lands on ORIGIN.
//
// Subpicture streams often show their first packet minutes in, too late for
// the demuxer to find them on opening. The stream therefore begins with one
// made-up pack for each of the title's subpicture streams, holding a
// subpicture that shows nothing, stamped before ORIGIN.

#include "Filters/VXDvdPlusSource/DvdDisc.h"
#include "Media/ByteSource.h"

#include <mutex>

struct dvd_file_s;

namespace Dvd {

class TitleBytes final : public Media::ByteSource {
public:
    // Far enough from 0 that sound stamped before the first picture stays positive.
    static constexpr REFERENCE_TIME ORIGIN = 10'000'000;

    ~TitleBytes();
    TitleBytes(const TitleBytes&) = delete;
    TitleBytes& operator=(const TitleBytes&) = delete;

    // A missing VOB file gives HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), cells
    // past its end or without a navigation pack VFW_E_INVALID_FILE_FORMAT, and
    // scrambled (CSS) sectors E_ACCESSDENIED: they cannot be read here; a
    // cell of an interleaved angle block E_NOTIMPL.
    // subpictureIds: the program-stream ids (0x20 + n) to announce.
    static HRESULT Open(dvd_reader_s* reader, int titleSet, const std::vector<Cell>& cells,
                        const std::vector<int>& subpictureIds, std::unique_ptr<TitleBytes>* result);

    HRESULT Read(LONGLONG position, LONG length, BYTE* buffer, LONG* got) override;
    HRESULT Length(LONGLONG* total) override;

private:
    struct Piece {
        uint32_t firstSector;
        uint32_t sectors;
        LONGLONG offset;
        // Added to every 90-kHz time stamp of the cell.
        int64_t shift;
    };

    TitleBytes() = default;
    void AnnounceSubpictures(const std::vector<int>& subpictureIds);
    HRESULT AddCell(const Cell& cell, REFERENCE_TIME start);
    HRESULT ReadSectors(uint32_t sector, uint32_t count, uint8_t* data);
    // Loads the chunk holding the piece's sector into the cache, retimed.
    HRESULT LoadChunk(std::size_t piece, uint32_t sector);

    dvd_file_s* file_ = nullptr;
    // The announcing packs, before the first cell.
    std::vector<uint8_t> announcement_;
    std::vector<Piece> pieces_;
    LONGLONG length_ = 0;

    std::mutex lock_;
    std::size_t cachedPiece_ = 0;
    uint32_t cachedFirst_ = 0;
    uint32_t cachedCount_ = 0;
    std::vector<uint8_t> cache_;
};

// Moves the time stamps of one 2048-byte pack by shift (90-kHz units): those
// of its PES headers and the start and end of a navigation pack's VOBU.
// scrambled is set when a PES header says its payload is encrypted.
void RetimePack(uint8_t* pack, int64_t shift, bool* scrambled);

} // namespace Dvd
