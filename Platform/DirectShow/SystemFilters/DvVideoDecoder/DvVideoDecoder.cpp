/*
 * Registers the DV video decoder with the mapper during static initialisation; the constructor
 * limits the base class DecoderFilter to the one DV codec.
 */
#include "Platform/DirectShow/SystemFilters/DvVideoDecoder/DvVideoDecoder.h"

#include "Media/Filters/DecoderRegistration.h"
#include "Platform/Com/NewObject.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// Subtypes made from a FOURCC differ by case, so "DVSD" needs an entry beside the dvsd subtype.
const bool registered =
    Media::RegisterBuiltinDecoder(CLSID_DVVideoCodec, u"DV Video Decoder", MERIT_NORMAL,
                                  {{MEDIATYPE_Video, MEDIASUBTYPE_dvsd},
                                   {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('D', 'V', 'S', 'D'))},
                                   {MEDIATYPE_Video, MEDIASUBTYPE_dvhd},
                                   {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('d', 'v', 's', 'l'))}},
                                  &CreateBuiltinObject<DvVideoDecoder>);

} // namespace

DvVideoDecoder::DvVideoDecoder() : DecoderFilter(CLSID_DVVideoCodec, {{AV_CODEC_ID_DVVIDEO}})
{
}
