/*
 * Registers a fallback video decoder that takes any codec, as long as the input is compressed
 * video with a VIDEOINFOHEADER format block.
 */
#include "Platform/DirectShow/SystemFilters/AviDecompressor/AviDecompressor.h"

#include "Media/Filters/DecoderRegistration.h"
#include "Platform/Com/NewObject.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// Raw video is turned away because anyCodec would otherwise let it in, and there is nothing to
// decompress.
bool IsCompressedAviVideo(const AM_MEDIA_TYPE& type, AVCodecID codec)
{
    return type.majortype == MEDIATYPE_Video && type.formattype == FORMAT_VideoInfo && codec != AV_CODEC_ID_RAWVIDEO;
}

Media::DecoderInputRule AviRule()
{
    Media::DecoderInputRule rule;
    rule.anyCodec = true;
    rule.acceptsType = &IsCompressedAviVideo;
    return rule;
}

// GUID_NULL as subtype stands for any video subtype; AviRule does the finer choice.
const bool registered =
    Media::RegisterBuiltinDecoder(CLSID_AVIDec, u"AVI Decompressor", MERIT_UNLIKELY, {{MEDIATYPE_Video, GUID_NULL}},
                                  &CreateBuiltinObject<AviDecompressor>);

} // namespace

AviDecompressor::AviDecompressor() : DecoderFilter(CLSID_AVIDec, AviRule())
{
}
