#pragma once
// How an uncompressed DirectShow picture lies in a sample buffer.

#include "Platform/Win32/WinTypes.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace Media {

enum class PictureFormat { YV12, YUY2, RGB32, RGB24 };

struct PictureLayout {
    PictureFormat format = PictureFormat::YV12;
    int width = 0;
    int height = 0;
    // Bytes from one row of the first plane to the next.
    LONG stride = 0;
    // RGB pictures are stored bottom row first unless the height was negative.
    bool topDown = false;
};

// Rows of whole DWORDs for RGB (the bitmap rule), plain width for YUV.
LONG DefaultStride(PictureFormat format, int width);
PictureLayout MakeLayout(PictureFormat format, int width, int height);
// 0 when the layout is not usable (size, odd YV12 stride, stride too small).
DWORD ImageSize(const PictureLayout& layout);
AVPixelFormat PixelFormatOf(PictureFormat format);
WORD BitCountOf(PictureFormat format);

// Plane pointers and line sizes in libswscale's terms (Y, U, V for YV12).
void PlanesOf(const PictureLayout& layout, BYTE* buffer, uint8_t* planes[4], int lineSizes[4]);

} // namespace Media
