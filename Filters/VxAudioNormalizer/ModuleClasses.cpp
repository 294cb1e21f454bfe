// The classes "VxAudioNormalizer.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/VxAudioNormalizer/AudioNormalizer.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// Put in by the engine where it wants it, never by intelligent connect.
const RAVLO_FILTER_PIN_TYPE normalizerInputs[] = {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM}};

const FilterClass classes[] = {
    {CLSID_VxAudioNormalizer, u"Audio Normalizer", MERIT_DO_NOT_USE, &CreateFilterObject<AudioNormalizer>,
     normalizerInputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
