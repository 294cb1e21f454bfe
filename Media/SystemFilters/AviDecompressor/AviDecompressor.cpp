/*
 * Sets up the shared decoder filter to take any codec, narrowed by a check on the media type.
 */
#include "Media/SystemFilters/AviDecompressor/AviDecompressor.h"

#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// The codec test is what refuses uncompressed pictures; other format blocks than FORMAT_VideoInfo
// are refused as well.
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

} // namespace

AviDecompressor::AviDecompressor() : DecoderFilter(CLSID_AVIDec, AviRule())
{
}
