// ZRV5FlashDemuxer.ax: the module's class table.

#include "Filters/ZRV5FlashDemuxer/FlashDemuxer.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// File readers name no subtype for FLV: any byte stream is tried, the content decides.
const RAVLO_FILTER_PIN_TYPE inputs[] = {{MEDIATYPE_Stream, GUID_NULL}};

const FilterClass classes[] = {
    {CLSID_FlashDemuxer, u"Flash Demuxer", MERIT_NORMAL, &CreateFilterObject<FlashDemuxer>, inputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses() { return classes; }
