// The classes "ZRV5Mpeg2Codec.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5Mpeg2Codec/MpegVideoEncoderFilter.h"

namespace {

// The settings' encoder identifier: the same encoder under its own class.
class MpegVideoCodecFilter final : public MpegVideoEncoderFilter {
public:
    MpegVideoCodecFilter() : MpegVideoEncoderFilter(CLSID_Zrv5MpegVideoCodec) {}
};

// Callers create the encoder by its CLSID; intelligent connect never picks it.
const FilterClass classes[] = {
    {CLSID_Zrv5MpegVideoEncoder, u"ZRV5 MPEG1/2 Vedeo  Codec", MERIT_DO_NOT_USE,
     &CreateFilterObject<MpegVideoEncoderFilter>, {}},
    {CLSID_Zrv5MpegVideoCodec, u"ZRV5 MPEG1/2 Vedeo  Codec", MERIT_DO_NOT_USE,
     &CreateFilterObject<MpegVideoCodecFilter>, {}},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
