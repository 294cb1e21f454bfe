#include "Mp4WriterFilter.h"

#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

const RAVLO_FILTER_PIN_TYPE inputs[] = {{MEDIATYPE_Video, GUID_NULL}, {MEDIATYPE_Audio, GUID_NULL}};
// Writers are placed by the engine, never by intelligent connect.
const FilterClass classes[] = {
    {CLSID_VxMp4Writer, u"VX Mp4 Writer", MERIT_DO_NOT_USE, &CreateFilterObject<Mp4WriterFilter>, inputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
