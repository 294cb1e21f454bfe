/*
 * Registers the decoder base class for a single codec, libavcodec's Motion JPEG.
 */
#include "Media/SystemFilters/MjpegDecompressor/MjpegDecompressor.h"

MjpegDecompressor::MjpegDecompressor() : DecoderFilter(CLSID_MjpegDec, {{AV_CODEC_ID_MJPEG}})
{
}
