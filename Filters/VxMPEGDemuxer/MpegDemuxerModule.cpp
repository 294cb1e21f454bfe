// VxMPEGDemuxer.ax: the module's class table.

#include "Filters/VxMPEGDemuxer/MpegDemuxer.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// The reader's subtype may be anything for ".ts" and ".vob" files: the content decides.
const RAVLO_FILTER_PIN_TYPE inputs[] = {
    {MEDIATYPE_Stream, MEDIASUBTYPE_MPEG1System},     {MEDIATYPE_Stream, MEDIASUBTYPE_MPEG1VideoCD},
    {MEDIATYPE_Stream, MEDIASUBTYPE_MPEG1Video},      {MEDIATYPE_Stream, MEDIASUBTYPE_MPEG1Audio},
    {MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_PROGRAM},   {MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_TRANSPORT},
    {MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_VIDEO},     {MEDIATYPE_Stream, GUID_NULL},
};

const FilterClass classes[] = {
    {CLSID_VxMpegDemuxer, u"VX MPEG1/2 Demuxer", MERIT_NORMAL, &CreateFilterObject<MpegDemuxer>, inputs},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses() { return classes; }
