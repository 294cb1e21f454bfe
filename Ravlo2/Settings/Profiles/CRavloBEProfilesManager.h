#pragma once
// A persistable list of profiles and three-profile sets. The catalogue
// constructor fills it with the built-in profiles of one destination format;
// the vector's choice is the selected item (-1: none).

#include "Ravlo2/PropertySystem/CPSLock.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"
#include "Ravlo2/PropertySystem/CPSPropertiesVectorImpl.h"

#include "Platform/Win32/HResult.h"

class CRavloBEProfilesManager : public CPSPersistable<CRavloBEProfilesManager> {
public:
    static constexpr const char* kClassName = "CRavloBEProfilesManager";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBEProfilesManager>& map);

    CRavloBEProfilesManager() = default;
    // The catalogue of a destination format's flag (type) and group (kind).
    // *result (when not null): S_OK; E_INVALIDARG for a pair without a
    // catalogue; E_NOTIMPL for MPEG-4 (4, 2); E_OUTOFMEMORY when a profile
    // could not be built, the profiles built before it staying in the list.
    CRavloBEProfilesManager(LONG type, LONG kind, HRESULT* result);
    // Deep copy; reading the other takes its lock, so it is not const.
    CRavloBEProfilesManager(CRavloBEProfilesManager& other);
    CRavloBEProfilesManager& operator=(const CRavloBEProfilesManager&) = delete;

    // Replaces the list by deep copies of the other's items and takes its
    // choice. An item of another class, a null item or a failed copy leaves
    // the list empty.
    void Assign(CRavloBEProfilesManager& other);
    ULONG GetCount();

    LONG m_nSchemaVersion = 3;
    CPSPropertiesVectorImpl m_vProfiles;

private:
    HRESULT BuildCatalogue(LONG type, LONG kind);

    // Guards the item count during Assign and GetCount.
    CPSCriticalSection m_lock;
};
