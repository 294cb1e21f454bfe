// The classes "VxOggVorbisEncoder.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/VxOggVorbisEncoder/VorbisEncoderFilter.h"

namespace {

const RAVLO_FILTER_PIN_TYPE encoderInputs[] = {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM}};

// Only created by CLSID: intelligent connect must never pick an encoder.
const FilterClass classes[] = {
    {CLSID_VxOggVorbisEncoder, u"Ogg Vorbis audio encoder filter.", MERIT_DO_NOT_USE,
     &CreateFilterObject<VorbisEncoderFilter>, encoderInputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
