// The classes "ZRV5AACEncoder.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5AACEncoder/AacEncoderFilter.h"

namespace {

const RAVLO_FILTER_PIN_TYPE encoderInputs[] = {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM}};

// Only created by CLSID: intelligent connect must never pick an encoder.
const FilterClass classes[] = {
    {CLSID_ZRV5AacEncoder, u"VX AAC Audio Encoder", MERIT_DO_NOT_USE, &CreateFilterObject<AacEncoderFilter>,
     encoderInputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
