/*
 * Reads a disc's IFO tables into plain title, chapter and cell records, then picks the sector
 * ranges to play from them. Opening walks from the title table to the title set, its chapters,
 * their program chains and finally the cells, checking each index before use. One failed check
 * rejects the whole disc. The records are copies, so the IFO handles close when reading ends,
 * while the reader handle lives as long as the disc object.
 */
#include "Filters/VXDvdPlusSource/DvdDisc.h"

#include "Filters/VXDvdPlusSource/TitleInterfaces.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/ifo_types.h>

#include <algorithm>
#include <cstdarg>
#include <new>

namespace Dvd {

namespace {

// REFERENCE_TIME counts units of 100 ns.
constexpr REFERENCE_TIME UNITS_PER_SECOND = 10'000'000;

// libdvdread reports on stderr unless told otherwise; failures come back as results.
void IgnoreLog(void*, dvd_logger_level_t, const char*, va_list) {}
const dvd_logger_cb kQuietLogger = {&IgnoreLog};

struct IfoCloser {
    void operator()(ifo_handle_t* ifo) const { ifoClose(ifo); }
};
using IfoPtr = std::unique_ptr<ifo_handle_t, IfoCloser>;

// Each half of the byte holds one decimal digit: 0x59 gives 59, while 0x5A is refused.
bool Bcd(uint8_t value, int* result)
{
    if ((value >> 4) > 9 || (value & 0x0F) > 9)
        return false;
    *result = (value >> 4) * 10 + (value & 0x0F);
    return true;
}

// The PGC's cells that angle 1 plays, from first to last (1-based, inclusive).
bool AddCells(const pgc_t& pgc, int first, int last, Chapter* chapter)
{
    // Cell numbers count from 1 and the array from 0; checking the range here keeps the indexing
    // below inside the table.
    if (first < 1 || last > pgc.nr_of_cells || first > last || !pgc.cell_playback)
        return false;
    for (int number = first; number <= last; ++number) {
        const cell_playback_t& cell = pgc.cell_playback[number - 1];
        // In an angle block the first cell is angle 1; the others are skipped.
        if (cell.block_type == BLOCK_TYPE_ANGLE_BLOCK && cell.block_mode != BLOCK_MODE_FIRST_CELL)
            continue;
        Cell made;
        made.firstSector = cell.first_sector;
        made.lastSector = cell.last_sector;
        // An angle block whose cells are not interleaved is stored as an ordinary run of sectors,
        // so it does not count as interleaved.
        made.interleaved = cell.block_type == BLOCK_TYPE_ANGLE_BLOCK && cell.interleaved;
        const dvd_time_t& time = cell.playback_time;
        // A last sector before the first would wrap around in the unsigned sector count that
        // SelectCells computes.
        if (made.lastSector < made.firstSector ||
            !CellTime(time.hour, time.minute, time.second, time.frame_u, &made.duration))
            return false;
        chapter->duration += made.duration;
        chapter->cells.push_back(made);
    }
    return true;
}

// The code is two lower-case letters, the first in the high byte: 0x656E is "en". Anything else,
// including an unset code, gives 0.
LONG Language(uint16_t code)
{
    const int first = code >> 8;
    const int second = code & 0xFF;
    return first >= 'a' && first <= 'z' && second >= 'a' && second <= 'z' ? LONG{code} : 0;
}

Video ReadVideo(const video_attr_t& attributes)
{
    Video video;
    video.pal = attributes.video_format == 1;
    const LONG fullHeight = video.pal ? 576 : 480;
    static constexpr LONG widths[] = {720, 704, 352, 352};
    // The mask keeps the index within the four widths. Size 3 is also half height: 352x288 for
    // PAL, 352x240 otherwise.
    video.width = widths[attributes.picture_size & 3];
    video.height = (attributes.picture_size & 3) == 3 ? fullHeight / 2 : fullHeight;
    // Other ratio codes keep the 4:3 that Video starts with.
    if (attributes.display_aspect_ratio == 3) {
        video.aspectX = 16;
        video.aspectY = 9;
    }
    video.frameRate1000 = video.pal ? 25000 : 29970;
    video.mpegVersion = attributes.mpeg_version == 0 ? 1 : 2;
    video.letterboxed = attributes.letterboxed != 0;
    return video;
}

AudioStream ReadAudio(const audio_attr_t& attributes, uint16_t control)
{
    AudioStream stream;
    stream.format = attributes.audio_format;
    // The disc stores the channel count less one, so 5 means six channels.
    stream.channels = attributes.channels + 1;
    stream.sampleRate = attributes.sample_frequency == 1 ? 96000 : 48000;
    if (stream.format == TITLE_AUDIO_LPCM)
        stream.bitsPerSample = attributes.quantization == 0 ? 16 : attributes.quantization == 1 ? 20 : 24;
    stream.language = attributes.lang_type == 1 ? Language(attributes.lang_code) : 0;
    // The top bit says that the program chain carries this stream, and the three bits from bit 8
    // give its number. For AC-3, 0x8200 gives id 0x82. Without the bit, or with an unlisted
    // format, the id stays -1.
    if (control & 0x8000) {
        const int number = (control >> 8) & 7;
        switch (stream.format) {
        case TITLE_AUDIO_AC3:
            stream.streamId = 0x80 + number;
            break;
        case TITLE_AUDIO_DTS:
            stream.streamId = 0x88 + number;
            break;
        case TITLE_AUDIO_LPCM:
            stream.streamId = 0xA0 + number;
            break;
        case TITLE_AUDIO_MPEG1:
        case TITLE_AUDIO_MPEG2:
            stream.streamId = 0x1C0 + number;
            break;
        default:
            break;
        }
    }
    return stream;
}

SubpictureStream ReadSubpicture(const subp_attr_t& attributes, uint32_t control, bool wide)
{
    SubpictureStream stream;
    stream.codingMode = attributes.code_mode;
    stream.type = attributes.type;
    stream.languageExtension = attributes.lang_extension;
    stream.language = attributes.type == 1 ? Language(attributes.lang_code) : 0;
    // Wide pictures have a stream of their own for each subpicture.
    if (control & 0x80000000u)
        stream.streamId = 0x20 + static_cast<int>((wide ? control >> 16 : control >> 24) & 0x1F);
    return stream;
}

} // namespace

bool CellTime(uint8_t hour, uint8_t minute, uint8_t second, uint8_t frames, REFERENCE_TIME* time)
{
    int h = 0;
    int m = 0;
    int s = 0;
    int f = 0;
    // The low six bits of the frames byte are the BCD frame count; the top two are the rate and
    // must be masked off first.
    if (!Bcd(hour, &h) || !Bcd(minute, &m) || !Bcd(second, &s) || !Bcd(frames & 0x3F, &f) || m > 59 || s > 59)
        return false;
    // Rate 1 is 25 frames a second and rate 3 is 30. Any other rate is accepted only with a frame
    // count of zero, where it makes no difference.
    const int rate = frames >> 6;
    if (rate != 1 && rate != 3 && f != 0)
        return false;
    // Frames are added to the whole seconds. The byte 0xD5 has rate 3 and 15 frames, giving
    // 5,005,000 units; 0x55 has rate 1 and 15 frames, giving 6,000,000. Adding 15000 before
    // dividing by 30000 rounds to the nearest unit.
    const REFERENCE_TIME whole = (REFERENCE_TIME{h} * 3600 + m * 60 + s) * UNITS_PER_SECOND;
    // 30-frame time codes count pictures of 1001/30000 s.
    *time = whole + (rate == 3 ? (REFERENCE_TIME{f} * UNITS_PER_SECOND * 1001 + 15000) / 30000
                               : REFERENCE_TIME{f} * UNITS_PER_SECOND / 25);
    return true;
}

CellSelection SelectCells(const Title& title, int chapter)
{
    CellSelection selection;
    // Chapters count from 0 here, and a negative number takes them all. A number past the end
    // yields an empty selection with zero duration.
    const std::size_t first = chapter < 0 ? 0 : static_cast<std::size_t>(chapter);
    const std::size_t last = chapter < 0 ? title.chapters.size() : first + 1;
    for (std::size_t c = first; c < last && c < title.chapters.size(); ++c) {
        const Chapter& played = title.chapters[c];
        selection.cells.insert(selection.cells.end(), played.cells.begin(), played.cells.end());
        // Only the requested chapters add to the duration; the cells read past the end below do
        // not, so the caller can tell where to stop.
        selection.duration += played.duration;
    }
    REFERENCE_TIME more = READ_PAST_END;
    // For a whole title, last is already the chapter count, so nothing is added.
    for (std::size_t c = last; c < title.chapters.size() && more > 0; ++c) {
        for (const Cell& cell : title.chapters[c].cells) {
            // Clearing the remainder also ends the outer loop; the break alone would go on with
            // the next chapter and leave a gap.
            if (more <= 0 || cell.interleaved) {
                more = 0;
                break;
            }
            Cell part = cell;
            // The sectors kept are rounded up. With 20,000,000 units left, a cell of 1001 sectors
            // lasting 80,000,000 keeps 251 of them, so its last sector is the first plus 250.
            // Taking at least one sector keeps the range from ending before it starts.
            if (cell.duration > more) {
                const uint64_t sectors = uint64_t{cell.lastSector - cell.firstSector} + 1;
                const auto kept = static_cast<uint32_t>(
                    (sectors * static_cast<uint64_t>(more) + static_cast<uint64_t>(cell.duration) - 1) /
                    static_cast<uint64_t>(cell.duration));
                part.lastSector = cell.firstSector + std::max<uint32_t>(kept, 1) - 1;
            }
            selection.cells.push_back(part);
            // Goes to zero or below once the wanted time is covered, which stops both loops.
            more -= cell.duration;
        }
    }
    return selection;
}

Disc::~Disc()
{
    // The reader is null when DVDOpen2 failed, and then there is nothing to close.
    if (reader_)
        DVDClose(reader_);
}

HRESULT Disc::Open(const std::string& folder, std::unique_ptr<Disc>* result)
{
    if (!result)
        return E_POINTER;
    std::unique_ptr<Disc> disc(new (std::nothrow) Disc);
    if (!disc)
        return E_OUTOFMEMORY;
    disc->reader_ = DVDOpen2(nullptr, &kQuietLogger, folder.c_str());
    if (!disc->reader_)
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    const HRESULT hr = disc->ReadTables();
    // The caller's pointer is set only on success. Otherwise the local disc is destroyed on
    // return, which closes the reader and drops titles read so far.
    if (SUCCEEDED(hr))
        *result = std::move(disc);
    return hr;
}

HRESULT Disc::ReadTables()
{
    // Number 0 opens the manager's tables; title sets count from 1.
    IfoPtr manager(ifoOpen(reader_, 0));
    if (!manager || !manager->vmgi_mat || !manager->tt_srpt)
        return VFW_E_INVALID_FILE_FORMAT;
    const vmgi_mat_t& mat = *manager->vmgi_mat;
    volume_.titleSets = mat.vmg_nr_of_title_sets;
    volume_.discSide = mat.disc_side;
    // As stored: a bit set for each region the disc may not be played in.
    volume_.regionMask = static_cast<LONG>((mat.vmg_category >> 16) & 0xFF);

    // Slot 0 stays empty so that a set's number is its index. Several titles may share a set, and
    // each set is opened only once. These handles close on return, before the reader can.
    std::vector<IfoPtr> sets(static_cast<std::size_t>(volume_.titleSets) + 1);
    const tt_srpt_t& table = *manager->tt_srpt;
    if (table.nr_of_srpts == 0 || !table.title)
        return VFW_E_INVALID_FILE_FORMAT;
    for (int t = 0; t < table.nr_of_srpts; ++t) {
        const title_info_t& entry = table.title[t];
        if (entry.title_set_nr < 1 || entry.title_set_nr > volume_.titleSets)
            return VFW_E_INVALID_FILE_FORMAT;
        IfoPtr& set = sets[entry.title_set_nr];
        if (!set)
            set.reset(ifoOpen(reader_, entry.title_set_nr));
        if (!set || !set->vtsi_mat || !set->vts_ptt_srpt || !set->vts_pgcit)
            return VFW_E_INVALID_FILE_FORMAT;
        const vts_ptt_srpt_t& parts = *set->vts_ptt_srpt;
        const pgcit_t& chains = *set->vts_pgcit;
        // The title's number within its set is a different number from its place in the disc's
        // title table, and also counts from 1.
        if (entry.vts_ttn < 1 || entry.vts_ttn > parts.nr_of_srpts || !parts.title)
            return VFW_E_INVALID_FILE_FORMAT;
        const ttu_t& unit = parts.title[entry.vts_ttn - 1];
        if (unit.nr_of_ptts == 0 || !unit.ptt)
            return VFW_E_INVALID_FILE_FORMAT;

        Title title;
        title.titleSet = entry.title_set_nr;
        title.titleInSet = entry.vts_ttn;
        title.angles = entry.nr_of_angles;
        std::vector<int> chainsUsed;
        for (int c = 0; c < unit.nr_of_ptts; ++c) {
            const ptt_info_t& part = unit.ptt[c];
            // A chapter names a program chain and a program in it, both counted from 1, so each is
            // checked before it is used as an index less one.
            if (part.pgcn < 1 || part.pgcn > chains.nr_of_pgci_srp || !chains.pgci_srp ||
                !chains.pgci_srp[part.pgcn - 1].pgc)
                return VFW_E_INVALID_FILE_FORMAT;
            const pgc_t& pgc = *chains.pgci_srp[part.pgcn - 1].pgc;
            if (part.pgn < 1 || part.pgn > pgc.nr_of_programs || !pgc.program_map)
                return VFW_E_INVALID_FILE_FORMAT;
            // The program map gives each program's first cell, and a program ends just before the
            // next begins. With a map of 1 and 4 and six cells, program 1 has cells 1 to 3 and
            // program 2 has cells 4 to 6.
            const int first = pgc.program_map[part.pgn - 1];
            const int last = part.pgn < pgc.nr_of_programs ? pgc.program_map[part.pgn] - 1 : pgc.nr_of_cells;
            Chapter chapter;
            // A chapter left without cells, for example one holding only other angles, also makes
            // the disc invalid.
            if (!AddCells(pgc, first, last, &chapter) || chapter.cells.empty())
                return VFW_E_INVALID_FILE_FORMAT;
            title.duration += chapter.duration;
            title.chapters.push_back(std::move(chapter));
            // Chapters often share a chain, so each chain number is counted once.
            if (std::find(chainsUsed.begin(), chainsUsed.end(), part.pgcn) == chainsUsed.end())
                chainsUsed.push_back(part.pgcn);
        }
        title.programChains = static_cast<int>(chainsUsed.size());

        // Streams and palette as the title's first program chain has them.
        const pgc_t& pgc = *chains.pgci_srp[unit.ptt[0].pgcn - 1].pgc;
        const vtsi_mat_t& setMat = *set->vtsi_mat;
        title.video = ReadVideo(setMat.vts_video_attr);
        // Caps the count the disc states at the size of the attribute and control arrays; the
        // subpicture count is capped at 32 for the same reason.
        const int audioCount = std::min<int>(setMat.nr_of_vts_audio_streams, 8);
        for (int a = 0; a < audioCount; ++a)
            title.audio.push_back(ReadAudio(setMat.vts_audio_attr[a], pgc.audio_control[a]));
        const int subpictureCount = std::min<int>(setMat.nr_of_vts_subp_streams, 32);
        // Needs the video attributes read above, since the shape chooses each subpicture's stream
        // number.
        const bool wide = title.video.aspectX == 16;
        for (int s = 0; s < subpictureCount; ++s)
            title.subpictures.push_back(ReadSubpicture(setMat.vts_subp_attr[s], pgc.subp_control[s], wide));
        for (int i = 0; i < 16; ++i) {
            // The colour is split from its high byte down, so the result does not depend on the
            // machine's byte order: 0x00108090 becomes 0, 0x10, 0x80, 0x90.
            const uint32_t colour = pgc.palette[i];
            title.palette[i * 4] = 0;
            title.palette[i * 4 + 1] = static_cast<uint8_t>(colour >> 16);
            title.palette[i * 4 + 2] = static_cast<uint8_t>(colour >> 8);
            title.palette[i * 4 + 3] = static_cast<uint8_t>(colour);
        }
        titles_.push_back(std::move(title));
    }
    return S_OK;
}

} // namespace Dvd
