// The classes "ZRV5MpegAudioCodec.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5MpegAudioCodec/MpegAudioDecoder.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

const RAVLO_FILTER_PIN_TYPE decoderInputs[] = {
    {MEDIATYPE_Audio, MEDIASUBTYPE_MPEG1AudioPayload},
    {MEDIATYPE_Audio, MEDIASUBTYPE_MP3},
    {MEDIATYPE_Audio, MEDIASUBTYPE_MPEG2_AUDIO},
};

const FilterClass classes[] = {
    {CLSID_VxMpegAudioDecoder, u"ZRV5 MPEG Audio Codec", MERIT_NORMAL, &CreateFilterObject<MpegAudioDecoder>,
     decoderInputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
