#pragma once
// Lays a subpicture's bitmaps over a decoded picture, each pixel weighted by
// its colour's alpha. Works on 8-bit planar YUV of any chroma subsampling;
// a picture still shared with the decoder (a reference picture) is copied
// first, so that later pictures predicted from it stay clean.

#include "Media/FFmpegHandles.h"
#include "Media/Filters/Subpicture.h"
#include "Platform/Win32/HResult.h"

namespace Media {

// S_OK when blended (or nothing to blend), S_FALSE for a pixel format it
// cannot blend into (the picture is left alone), E_OUTOFMEMORY.
HRESULT BlendSubpicture(const Subpicture& subpicture, AVFrame& frame);

} // namespace Media
