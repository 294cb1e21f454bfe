#pragma once
// How DVD subpicture streams look on pins: major type video, subtype
// MEDIASUBTYPE_DVD_SUBPICTURE. A source that knows the title's palette puts
// its 16 colours in the format block, 4 bytes each as the disc stores them
// (0, Y, Cr, Cb); without one the decoder's guessed colours are used.

#include "Platform/DirectShow/Base/MediaType.h"

extern "C" {
#include <libavcodec/codec_par.h>
}

#include <string>

namespace Media {

inline constexpr ULONG SUBPICTURE_PALETTE_BYTES = 16 * 4;

bool IsSubpictureStream(const AVCodecParameters& parameters);
HRESULT MakeSubpictureType(MediaType* type);
bool IsSubpictureType(const AM_MEDIA_TYPE& type);

// The format block's palette in the form of the dvdsub decoder's "palette"
// option (16 comma-separated RGB hex values); empty when there is none.
std::string SubpicturePaletteOption(const AM_MEDIA_TYPE& type);

} // namespace Media
