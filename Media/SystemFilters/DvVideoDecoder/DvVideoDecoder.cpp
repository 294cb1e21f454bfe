/*
 * Registers the decoder base class for a single codec, libavcodec's DV video.
 */
#include "Media/SystemFilters/DvVideoDecoder/DvVideoDecoder.h"

DvVideoDecoder::DvVideoDecoder() : DecoderFilter(CLSID_DVVideoCodec, {{AV_CODEC_ID_DVVIDEO}})
{
}
