#include "Ravlo2/Settings/Profiles/CRavloBEProfilesManager.h"

#include "Ravlo2/Settings/Profiles/CRavloBEThreeProfilesSet.h"
#include "Ravlo2/Settings/Profiles/ProfileCatalogue.h"
#include "Ravlo2/Settings/RegisterPersistableClasses.h"

#include <memory>
#include <new>

namespace {

// A deep copy of a profile or a set, or null for another class or no memory.
std::unique_ptr<CPSDOM> CopyItem(CPSDOM* item)
{
    try {
        const std::string className = item->GetClassName();
        if (className == CRavloBEProfile::kClassName)
            return std::make_unique<CRavloBEProfile>(item);
        if (className == CRavloBEThreeProfilesSet::kClassName)
            return std::make_unique<CRavloBEThreeProfilesSet>(item);
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

} // namespace

void CRavloBEProfilesManager::DescribeProperties(CPSPropertyMapBuilder<CRavloBEProfilesManager>& map)
{
    map.Add("m_vProfiles", &CRavloBEProfilesManager::m_vProfiles);
    map.Add("m_nSchemaVersion", &CRavloBEProfilesManager::m_nSchemaVersion);
}

CRavloBEProfilesManager::CRavloBEProfilesManager(LONG type, LONG kind, HRESULT* result)
{
    const HRESULT hr = BuildCatalogue(type, kind);
    if (result)
        *result = hr;
}

CRavloBEProfilesManager::CRavloBEProfilesManager(CRavloBEProfilesManager& other) : CPSPersistable(other)
{
    Assign(other);
}

HRESULT CRavloBEProfilesManager::BuildCatalogue(LONG type, LONG kind)
{
    if (type == 0 || kind == 0)
        return E_INVALIDARG;
    // The builders create codec settings by class name.
    RegisterPersistableClasses();
    if (type == 1 && kind == 2)
        return BuildAviCatalogue(m_vProfiles);
    if (type == 2 && kind == 1)
        return Build3GPPProfiles(m_vProfiles);
    if (type == 4 && kind == 2)
        return E_NOTIMPL;
    if (type == 16 && kind == 1)
        return BuildMpeg1SystemProfile(m_vProfiles);
    if (type == 32 && kind == 1)
        return BuildMpeg2ProgramProfile(m_vProfiles);
    if (kind == 3)
        return BuildDeviceCatalogue(m_vProfiles);
    return E_INVALIDARG;
}

void CRavloBEProfilesManager::Assign(CRavloBEProfilesManager& other)
{
    if (&other == this)
        return;
    CPSAutoLock guard(m_lock);
    m_nSchemaVersion = other.m_nSchemaVersion;
    m_vProfiles.RemoveAll();
    ULONG count = 0;
    {
        CPSAutoLock otherGuard(other.m_lock);
        count = other.m_vProfiles.GetCount();
    }
    for (ULONG i = 0; i < count; ++i) {
        CPSDOM* item = other.m_vProfiles.GetItem(i);
        if (!item)
            break;
        std::unique_ptr<CPSDOM> copy = CopyItem(item);
        if (!copy)
            break;
        // AddItem destroys the object itself on E_OUTOFMEMORY.
        const HRESULT hr = m_vProfiles.AddItem(copy.get());
        if (hr == E_OUTOFMEMORY) {
            copy.release();
            break;
        }
        if (FAILED(hr))
            break;
        copy.release();
    }
    if (m_vProfiles.GetCount() == count) {
        LONG choice = -1;
        {
            CPSAutoLock otherGuard(other.m_lock);
            choice = other.m_vProfiles.GetChoice();
        }
        // A list without a choice keeps none.
        if (choice >= 0)
            m_vProfiles.SetChoice(choice);
        else
            m_vProfiles.m_lChoice = choice;
    } else {
        m_vProfiles.RemoveAll();
    }
}

ULONG CRavloBEProfilesManager::GetCount()
{
    CPSAutoLock guard(m_lock);
    return m_vProfiles.GetCount();
}
