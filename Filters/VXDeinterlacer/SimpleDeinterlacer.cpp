/*
 * Deinterlaces RGB32 pictures by copying each one to the output buffer and then rebuilding its odd
 * rows there. The type checks admit only pairs of equal width and height, which lets one set of
 * row and byte counts serve both buffers. Rows are addressed from the top of the picture, so
 * stride and storage direction may differ between input and output.
 */
#include "Filters/VXDeinterlacer/SimpleDeinterlacer.h"

#include "Media/DecodedTypes.h"
#include "Media/PictureLayout.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <cstring>

namespace {

bool IsRgb32VideoInfo2(const MediaType& mt)
{
    return mt.majortype == MEDIATYPE_Video && mt.subtype == MEDIASUBTYPE_RGB32 && mt.formattype == FORMAT_VideoInfo2 &&
           mt.FormatAs<VIDEOINFOHEADER2>() != nullptr;
}

// Rows of the picture from the top, whichever way the buffer stores them.
BYTE* RowFromTop(const Media::PictureLayout& layout, BYTE* picture, int row)
{
    // In a bottom-up picture of 480 rows, row 0 from the top is stored as row 479.
    const int stored = layout.topDown ? row : layout.height - 1 - row;
    return picture + static_cast<ptrdiff_t>(stored) * layout.stride;
}

// Each odd row from the top becomes the mean of its neighbours; the last
// row, when odd, repeats the one above.
void BlendSecondField(const Media::PictureLayout& layout, BYTE* picture)
{
    // RGB32 takes four bytes a pixel; any padding up to the stride is left alone.
    const size_t rowBytes = static_cast<size_t>(layout.width) * 4;
    // Only odd rows are written and only even rows are read, so working in place never averages a
    // row that was already changed.
    for (int row = 1; row < layout.height; row += 2) {
        const BYTE* above = RowFromTop(layout, picture, row - 1);
        BYTE* line = RowFromTop(layout, picture, row);
        // With 480 rows, row 479 has no row below it and copies row 478.
        if (row + 1 >= layout.height) {
            std::memcpy(line, above, rowBytes);
            continue;
        }
        const BYTE* below = RowFromTop(layout, picture, row + 1);
        // The sum is computed as int, so it cannot overflow a byte. Adding 1 rounds halves up: 10
        // and 13 give 12.
        for (size_t i = 0; i < rowBytes; ++i)
            line[i] = static_cast<BYTE>((above[i] + below[i] + 1) / 2);
    }
}

} // namespace

// Copy mode goes with a Transform that reads one sample and writes another.
SimpleDeinterlacer::SimpleDeinterlacer() : TransformFilter(CLSID_VxDeinterlacer, Mode::Copy)
{
}

HRESULT SimpleDeinterlacer::CheckInputType(const MediaType& mt)
{
    Media::PictureLayout layout;
    return IsRgb32VideoInfo2(mt) && SUCCEEDED(Media::LayoutFromMediaType(mt, &layout)) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT SimpleDeinterlacer::CheckTransform(const MediaType& in, const MediaType& out)
{
    Media::PictureLayout from;
    Media::PictureLayout to;
    if (out.majortype != MEDIATYPE_Video || out.subtype != MEDIASUBTYPE_RGB32 ||
        FAILED(Media::LayoutFromMediaType(in, &from)) || FAILED(Media::LayoutFromMediaType(out, &to)))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // Stride and direction are not compared, because Transform copies row by row through each
    // buffer's own layout.
    return from.width == to.width && from.height == to.height ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT SimpleDeinterlacer::GetOutputType(int position, MediaType* mt)
{
    // Position 0 is the single type offered, derived from the input's current type.
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    HRESULT hr = mt->Set(Input()->CurrentMediaType());
    if (FAILED(hr))
        return hr;
    if (auto* info = mt->FormatAs<VIDEOINFOHEADER2>())
        info->dwInterlaceFlags = 0;
    return S_OK;
}

HRESULT SimpleDeinterlacer::Transform(IMediaSample* in, IMediaSample* out)
{
    Media::PictureLayout from;
    Media::PictureLayout to;
    // Both layouts are taken from the current types for each picture, so the copy follows the
    // types in force at that moment.
    HRESULT hr = Media::LayoutFromMediaType(Input()->CurrentMediaType(), &from);
    if (SUCCEEDED(hr))
        hr = Media::LayoutFromMediaType(Output()->CurrentMediaType(), &to);
    if (FAILED(hr))
        return hr;
    BYTE* source = nullptr;
    BYTE* target = nullptr;
    if (FAILED(in->GetPointer(&source)) || FAILED(out->GetPointer(&target)))
        return E_POINTER;
    // Both buffers must hold a whole picture, since the copy below does no bounds checks.
    if (static_cast<DWORD>(in->GetActualDataLength()) < Media::ImageSize(from) ||
        static_cast<DWORD>(out->GetSize()) < Media::ImageSize(to))
        return VFW_E_BUFFER_UNDERFLOW;
    const size_t rowBytes = static_cast<size_t>(to.width) * 4;
    for (int row = 0; row < to.height; ++row)
        std::memcpy(RowFromTop(to, target, row), RowFromTop(from, source, row), rowBytes);
    // Runs on the copy, so the input sample keeps its original rows.
    BlendSecondField(to, target);
    out->SetActualDataLength(static_cast<LONG>(Media::ImageSize(to)));
    return S_OK;
}
