/*
 * Lists the libavcodec decoders that DecoderFilter may use for H.263 variants.
 */
#include "Filters/ZRV5H263Decoder/H263Decoder.h"

H263Decoder::H263Decoder()
    : DecoderFilter(CLSID_VxH263Decoder, {{AV_CODEC_ID_H263, AV_CODEC_ID_H263P, AV_CODEC_ID_H263I, AV_CODEC_ID_FLV1}})
{
}
