// The classes "VxMpegDc.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/VxMpegDc/MpegVideoDecoder.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// The first input's types only: the subpicture input is connected by hand.
const RAVLO_FILTER_PIN_TYPE decoderInputs[] = {
    {MEDIATYPE_Video, MEDIASUBTYPE_MPEG1Packet},
    {MEDIATYPE_Video, MEDIASUBTYPE_MPEG1Payload},
    {MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO},
};

const FilterClass classes[] = {
    {CLSID_VxMpegVideoDecoder, u"Kestrava MPEG Video Decoder", MERIT_NORMAL, &CreateFilterObject<MpegVideoDecoder>,
     decoderInputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
