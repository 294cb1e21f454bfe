// The classes "VxADPCMCodec.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/VxADPCMCodec/AdpcmCodecFilter.h"

namespace {

// As a decoder it takes both ADPCM formats; as an encoder callers create it by CLSID.
const RAVLO_FILTER_PIN_TYPE codecInputs[] = {
    {MEDIATYPE_Audio, MediaSubtypeFromFourCC(WAVE_FORMAT_G726_ADPCM)},
    {MEDIATYPE_Audio, MediaSubtypeFromFourCC(WAVE_FORMAT_IMA_ADPCM)},
};

const FilterClass classes[] = {
    {CLSID_VxAdpcmCodec, u"VX G726 codec", MERIT_NORMAL, &CreateFilterObject<AdpcmCodecFilter>, codecInputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
