// The classes "VxCDASource.ax" serves.

#include "Filters/VxCDASource/CdAudioSource.h"

namespace {

const FilterClass classes[] = {
    // A source: callers add it themselves, intelligent connect never inserts it.
    {CLSID_VxCdAudioSource, u"VX CD Audio Source", MERIT_DO_NOT_USE, &CreateFilterObject<CdAudioSource>, {}},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses() { return classes; }
