/*
 * Registers the Motion JPEG decoder during static initialisation; the base class DecoderFilter
 * does the work, limited by the constructor to the MJPEG codec.
 */
#include "Platform/DirectShow/SystemFilters/MjpegDecompressor/MjpegDecompressor.h"

#include "Media/Filters/DecoderRegistration.h"
#include "Platform/Com/NewObject.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// The mapper's type and the constructor's codec must describe the same format.
const bool registered = Media::RegisterBuiltinDecoder(CLSID_MjpegDec, u"MJPEG Decompressor", MERIT_NORMAL,
                                                      {{MEDIATYPE_Video, MEDIASUBTYPE_MJPG}},
                                                      &CreateBuiltinObject<MjpegDecompressor>);

} // namespace

MjpegDecompressor::MjpegDecompressor() : DecoderFilter(CLSID_MjpegDec, {{AV_CODEC_ID_MJPEG}})
{
}
