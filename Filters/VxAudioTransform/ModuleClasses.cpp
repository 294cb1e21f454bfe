// The classes "VxAudioTransform.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/VxAudioTransform/AudioTransform.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// Put in by the engine where it wants it, never by intelligent connect.
const RAVLO_FILTER_PIN_TYPE transformInputs[] = {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM}};

const FilterClass classes[] = {
    {CLSID_VxAudioTransform, u"Audio format transformation filter.", MERIT_DO_NOT_USE,
     &CreateFilterObject<AudioTransform>, transformInputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
