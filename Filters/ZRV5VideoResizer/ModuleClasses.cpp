// The classes "ZRV5VideoResizer.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5VideoResizer/VideoResizer.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// Put in by the engine where it wants it, never by intelligent connect.
const RAVLO_FILTER_PIN_TYPE resizerInputs[] = {
    {MEDIATYPE_Video, MEDIASUBTYPE_YV12},
    {MEDIATYPE_Video, MEDIASUBTYPE_YUY2},
    {MEDIATYPE_Video, MEDIASUBTYPE_RGB32},
    {MEDIATYPE_Video, MEDIASUBTYPE_RGB24},
};

const FilterClass classes[] = {
    {CLSID_VxVideoResizer, u"VX Video Resizer", MERIT_DO_NOT_USE, &CreateFilterObject<VideoResizer>, resizerInputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
