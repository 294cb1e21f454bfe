#pragma once
// Drawing on a whole DirectShow picture buffer plane by plane: the black
// background, and smaller pictures placed into it. Rectangles have even
// corners and sizes.

#include "Filters/ZRV5VideoResizer/ResizeGeometry.h"
#include "Media/PictureLayout.h"

namespace Resizer {

// libswscale's plane pointers and line sizes for the part rect of a picture.
void PartPlanes(const Media::PictureLayout& layout, const BYTE* buffer, const PixelRect& rect, uint8_t* planes[4],
                int lineSizes[4]);
void FillBlack(const Media::PictureLayout& layout, BYTE* buffer);
// Puts the whole picture 'part' (same format) into 'picture' with its top
// left corner at (x, y); it must fit.
void Place(const Media::PictureLayout& partLayout, const BYTE* part, const Media::PictureLayout& layout,
           BYTE* picture, int x, int y);

} // namespace Resizer
