/*
 * Ties DecoderFilter to libavcodec's DVD PCM decoder alone.
 */
#include "Filters/ZRV5LPCMDecoder/LpcmDecoder.h"

LpcmDecoder::LpcmDecoder() : DecoderFilter(CLSID_VxLpcmDecoder, {{AV_CODEC_ID_PCM_DVD}})
{
}
