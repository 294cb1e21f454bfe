#pragma once
// Builds the catalogue lists, finds the profile of a table row in them and
// reads the values of its codecs.

#include "ProfileCatalogueTable.h"

#include "Ravlo2/Settings/CRavloBECmVideoSettingFLV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMJPEG.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG1.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG2.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingWMV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"
#include "Ravlo2/Settings/Profiles/CRavloBEProfilesManager.h"
#include "Ravlo2/Settings/Profiles/CRavloBEThreeProfilesSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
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

// The picture size and bit rate of a video codec of any of the classes.
struct VideoValues {
    CPSTemplProp<int>* width = nullptr;
    CPSTemplProp<int>* height = nullptr;
    CPSTemplProp<int>* bitrate = nullptr;
};

template <class Codec>
bool ReadVideo(CPSDOM* item, VideoValues* values)
{
    auto* codec = dynamic_cast<Codec*>(item);
    if (codec)
        *values = {&codec->iResize_width, &codec->iResize_height, &codec->iBitrate};
    return codec != nullptr;
}

inline VideoValues VideoOf(CPSDOM* codec)
{
    VideoValues values;
    ReadVideo<CRavloBECmVideoSettingZRV5>(codec, &values) || ReadVideo<CRavloBECmVideoSettingWMV>(codec, &values) ||
        ReadVideo<CRavloBECmVideoSettingMJPEG>(codec, &values) ||
        ReadVideo<CRavloBECmVideoSettingFLV>(codec, &values) ||
        ReadVideo<CRavloBECmVideoSettingMPEG1>(codec, &values) ||
        ReadVideo<CRavloBECmVideoSettingMPEG2>(codec, &values);
    return values;
}

// The rate list of an audio codec found by its display name.
inline std::optional<long> AudioListValue(CPSDOM* codec, const char* listName)
{
    auto* list = dynamic_cast<CDSCRavloBECmLongVector*>(codec->AsStaticList()->FindItem(listName, 0, PSFIND_BY_NAME));
    if (!list)
        return std::nullopt;
    HRESULT fallback = E_FAIL;
    const long value = list->GetValue(&fallback);
    EXPECT_EQ(fallback, S_OK) << listName << " has no choice";
    return value;
}
