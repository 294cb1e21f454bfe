/*
 * Computes strides, sizes and plane addresses for uncompressed pictures held in one contiguous
 * buffer. The functions keep no state and meet in PictureLayout: MakeLayout fills one, ImageSize
 * validates it and PlanesOf turns it into pointers. ImageSize has to accept a layout before
 * PlanesOf is used, because PlanesOf checks nothing itself.
 */
#include "Media/PictureLayout.h"

namespace Media {

namespace {

// The fewest bytes that hold a row. YUV widths round up to even, since chroma is shared by two
// pixels: width 5 needs 6 bytes in YV12, 12 in YUY2, 20 in RGB32 and 15 in RGB24.
LONG MinimumStride(PictureFormat format, int width)
{
    switch (format) {
    case PictureFormat::YV12:
        return width + (width & 1);
    case PictureFormat::YUY2:
        return (width + (width & 1)) * 2;
    case PictureFormat::RGB32:
        return width * 4;
    case PictureFormat::RGB24:
        return width * 3;
    }
    return 0;
}

bool IsRgb(PictureFormat format)
{
    return format == PictureFormat::RGB32 || format == PictureFormat::RGB24;
}

} // namespace

LONG DefaultStride(PictureFormat format, int width)
{
    const LONG minimum = MinimumStride(format, width);
    // Rounds RGB up to a multiple of 4: an RGB24 row of width 5 grows from 15 to 16 bytes.
    return IsRgb(format) ? (minimum + 3) & ~3 : minimum;
}

PictureLayout MakeLayout(PictureFormat format, int width, int height)
{
    return PictureLayout{format, width, height, DefaultStride(format, width), false};
}

DWORD ImageSize(const PictureLayout& layout)
{
    // With these limits the largest result is 1.5 * 65536 * 16384, about 1.6 billion, so the DWORD
    // arithmetic below cannot overflow.
    constexpr int MAX_DIMENSION = 16384;
    if (layout.width <= 0 || layout.height <= 0 || layout.width > MAX_DIMENSION || layout.height > MAX_DIMENSION)
        return 0;
    if (layout.stride < MinimumStride(layout.format, layout.width) || layout.stride > MAX_DIMENSION * 4)
        return 0;
    const DWORD rows = static_cast<DWORD>(layout.height);
    const DWORD stride = static_cast<DWORD>(layout.stride);
    if (layout.format == PictureFormat::YV12) {
        if (stride & 1)
            return 0;
        // For 640x480 with stride 640 this is 307200 + 2 * 320 * 240 = 460800.
        return stride * rows + 2 * (stride / 2) * ((rows + 1) / 2);
    }
    return stride * rows;
}

AVPixelFormat PixelFormatOf(PictureFormat format)
{
    switch (format) {
    case PictureFormat::YV12:
        return AV_PIX_FMT_YUV420P;
    case PictureFormat::YUY2:
        return AV_PIX_FMT_YUYV422;
    case PictureFormat::RGB32:
        // Windows RGB pictures store blue first in memory, hence the BGR names.
        return AV_PIX_FMT_BGRA;
    case PictureFormat::RGB24:
        return AV_PIX_FMT_BGR24;
    }
    return AV_PIX_FMT_NONE;
}

WORD BitCountOf(PictureFormat format)
{
    switch (format) {
    case PictureFormat::YV12:
        return 12;
    case PictureFormat::YUY2:
        return 16;
    case PictureFormat::RGB32:
        return 32;
    case PictureFormat::RGB24:
        return 24;
    }
    return 0;
}

void PlanesOf(const PictureLayout& layout, BYTE* buffer, uint8_t* planes[4], int lineSizes[4])
{
    for (int i = 0; i < 4; ++i) {
        planes[i] = nullptr;
        lineSizes[i] = 0;
    }
    const LONG stride = layout.stride;
    if (layout.format == PictureFormat::YV12) {
        // YV12 keeps V before U.
        const LONG chromaStride = stride / 2;
        // At 640x480 with stride 640, V starts at byte 307200 and U at 384000.
        BYTE* v = buffer + static_cast<size_t>(stride) * layout.height;
        BYTE* u = v + static_cast<size_t>(chromaStride) * ((layout.height + 1) / 2);
        planes[0] = buffer;
        planes[1] = u;
        planes[2] = v;
        lineSizes[0] = stride;
        lineSizes[1] = chromaStride;
        lineSizes[2] = chromaStride;
        return;
    }
    if (IsRgb(layout.format) && !layout.topDown) {
        // Starts at the last stored row, which is the top of the picture, and steps backwards, so
        // users of the planes see the picture upright without a separate flip.
        planes[0] = buffer + static_cast<size_t>(stride) * (layout.height - 1);
        lineSizes[0] = -stride;
        return;
    }
    planes[0] = buffer;
    lineSizes[0] = stride;
}

} // namespace Media
