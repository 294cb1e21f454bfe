// The classes "ZRV5LPCMDecoder.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5LPCMDecoder/LpcmDecoder.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// Only the DVD subtype is listed, as plain PCM needs no decoder.
const RAVLO_FILTER_PIN_TYPE decoderInputs[] = {
    {MEDIATYPE_Audio, MEDIASUBTYPE_DVD_LPCM_AUDIO},
};

// Normal merit lets intelligent connect insert this decoder into a graph.
const FilterClass classes[] = {
    {CLSID_VxLpcmDecoder, u"VX LPCM DVD Audio decoder", MERIT_NORMAL, &CreateFilterObject<LpcmDecoder>, decoderInputs},
};

} // namespace

// The span points into the static table, so it stays valid while the module is loaded.
std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
