// The classes "ZRV5MJPEGCodec.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5MJPEGCodec/MjpegEncoderFilter.h"

namespace {

// Callers create the encoder by its CLSID; intelligent connect never picks it.
const FilterClass classes[] = {
    {CLSID_Zrv5MjpegEncoder, u"ZRV5 MJPEG Encoder", MERIT_DO_NOT_USE, &CreateFilterObject<MjpegEncoderFilter>, {}},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
