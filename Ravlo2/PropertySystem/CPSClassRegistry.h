#pragma once
// Process-wide map from class name to creator, through which documents turn
// element names into fresh objects. Names compare exactly (byte-wise).

#include "Ravlo2/PropertySystem/CPSDOM.h"
#include "Ravlo2/PropertySystem/CPSLock.h"

#include <string>

using PFN_PSCreateObject = CPSDOM* (*)();

class CPSClassRegistry {
public:
    // The first registration of a name wins; later ones are ignored.
    static void RegisterCreator(const std::string& className, PFN_PSCreateObject creator);
    // A new object owned by the caller, or null for an unknown name or a
    // creator that ran out of memory.
    static CPSDOM* CreateObjectByClassName(const std::string& className);
    // The registry's recursive lock, for registration steps that must not
    // interleave with other threads.
    static CPSCriticalSection& GetLock();
};
