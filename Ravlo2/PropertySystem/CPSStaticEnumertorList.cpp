#include "Ravlo2/PropertySystem/CPSStaticEnumertorList.h"

#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/PROP_ENUM_ENTRY.h"

PROP_ENUM_ENTRY* CPSStaticEnumertorList::EntryAt(ULONG index)
{
    return dynamic_cast<PROP_ENUM_ENTRY*>(GetItem(index));
}

HRESULT CPSStaticEnumertorList::SetChoice(LONG index)
{
    if (index < 0 || static_cast<ULONG>(index) >= GetCount())
        return E_FAIL;
    const ULONG choice = static_cast<ULONG>(index);
    if (!m_pDependencies) {
        dwUserChoice = choice;
        return S_OK;
    }
    if (choice != dwUserChoice) {
        dwUserChoice = choice;
        m_pDependencies->Notify(m_pSelf);
    }
    return S_OK;
}

LONG CPSStaticEnumertorList::GetSelectedValue(HRESULT* outcome)
{
    HRESULT result = S_OK;
    LONG value = -2147483647;
    if (PROP_ENUM_ENTRY* chosen = EntryAt(dwUserChoice)) {
        value = chosen->lValue;
    } else if (PROP_ENUM_ENTRY* fallback = EntryAt(m_dwDefaultIndex)) {
        value = fallback->lValue;
        result = S_FALSE;
    } else {
        result = E_FAIL;
    }
    if (outcome)
        *outcome = result;
    return value;
}

HRESULT CPSStaticEnumertorList::SelectByValue(LONG value)
{
    for (ULONG i = 0; i < GetCount(); ++i) {
        PROP_ENUM_ENTRY* entry = EntryAt(i);
        if (entry && entry->lValue == value) {
            SetChoice(static_cast<LONG>(i));
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CPSStaticEnumertorList::SetEntryVisibleByValue(LONG value, bool visible)
{
    PROP_ENUM_ENTRY* entry = FindEntryByValue(value);
    if (!entry)
        return E_FAIL;
    entry->SetVisible(visible);
    return S_OK;
}

PROP_ENUM_ENTRY* CPSStaticEnumertorList::FindEntryByValue(LONG value)
{
    for (ULONG i = 0; i < GetCount(); ++i) {
        PROP_ENUM_ENTRY* entry = EntryAt(i);
        if (entry && entry->lValue == value)
            return entry;
    }
    return nullptr;
}
