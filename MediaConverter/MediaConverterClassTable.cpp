/*
 * Lists the module's three COM classes, each with its ProgIDs, CLSID, type library id and creator,
 * in the one table that class lookup and registration share.
 */
#include "MediaConverter/MediaConverterClassTable.h"

#include "MediaConverter/CZRV5MediaConverterImpl.h"
#include "MediaConverter/CZRV5MediaConverterJobImpl.h"
#include "MediaConverter/CZRV5MediaConverterSampleProfileImpl.h"

namespace {

// The order matters to registration, which handles the type library right after the first row.
const MediaConverterClass kClasses[] = {
    {"CZRV5MediaConverter object", "CZRV5MediaConverter.object", "CZRV5MediaConverter.object.1",
     CLSID_ZRV5MediaConverter, LIBID_ZRV5MediaConverterLib, CreateMCObject<CZRV5MediaConverterImpl>},
    {"CZRV5MediaConverterSampleProfile object", "CZRV5MediaConverterSampleProfile.object",
     "CZRV5MediaConverterSampleProfile.object.1", CLSID_ZRV5MediaConverterSampleProfile, LIBID_ZRV5MediaConverterLib,
     CreateMCObject<CZRV5MediaConverterSampleProfileImpl>},
    {"CIZRV5MediaConverterJob object", "CIZRV5MediaConverterJob.object", "CIZRV5MediaConverterJob.object.1",
     CLSID_ZRV5MediaConverterJob, LIBID_ZRV5MediaConverterLib, CreateMCObject<CZRV5MediaConverterJobImpl>},
};

} // namespace

std::span<const MediaConverterClass> MediaConverterClasses()
{
    // The span views a static array, so it stays valid while the module is loaded.
    return kClasses;
}
