// The classes "ZRV5AMRDecoder.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5AMRDecoder/AmrDecoder.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// The audio subtypes registered for the input pin: one numeric format code and two four-character
// codes.
const RAVLO_FILTER_PIN_TYPE decoderInputs[] = {
    {MEDIATYPE_Audio, MediaSubtypeFromFourCC(0x003A)},
    {MEDIATYPE_Audio, MediaSubtypeFromFourCC(MAKEFOURCC('N', 'R', 'M', 'A'))},
    {MEDIATYPE_Audio, MediaSubtypeFromFourCC(MAKEFOURCC('W', 'R', 'M', 'A'))},
};

// MERIT_NORMAL lets intelligent connect pick this decoder by itself.
const FilterClass classes[] = {
    {CLSID_VxAmrDecoder, u"VX AMR Decoder", MERIT_NORMAL, &CreateFilterObject<AmrDecoder>, decoderInputs},
};

} // namespace

// The span points into the static array, so it stays valid while the module is loaded.
std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
