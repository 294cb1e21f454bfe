/*
 * Sets up the base decoder filter with H.264 as its one codec.
 */
#include "Filters/ZRV5x2Codec/H264Decoder.h"

H264Decoder::H264Decoder() : DecoderFilter(CLSID_VxH264Decoder, {{AV_CODEC_ID_H264}})
{
}
