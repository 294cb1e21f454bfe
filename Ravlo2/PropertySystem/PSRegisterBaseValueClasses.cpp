/*
 * Creates one object of each base value class and, for those listed with BuildMap, asks for the
 * class's static property map.
 */
#include "Ravlo2/PropertySystem/PSRegisterBaseValueClasses.h"

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"
#include "Ravlo2/PropertySystem/CPSPropertiesVectorImpl.h"
#include "Ravlo2/PropertySystem/CPSTemplProp.h"
#include "Ravlo2/PropertySystem/CVXBPSObjectContainer.h"
#include "Ravlo2/PropertySystem/CVXBPSPicture.h"
#include "Ravlo2/PropertySystem/PROP_BOOL.h"
#include "Ravlo2/PropertySystem/PROP_ENUM_ENTRY.h"
#include "Ravlo2/PropertySystem/PROP_STRING.h"

namespace {

template <class T>
void BuildMap()
{
    T object;
    T::GetStaticPropertyMap();
}

} // namespace

void RegisterBaseValueClasses()
{
    static bool registered = false;
    // Taken before the flag is read, so a second thread waits for the first to finish and then
    // returns.
    CPSAutoLock guard(CPSClassRegistry::GetLock());
    if (registered)
        return;
    {
        CVXBPSObjectContainer container;
        CPSPropertiesVectorImpl vector;
    }
    BuildMap<CVXBPSPicture>();
    BuildMap<CPSTemplProp<PSLong>>();
    BuildMap<CPSTemplProp<int>>();
    BuildMap<CPSTemplProp<ULONG>>();
    BuildMap<CPSTemplProp<double>>();
    BuildMap<CPSTemplProp<LONGLONG>>();
    BuildMap<PROP_STRING>();
    BuildMap<PROP_WSTRING>();
    BuildMap<PROP_BOOL>();
    BuildMap<PROP_ENUM_ENTRY>();
    // Set last: if a step above throws, the next call runs them all again.
    registered = true;
}
