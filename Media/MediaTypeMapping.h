#pragma once
// Codec parameters to DirectShow media types and back, with the codec's
// extra data where DirectShow carries it: after the BITMAPINFOHEADER, in
// the MPEG video sequence header, after the WAVEFORMATEX.

#include "Media/ContainerKind.h"
#include "Platform/DirectShow/Base/MediaType.h"

extern "C" {
#include <libavcodec/codec_par.h>
}

namespace Media {

// The type a splitter offers for a stream. frameRate may be {0, 1} when
// unknown. AVI, WAVE and ASF streams keep the file's FOURCC or wave tag.
HRESULT MediaTypeFromCodec(const AVCodecParameters& parameters, AVRational frameRate, ContainerKind container,
                           MediaType* type);

// What a decoder needs from a media type: codec, sizes, rates, extra data.
// frameRate receives the rate AvgTimePerFrame gives ({0, 1} when none).
HRESULT CodecFromMediaType(const AM_MEDIA_TYPE& type, AVCodecParameters* parameters, AVRational* frameRate);

} // namespace Media
