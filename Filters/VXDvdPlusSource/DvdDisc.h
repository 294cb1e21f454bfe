#pragma once
// A DVD-Video folder read with libdvdread: what the IFO files say about each
// title, checked once on opening so that later questions cannot run off the
// tables, and the handle the title's VOB files are read through.

#include "Platform/Win32/HResult.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct dvd_reader_s;

namespace Dvd {

struct Cell {
    uint32_t firstSector = 0;
    uint32_t lastSector = 0;
    REFERENCE_TIME duration = 0;
    // Angle 1 of an interleaved angle block: its sectors alternate with the
    // other angles' units.
    bool interleaved = false;
};

struct Chapter {
    std::vector<Cell> cells;
    REFERENCE_TIME duration = 0;
};

struct AudioStream {
    LONG format = 0;
    LONG channels = 0;
    LONG sampleRate = 0;
    // LPCM only; 0 for coded formats.
    LONG bitsPerSample = 0;
    LONG language = 0;
    // The AVStream id libavformat gives the stream in the program stream;
    // -1 when the title's program chain leaves the stream out.
    int streamId = -1;
};

struct SubpictureStream {
    LONG codingMode = 0;
    LONG type = 0;
    LONG languageExtension = 0;
    LONG language = 0;
    // 0x20 + the stream number in the program stream; -1 when left out.
    int streamId = -1;
};

struct Video {
    LONG width = 0;
    LONG height = 0;
    LONG aspectX = 4;
    LONG aspectY = 3;
    LONG frameRate1000 = 25000;
    LONG mpegVersion = 2;
    bool pal = true;
    bool letterboxed = false;
};

struct Title {
    int titleSet = 0;
    int titleInSet = 0;
    int angles = 1;
    int programChains = 0;
    std::vector<Chapter> chapters;
    REFERENCE_TIME duration = 0;
    Video video;
    std::vector<AudioStream> audio;
    std::vector<SubpictureStream> subpictures;
    // As the disc stores each colour: 0, Y, Cr, Cb.
    std::array<uint8_t, 64> palette{};
};

struct VolumeInfo {
    LONG titleSets = 0;
    LONG discSide = 0;
    LONG regionMask = 0;
};

class Disc {
public:
    ~Disc();
    Disc(const Disc&) = delete;
    Disc& operator=(const Disc&) = delete;

    // folder holds VIDEO_TS.IFO (directly or in VIDEO_TS). A disc whose
    // tables cannot be read or do not hold together gives
    // VFW_E_INVALID_FILE_FORMAT.
    static HRESULT Open(const std::string& folder, std::unique_ptr<Disc>* result);

    const VolumeInfo& Volume() const { return volume_; }
    const std::vector<Title>& Titles() const { return titles_; }
    dvd_reader_s* Reader() const { return reader_; }

private:
    Disc() = default;
    HRESULT ReadTables();

    dvd_reader_s* reader_ = nullptr;
    VolumeInfo volume_;
    std::vector<Title> titles_;
};

// What the demuxer reads for a chapter (-1: the whole title): its cells, then
// the first READ_PAST_END of the title's cells after it, cut to whole sectors
// in proportion to their time. Multiplexers write a picture's sound some way
// after the picture, so a chapter's last moments of sound lie in the next
// chapter's first sectors; the stream is stopped at duration. The cells after
// it stop short of an interleaved one.
inline constexpr REFERENCE_TIME READ_PAST_END = 20'000'000;
struct CellSelection {
    std::vector<Cell> cells;
    REFERENCE_TIME duration = 0;
};
CellSelection SelectCells(const Title& title, int chapter);

// A cell's playback time (BCD hours, minutes, seconds and frames with the
// frame-rate bits) in 100-ns units; false for a malformed time.
bool CellTime(uint8_t hour, uint8_t minute, uint8_t second, uint8_t frames, REFERENCE_TIME* time);

} // namespace Dvd
