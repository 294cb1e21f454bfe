#pragma once
// Builds the catalogue lists and finds the profile of a table row in them.

#include "ProfileCatalogueTable.h"

#include "Ravlo2/Settings/Profiles/CRavloBEProfilesManager.h"
#include "Ravlo2/Settings/Profiles/CRavloBEThreeProfilesSet.h"

#include <cstring>
#include <map>
#include <memory>
#include <utility>

// Each list built once per process and kept.
inline CRavloBEProfilesManager& BuiltCatalogue(CatalogueList list)
{
    static std::map<std::pair<long, long>, std::unique_ptr<CRavloBEProfilesManager>> built;
    auto& manager = built[{list.type, list.kind}];
    if (!manager)
        manager = std::make_unique<CRavloBEProfilesManager>(list.type, list.kind, nullptr);
    return *manager;
}

// Null when the list has no such item or member.
inline CRavloBEProfile* FindCatalogueProfile(CRavloBEProfilesManager& catalogue, const CatalogueProfileRow& row)
{
    CPSDOM* item = catalogue.m_vProfiles.GetItem(row.item);
    if (row.member < 0)
        return dynamic_cast<CRavloBEProfile*>(item);
    auto* set = dynamic_cast<CRavloBEThreeProfilesSet*>(item);
    return set ? dynamic_cast<CRavloBEProfile*>(set->GetItem(static_cast<ULONG>(row.member))) : nullptr;
}

inline const CatalogueProfileRow* FindCatalogueRow(const char* label)
{
    for (const CatalogueProfileRow& row : CatalogueProfiles()) {
        if (std::strcmp(row.label, label) == 0)
            return &row;
    }
    return nullptr;
}
