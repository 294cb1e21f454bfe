/*
 * Hands DecoderFilter its class and the three FFmpeg codecs it covers.
 */
#include "Filters/ZRV5MpegAudioCodec/MpegAudioDecoder.h"

MpegAudioDecoder::MpegAudioDecoder()
    : DecoderFilter(CLSID_VxMpegAudioDecoder, {{AV_CODEC_ID_MP1, AV_CODEC_ID_MP2, AV_CODEC_ID_MP3}})
{
}
