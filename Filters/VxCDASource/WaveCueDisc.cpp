/*
 * Presents a cue sheet's WAVE files as one run of CD sectors. Open parses the sheet, opens the
 * files in sheet order, gives each the next free range of sector numbers and then turns each
 * track's start within its file into a disc position. OpenWave finds the samples inside one file.
 * ReadSectors goes the other way, from a sector number back to a file and a byte offset. The
 * descriptors stay open for the object's lifetime.
 */
#include "Filters/VxCDASource/WaveCueDisc.h"

#include "Filters/VxCDASource/CueSheet.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// Goes from the last byte to the first, so 44 AC 00 00 becomes 0xAC44, which is 44100. A DWORD has
// room for at most four bytes.
DWORD Little(const BYTE* at, int bytes)
{
    DWORD value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

// Reads exactly length bytes at position; false when the file ends first.
bool ReadAt(int file, LONGLONG position, size_t length, BYTE* buffer)
{
    size_t done = 0;
    while (done < length) {
        // pread may deliver less than was asked for, hence the loop. It takes an explicit position
        // and leaves the descriptor's own offset alone, so concurrent reads do not disturb each
        // other.
        const ssize_t got = pread(file, buffer + done, length - done, position + static_cast<LONGLONG>(done));
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

} // namespace

HRESULT WaveCueDisc::Open(const std::string& sheet, std::unique_ptr<CdDisc>* disc)
{
    CueSheet cue;
    HRESULT hr = ReadCueSheet(sheet, &cue);
    if (FAILED(hr))
        return hr;
    std::unique_ptr<WaveCueDisc> opened(new WaveCueDisc);
    LONG nextSector = 0;
    for (const CueFile& file : cue.files) {
        std::string path;
        if (!FindCueFile(sheet, file.name, &path))
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        WaveData data;
        hr = OpenWave(path, &data);
        // Stored even when OpenWave failed after opening the file, because the destructor then
        // closes the descriptor. On success there is exactly one entry per FILE line, so
        // CueTrack::file also indexes m_files.
        if (data.file >= 0)
            opened->m_files.push_back(data);
        if (FAILED(hr))
            return hr;
        opened->m_files.back().firstSector = nextSector;
        // Files of 1000 and 500 sectors begin at disc sectors 0 and 1000.
        nextSector += data.sectorCount;
    }
    for (size_t i = 0; i < cue.tracks.size(); ++i) {
        const CueTrack& track = cue.tracks[i];
        const WaveData& data = opened->m_files[track.file];
        // A track runs to the next track's INDEX 01 in the same file, or else to the end of the
        // file. A pregap therefore counts as part of the track before it.
        const bool nextInFile = i + 1 < cue.tracks.size() && cue.tracks[i + 1].file == track.file;
        const LONG end = nextInFile ? cue.tracks[i + 1].start : data.sectorCount;
        if (nextInFile && end <= track.start)
            return VFW_E_INVALID_FILE_FORMAT;
        // A track that starts where its file has ended: the file was cut short.
        if (end <= track.start)
            return VFW_E_FILE_TOO_SHORT;
        // A track starting at sector 200 of a 500-sector file placed at 1000 gets position 1200
        // and length 300.
        opened->m_tracks.push_back({track.number, data.firstSector + track.start, end - track.start, track.audio});
    }
    hr = opened->CheckAudio();
    if (FAILED(hr))
        return hr;
    *disc = std::move(opened);
    return S_OK;
}

WaveCueDisc::~WaveCueDisc()
{
    for (const WaveData& data : m_files)
        close(data.file);
}

HRESULT WaveCueDisc::OpenWave(const std::string& path, WaveData* data)
{
    data->file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (data->file < 0)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    struct stat info = {};
    // The chunk checks below rely on st_size, which gives the length of the contents for a regular
    // file. On this and later failures data->file stays set for the caller to close.
    if (fstat(data->file, &info) != 0 || !S_ISREG(info.st_mode))
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    BYTE riff[12];
    if (!ReadAt(data->file, 0, sizeof(riff), riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return VFW_E_INVALID_FILE_FORMAT;
    bool formatSeen = false;
    for (LONGLONG at = sizeof(riff); at + 8 <= info.st_size;) {
        BYTE header[8];
        if (!ReadAt(data->file, at, sizeof(header), header))
            break;
        // Kept in 64 bits, so that adding a chunk size near 4 GB to the offset cannot overflow.
        const LONGLONG size = Little(header + 4, 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            BYTE format[16];
            // The chunk may be longer than 16 bytes; the fields tested here all lie in the first
            // 16.
            if (size < 16 || !ReadAt(data->file, at + 8, sizeof(format), format))
                return VFW_E_INVALID_FILE_FORMAT;
            // CD audio and nothing else: the stream is handed on as it lies.
            if (Little(format, 2) != 1 || Little(format + 2, 2) != 2 || Little(format + 4, 4) != 44100 ||
                Little(format + 14, 2) != 16)
                return VFW_E_UNSUPPORTED_AUDIO;
            formatSeen = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // The format must come before the samples, because the search ends at the data chunk
            // and would never check it.
            if (!formatSeen)
                return VFW_E_INVALID_FILE_FORMAT;
            if (at + 8 + size > info.st_size)
                return VFW_E_FILE_TOO_SHORT;
            data->offset = at + 8;
            data->bytes = size;
            // Rounds up, so one byte beyond ten full sectors makes eleven. An empty data chunk
            // gives zero sectors and is refused below.
            data->sectorCount = static_cast<LONG>((size + kCdSectorBytes - 1) / kCdSectorBytes);
            return data->sectorCount > 0 ? S_OK : VFW_E_FILE_TOO_SHORT;
        }
        // RIFF pads chunks to even length: a 5-byte chunk takes 8 + 5 + 1 = 14 bytes. Without the
        // pad byte the next header would be read one byte early.
        at += 8 + size + (size & 1);
    }
    return VFW_E_INVALID_FILE_FORMAT;
}

HRESULT WaveCueDisc::ReadSectors(LONG lsn, LONG count, BYTE* buffer)
{
    // Goes sector by sector because a request may cross from one file into the next. Sectors
    // copied before a failure remain in the buffer.
    for (; count > 0; --count, ++lsn, buffer += kCdSectorBytes) {
        const auto file = std::find_if(m_files.begin(), m_files.end(), [lsn](const WaveData& data) {
            return lsn >= data.firstSector && lsn < data.firstSector + data.sectorCount;
        });
        if (file == m_files.end())
            return E_INVALIDARG;
        const LONGLONG from = static_cast<LONGLONG>(lsn - file->firstSector) * kCdSectorBytes;
        // Only a file's last sector can be short. With 100 bytes left, 100 are read and the rest
        // is zeroed, which is silence in 16-bit PCM. The length is at least 1, since sectorCount
        // was rounded up from the byte count.
        const size_t length = static_cast<size_t>(std::min<LONGLONG>(kCdSectorBytes, file->bytes - from));
        if (!ReadAt(file->file, file->offset + from, length, buffer))
            return VFW_E_FILE_TOO_SHORT;
        std::memset(buffer + length, 0, kCdSectorBytes - length);
    }
    return S_OK;
}
