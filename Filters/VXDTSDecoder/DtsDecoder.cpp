/*
 * Binds the shared decoder base to one codec id, DTS.
 */
#include "Filters/VXDTSDecoder/DtsDecoder.h"

DtsDecoder::DtsDecoder() : DecoderFilter(CLSID_VxDtsDecoder, {{AV_CODEC_ID_DTS}})
{
}
