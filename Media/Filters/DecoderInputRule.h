#pragma once
// Which compressed inputs a decoder filter takes: the codecs it decodes and,
// where the subtype or FOURCC matters beyond the codec, a test on the type.

#include "Platform/DirectShow/Interfaces/MediaTypes.h"

extern "C" {
#include <libavcodec/codec_id.h>
}

#include <vector>

namespace Media {

struct DecoderInputRule {
    std::vector<AVCodecID> codecs;
    // Every codec with a decoder, instead of the list.
    bool anyCodec = false;
    // Further test on the type; null takes every type of those codecs.
    bool (*acceptsType)(const AM_MEDIA_TYPE& type, AVCodecID codec) = nullptr;

    bool Accepts(const AM_MEDIA_TYPE& type, AVCodecID codec) const;
};

} // namespace Media
