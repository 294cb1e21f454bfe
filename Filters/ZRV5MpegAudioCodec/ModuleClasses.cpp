// The classes "ZRV5MpegAudioCodec.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5MpegAudioCodec/MpegAudioDecoder.h"
#include "Filters/ZRV5MpegAudioCodec/MpegLayer2Encoder.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// These types only advertise the decoder's input.
const RAVLO_FILTER_PIN_TYPE decoderInputs[] = {
    {MEDIATYPE_Audio, MEDIASUBTYPE_MPEG1AudioPayload},
    {MEDIATYPE_Audio, MEDIASUBTYPE_MP3},
    {MEDIATYPE_Audio, MEDIASUBTYPE_MPEG2_AUDIO},
};

// PCM is all that is advertised here; MpegLayer2Encoder::CheckPcmFormat narrows it to six sample
// rates and at most two channels.
const RAVLO_FILTER_PIN_TYPE encoderInputs[] = {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM}};

// Both entries carry the same name, so the CLSID is what tells them apart.
const FilterClass classes[] = {
    {CLSID_VxMpegAudioDecoder, u"ZRV5 MPEG Audio Codec", MERIT_NORMAL, &CreateFilterObject<MpegAudioDecoder>,
     decoderInputs},
    // Only created by CLSID: intelligent connect must never pick an encoder.
    {CLSID_ZRV5MpegLayer2Encoder, u"ZRV5 MPEG Audio Codec", MERIT_DO_NOT_USE, &CreateFilterObject<MpegLayer2Encoder>,
     encoderInputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    // The span points into the static table, so it stays valid while the module is loaded.
    return classes;
}
