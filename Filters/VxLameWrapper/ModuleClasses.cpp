// The classes "VxLameWrapper.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/VxLameWrapper/LameEncoderFilter.h"

namespace {

const RAVLO_FILTER_PIN_TYPE encoderInputs[] = {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM}};

// Only created by CLSID: intelligent connect must never pick an encoder.
const FilterClass classes[] = {
    {CLSID_VxLameWrapper, u"VX LameWrapper", MERIT_DO_NOT_USE, &CreateFilterObject<LameEncoderFilter>, encoderInputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
