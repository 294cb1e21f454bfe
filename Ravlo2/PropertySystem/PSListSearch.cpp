/*
 * Finds items by class name or display name and sets flags on them. PSItemMatches is the one test
 * behind both SetFlag and PSFindItemIndex, so setting and searching agree on what a match is.
 * SetFlag takes the change as a callable, which lets both public setters share its walk.
 */
#include "Ravlo2/PropertySystem/PSListSearch.h"

#include "Ravlo2/PropertySystem/CPSCommonPropertyInfo.h"
#include "Ravlo2/PropertySystem/CPSDOM.h"
#include "Ravlo2/PropertySystem/CPSStaticListBase.h"

namespace {

template <class Apply>
HRESULT SetFlag(const std::vector<CPSDOM*>& items, const char* name, LONG mode, Apply apply)
{
    if (!name)
        return E_POINTER;
    if (mode == PSFIND_BY_CLASS_NAME) {
        for (CPSDOM* item : items) {
            CPSCommonPropertyInfo* info = item->AsPropertyInfo();
            if (info && PSItemMatches(item, name, mode))
                apply(info);
        }
        return S_OK;
    }
    for (CPSDOM* item : items) {
        // A match by name implies an information part, so the pointer passed on is not null. An
        // unknown mode matches nothing and ends in S_OK.
        if (PSItemMatches(item, name, mode))
            return apply(item->AsPropertyInfo());
    }
    return S_OK;
}

} // namespace

bool PSItemMatches(CPSDOM* item, const char* name, LONG mode)
{
    if (!item || !name)
        return false;
    if (mode == PSFIND_BY_CLASS_NAME)
        return item->GetClassName() == name;
    if (mode == PSFIND_BY_NAME) {
        CPSCommonPropertyInfo* info = item->AsPropertyInfo();
        return info && info->GetName() == name;
    }
    return false;
}

HRESULT PSSetItemsVisible(const std::vector<CPSDOM*>& items, const char* name, bool visible, LONG mode)
{
    return SetFlag(items, name, mode, [visible](CPSCommonPropertyInfo* info) { return info->SetVisible(visible); });
}

HRESULT PSSetItemsChangeable(const std::vector<CPSDOM*>& items, const char* name, bool changeable, LONG mode)
{
    return SetFlag(items, name, mode,
                   [changeable](CPSCommonPropertyInfo* info) { return info->SetChangeable(changeable); });
}

LONG PSFindItemIndex(const std::vector<CPSDOM*>& items, const char* name, LONG n, LONG mode)
{
    if (!name || n < 0)
        return -1;
    LONG seen = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // The counter moves on matches alone: with matches at indexes 2, 5 and 7, n = 1 passes
        // over 2 and returns 5.
        if (PSItemMatches(items[i], name, mode) && seen++ == n)
            return static_cast<LONG>(i);
    }
    return -1;
}
