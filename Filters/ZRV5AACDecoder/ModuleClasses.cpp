// The classes "ZRV5AACDecoder.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5AACDecoder/AacDecoder.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// The audio subtypes registered for the input pin, each built from a numeric format code.
const RAVLO_FILTER_PIN_TYPE decoderInputs[] = {
    {MEDIATYPE_Audio, MediaSubtypeFromFourCC(0x0AAC)},
    {MEDIATYPE_Audio, MediaSubtypeFromFourCC(0x00FF)},
    {MEDIATYPE_Audio, MediaSubtypeFromFourCC(0x1600)},
    {MEDIATYPE_Audio, MediaSubtypeFromFourCC(0x1610)},
};

// MERIT_NORMAL lets intelligent connect pick this decoder by itself.
const FilterClass classes[] = {
    {CLSID_VxAacDecoder, u"VX AAC Audio Decoder", MERIT_NORMAL, &CreateFilterObject<AacDecoder>, decoderInputs},
};

} // namespace

// The span points into the static array, so it stays valid while the module is loaded.
std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
