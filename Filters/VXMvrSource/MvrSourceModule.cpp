// VXMvrSource.ax: the module's class table.

#include "Filters/VXMvrSource/MvrSource.h"

namespace {

const FilterClass classes[] = {
    {CLSID_VxMvrSource, u"VX MVR Source Filter", MERIT_DO_NOT_USE, &CreateFilterObject<MvrSource>, {}},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses() { return classes; }
