#include "AudioWriterFilter.h"

#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

const RAVLO_FILTER_PIN_TYPE inputs[] = {{MEDIATYPE_Audio, GUID_NULL}};
// Writers are placed by the engine, never by intelligent connect.
const FilterClass classes[] = {
    {CLSID_VxAudioWriter, u"VX Audio Writer", MERIT_DO_NOT_USE, &CreateFilterObject<AudioWriterFilter>, inputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
