#pragma once
// A decoded DVD subpicture: its display window and its bitmaps, with the
// colours already in video YUV so that blending needs no conversion.

#include "Platform/Win32/WinTypes.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Media {

struct SubpictureColour {
    uint8_t y = 16;
    uint8_t u = 128;
    uint8_t v = 128;
    // 0 transparent, 255 opaque.
    uint8_t alpha = 0;
};

struct SubpictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // One colour index a pixel, width bytes a row.
    std::vector<uint8_t> indices;
    std::vector<SubpictureColour> colours;
};

struct Subpicture {
    // Stream times in 100-ns units; a subpicture without an end of its own
    // lasts until the next one replaces it.
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = std::numeric_limits<REFERENCE_TIME>::max();
    // None: the subpicture clears what was shown.
    std::vector<SubpictureRect> rects;
};

} // namespace Media
