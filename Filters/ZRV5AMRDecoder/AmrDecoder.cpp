/*
 * Sets up the shared decoder base for FFmpeg's two AMR codecs.
 */
#include "Filters/ZRV5AMRDecoder/AmrDecoder.h"

AmrDecoder::AmrDecoder() : DecoderFilter(CLSID_VxAmrDecoder, {{AV_CODEC_ID_AMR_NB, AV_CODEC_ID_AMR_WB}})
{
}
