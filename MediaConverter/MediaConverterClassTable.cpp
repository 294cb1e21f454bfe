#include "MediaConverter/MediaConverterClassTable.h"

namespace {

const MediaConverterClass kClasses[] = {
    {"CZRV5MediaConverter object", "CZRV5MediaConverter.object", "CZRV5MediaConverter.object.1",
     CLSID_ZRV5MediaConverter, LIBID_ZRV5MediaConverterLib, nullptr},
    {"CZRV5MediaConverterSampleProfile object", "CZRV5MediaConverterSampleProfile.object",
     "CZRV5MediaConverterSampleProfile.object.1", CLSID_ZRV5MediaConverterSampleProfile, LIBID_ZRV5MediaConverterLib,
     nullptr},
    {"CIZRV5MediaConverterJob object", "CIZRV5MediaConverterJob.object", "CIZRV5MediaConverterJob.object.1",
     CLSID_ZRV5MediaConverterJob, LIBID_ZRV5MediaConverterLib, nullptr},
};

} // namespace

std::span<const MediaConverterClass> MediaConverterClasses()
{
    return kClasses;
}
