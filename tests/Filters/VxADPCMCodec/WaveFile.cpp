/*
 * Loads a whole RIFF WAVE file into memory and walks its chunks, copying out the bodies of "fmt "
 * and "data"; success needs at least 16 format bytes and some data.
 */
#include "WaveFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace adpcmtest {

bool ReadWave(const std::string& path, WaveFile* wave)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        DWORD size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        const size_t body = at + 8;
        // A chunk that claims more bytes than the file holds is cut at the file's end.
        const size_t end = std::min(bytes.size(), body + size);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0)
            wave->format.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body), bytes.begin() + static_cast<std::ptrdiff_t>(end));
        else if (std::memcmp(bytes.data() + at, "data", 4) == 0)
            wave->data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body), bytes.begin() + static_cast<std::ptrdiff_t>(end));
        // Chunk bodies are padded to an even length: size 5 advances by 6.
        at = body + size + (size & 1);
    }
    return wave->format.size() >= 16 && !wave->data.empty();
}

} // namespace adpcmtest
