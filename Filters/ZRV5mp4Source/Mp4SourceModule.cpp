// ZRV5mp4Source.ax: the module's class table.

#include "Filters/ZRV5mp4Source/Mp4Source.h"

namespace {

const FilterClass classes[] = {
    // A source: RenderFile picks it by content, intelligent connect never inserts it.
    {CLSID_Mp4Source, u"VX MP4 Source", MERIT_DO_NOT_USE, &CreateFilterObject<Mp4Source>, {}},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses() { return classes; }
