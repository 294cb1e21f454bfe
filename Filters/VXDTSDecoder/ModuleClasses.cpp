// The classes "VXDTSDecoder.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/VXDTSDecoder/DtsDecoder.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// Static storage matters: the class row and the registration table point into this array.
const RAVLO_FILTER_PIN_TYPE decoderInputs[] = {
    {MEDIATYPE_Audio, MediaSubtypeFromFourCC(0xFFAA)},
    {MEDIATYPE_Audio, MediaSubtypeFromFourCC(0x2001)},
    {MEDIATYPE_Audio, MEDIASUBTYPE_DTS},
};

// The row gives no scope, so it takes the struct's default, RAVLO_SCOPE_CLASS_AND_FILTER.
const FilterClass classes[] = {
    {CLSID_VxDtsDecoder, u"DTS Audio decoder", MERIT_NORMAL, &CreateFilterObject<DtsDecoder>, decoderInputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
