// The classes "VxTRnd.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/VxTRnd/TestRenderer.h"

namespace {

// Never inserted by intelligent connect: callers add it themselves.
const RAVLO_FILTER_PIN_TYPE rendererInputs[] = {{GUID_NULL, GUID_NULL}};

const FilterClass classes[] = {
    {CLSID_VxTestRenderer, u"VX Test Renderer", MERIT_DO_NOT_USE, &CreateFilterObject<TestRenderer>, rendererInputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
