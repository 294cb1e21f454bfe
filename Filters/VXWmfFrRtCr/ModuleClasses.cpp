// The classes "VXWmfFrRtCr.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/VXWmfFrRtCr/FrameRateCorrector.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// Put in by the engine where it wants it, never by intelligent connect.
const RAVLO_FILTER_PIN_TYPE correctorInputs[] = {
    {MEDIATYPE_Video, MEDIASUBTYPE_YV12},
    {MEDIATYPE_Video, MEDIASUBTYPE_YUY2},
    {MEDIATYPE_Video, MEDIASUBTYPE_RGB32},
    {MEDIATYPE_Video, MEDIASUBTYPE_RGB24},
};

const FilterClass classes[] = {
    {CLSID_VxFrameRateCorrector, u"MS WMF Frame Rate Corrector", MERIT_DO_NOT_USE,
     &CreateFilterObject<FrameRateCorrector>, correctorInputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
