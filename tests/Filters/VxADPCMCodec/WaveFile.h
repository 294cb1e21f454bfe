#pragma once
// Reads the format block and the data of a RIFF WAVE file, to feed files the
// ffmpeg tool made straight into the codec.

#include "Platform/Win32/WinTypes.h"

#include <string>
#include <vector>

namespace adpcmtest {

struct WaveFile {
    // The whole "fmt " chunk: a WAVEFORMATEX with its extra bytes.
    std::vector<BYTE> format;
    std::vector<BYTE> data;
};

bool ReadWave(const std::string& path, WaveFile* wave);

} // namespace adpcmtest
