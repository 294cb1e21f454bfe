// The classes "VXDeinterlacer.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/VXDeinterlacer/SimpleDeinterlacer.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// Put in by the engine where it wants it, never by intelligent connect.
const RAVLO_FILTER_PIN_TYPE deinterlacerInputs[] = {{MEDIATYPE_Video, MEDIASUBTYPE_RGB32}};

const FilterClass classes[] = {
    {CLSID_VxDeinterlacer, u"Simple video deinterlacer", MERIT_DO_NOT_USE, &CreateFilterObject<SimpleDeinterlacer>,
     deinterlacerInputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
