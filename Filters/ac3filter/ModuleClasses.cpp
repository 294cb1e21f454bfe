// The classes "ac3filter.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/ac3filter/Ac3Decoder.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// The helper takes a number, so a plain numeric format code goes through it just as a packed
// FOURCC does.
const RAVLO_FILTER_PIN_TYPE decoderInputs[] = {
    {MEDIATYPE_Audio, MEDIASUBTYPE_DOLBY_AC3},         {MEDIATYPE_Audio, MediaSubtypeFromFourCC(0x2000)},
    {MEDIATYPE_Audio, MediaSubtypeFromFourCC(0x0092)}, {MEDIATYPE_Audio, MediaSubtypeFromFourCC(0x0240)},
    {MEDIATYPE_Audio, MediaSubtypeFromFourCC(0x0241)},
};

// At MERIT_NORMAL automatic graph building may choose this decoder for the types above.
const FilterClass classes[] = {
    {CLSID_VxAc3Decoder, u"AC3 Decoder", MERIT_NORMAL, &CreateFilterObject<Ac3Decoder>, decoderInputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
