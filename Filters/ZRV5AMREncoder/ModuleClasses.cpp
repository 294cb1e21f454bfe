// The classes "ZRV5AMREncoder.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5AMREncoder/AmrEncoderClass.h"
#include "Filters/ZRV5AMREncoder/AmrEncoderFilter.h"

namespace {

const RAVLO_FILTER_PIN_TYPE encoderInputs[] = {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM}};

// Only created by CLSID: intelligent connect must never pick an encoder.
const FilterClass classes[] = {
    {CLSID_ZRV5AmrEncoder, u"VX AMR Encoder", MERIT_DO_NOT_USE, &CreateFilterObject<AmrEncoderFilter>, encoderInputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
