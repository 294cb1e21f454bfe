#pragma once
// Enumerations of the settings: a CPSEnumeration that can be assigned from another of its class.

#include "Ravlo2/PropertySystem/CPSEnumeration.h"
#include "Ravlo2/PropertySystem/PROP_ENUM_ENTRY.h"

template <class Derived, bool HasDependencies = true>
class CSettingsEnumeration : public CPSEnumeration<Derived, HasDependencies> {
public:
    // Texts, flags, every entry, then the list rebuilt and both indexes taken over. No notification.
    void Assign(const Derived& other)
    {
        if (&other == this)
            return;
        this->CopyInfo(other);
        const CSettingsEnumeration& source = other;
        for (size_t i = 0; i < this->m_vItems.size() && i < source.m_vItems.size(); ++i)
            *static_cast<PROP_ENUM_ENTRY*>(this->m_vItems[i]) = *static_cast<PROP_ENUM_ENTRY*>(source.m_vItems[i]);
        this->ClearItems();
        this->FillList();
        this->m_dwDefaultIndex = other.m_dwDefaultIndex;
        this->dwUserChoice = other.dwUserChoice;
    }

protected:
    CSettingsEnumeration() = default;
    ~CSettingsEnumeration() = default;
};
