// VXDvdPlusSource.ax: the module's class table.

#include "Filters/VXDvdPlusSource/DvdSource.h"

namespace {

const FilterClass classes[] = {
    // A source: created by its class, never inserted by intelligent connect.
    {CLSID_VxDvdPlusSource, u"VX DVD(Plus) Source Filter", MERIT_DO_NOT_USE, &CreateFilterObject<DvdSource>, {}},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses() { return classes; }
