/*
 * Sets up the shared decoder base for FFmpeg's AAC and LATM AAC codecs.
 */
#include "Filters/ZRV5AACDecoder/AacDecoder.h"

AacDecoder::AacDecoder() : DecoderFilter(CLSID_VxAacDecoder, {{AV_CODEC_ID_AAC, AV_CODEC_ID_AAC_LATM}})
{
}
