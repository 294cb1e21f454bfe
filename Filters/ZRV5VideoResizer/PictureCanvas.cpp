/*
 * Reduces each picture format to a table of planes made of fixed-size units, so that one set of
 * loops serves planar, packed and RGB pictures. ShapeOf supplies the table, ViewOf combines it
 * with a buffer's plane pointers and line sizes, and FillBlack and Place work on those views.
 * PartPlanes only shifts pointers and copies no pixels. Offsets must be even, since chroma samples
 * and YUY2 units span two pixels.
 */
#include "Filters/ZRV5VideoResizer/PictureCanvas.h"

#include <cstring>

namespace Resizer {

namespace {

// One plane of a picture format: pixels are grouped into units of
// unitPixels (YUY2 packs two), each unitBytes long.
struct PlaneShape {
    // The shifts are the base-2 logarithm of the chroma subsampling: 1 means half as many samples
    // along that axis.
    int xShift;
    int yShift;
    int unitPixels;
    int unitBytes;
    // One black unit; only its first unitBytes bytes are used.
    BYTE black[4];
};

struct FormatShape {
    int planes;
    PlaneShape plane[3];
};

FormatShape ShapeOf(Media::PictureFormat format)
{
    switch (format) {
    case Media::PictureFormat::YV12:
        // Both chroma planes have the same shape, so their order does not matter here. Black is
        // luma 16 with neutral chroma 128.
        return {3, {{0, 0, 1, 1, {16}}, {1, 1, 1, 1, {128}}, {1, 1, 1, 1, {128}}}};
    case Media::PictureFormat::YUY2:
        return {1, {{0, 0, 2, 4, {16, 128, 16, 128}}}};
    case Media::PictureFormat::RGB32:
        return {1, {{0, 0, 1, 4, {0, 0, 0, 0}}}};
    case Media::PictureFormat::RGB24:
        return {1, {{0, 0, 1, 3, {0, 0, 0}}}};
    }
    // Any other format has no planes, so the loops over planes do nothing.
    return {0, {}};
}

// A plane as rows of units from the top.
struct PlaneView {
    BYTE* top;
    int lineSize;
    int units;
    int rows;
    const PlaneShape* shape;

    // The offset is computed in ptrdiff_t, which also carries a negative line size.
    BYTE* Row(int row) const { return top + static_cast<ptrdiff_t>(row) * lineSize; }
    BYTE* Unit(int row, int unit) const { return Row(row) + static_cast<ptrdiff_t>(unit) * shape->unitBytes; }
};

// Rounds down. For x = 6 this gives unit 6 in YV12 luma, 3 in its chroma and 3 in YUY2.
int UnitsOf(const PlaneShape& shape, int pixels)
{
    return (pixels >> shape.xShift) / shape.unitPixels;
}

int RowsOf(const PlaneShape& shape, int pixels)
{
    return pixels >> shape.yShift;
}

// The view keeps a pointer into shape, so the FormatShape must outlive it; never pass a temporary.
// A 5 by 5 YV12 picture gets 3 by 3 chroma samples.
PlaneView ViewOf(const Media::PictureLayout& layout, BYTE* buffer, const FormatShape& shape, int plane)
{
    uint8_t* planes[4];
    int lineSizes[4];
    Media::PlanesOf(layout, buffer, planes, lineSizes);
    const PlaneShape& p = shape.plane[plane];
    // Subsampled chroma rounds up; YUY2's pixel pairs round down, as its rows hold whole pairs.
    const int pixels = (layout.width + (1 << p.xShift) - 1) >> p.xShift;
    return {planes[plane], lineSizes[plane], pixels / p.unitPixels, (layout.height + (1 << p.yShift) - 1) >> p.yShift,
            &p};
}

void FillUnits(const PlaneView& view, int row, int firstUnit, int count, const BYTE* unit)
{
    for (int i = 0; i < count; ++i)
        std::memcpy(view.Unit(row, firstUnit + i), unit, static_cast<size_t>(view.shape->unitBytes));
}

} // namespace

void PartPlanes(const Media::PictureLayout& layout, const BYTE* buffer, const PixelRect& rect, uint8_t* planes[4],
                int lineSizes[4])
{
    // libswscale only reads the source planes.
    Media::PlanesOf(layout, const_cast<BYTE*>(buffer), planes, lineSizes);
    const FormatShape shape = ShapeOf(layout.format);
    for (int p = 0; p < shape.planes; ++p) {
        const PlaneShape& s = shape.plane[p];
        // Line sizes stay those of the full picture. For a corner at (16, 8) in YV12, luma moves 8
        // lines and 16 bytes, each chroma plane 4 lines and 8 bytes.
        planes[p] += static_cast<ptrdiff_t>(RowsOf(s, rect.y)) * lineSizes[p] +
                     static_cast<ptrdiff_t>(UnitsOf(s, rect.x)) * s.unitBytes;
    }
}

void FillBlack(const Media::PictureLayout& layout, BYTE* buffer)
{
    const FormatShape shape = ShapeOf(layout.format);
    for (int p = 0; p < shape.planes; ++p) {
        const PlaneView view = ViewOf(layout, buffer, shape, p);
        for (int row = 0; row < view.rows; ++row)
            FillUnits(view, row, 0, view.units, view.shape->black);
    }
}

void Place(const Media::PictureLayout& partLayout, const BYTE* part, const Media::PictureLayout& layout,
           BYTE* picture, int x, int y)
{
    // One shape serves both pictures, which is why their formats must match.
    const FormatShape shape = ShapeOf(layout.format);
    for (int p = 0; p < shape.planes; ++p) {
        // The part is only read.
        const PlaneView from = ViewOf(partLayout, const_cast<BYTE*>(part), shape, p);
        const PlaneView to = ViewOf(layout, picture, shape, p);
        const int firstUnit = UnitsOf(shape.plane[p], x);
        const int firstRow = RowsOf(shape.plane[p], y);
        const size_t bytes = static_cast<size_t>(from.units) * shape.plane[p].unitBytes;
        // Copied row by row because the two line sizes may differ. Nothing is clipped: a part that
        // does not fit would be written outside the picture.
        for (int row = 0; row < from.rows; ++row)
            std::memcpy(to.Unit(firstRow + row, firstUnit), from.Row(row), bytes);
    }
}

} // namespace Resizer
