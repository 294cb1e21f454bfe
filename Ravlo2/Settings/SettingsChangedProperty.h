#pragma once
// The common opening of the settings' change handlers: which property
// changed, by its display name, or why there is nothing to do.

#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfo.h"
#include "Ravlo2/PropertySystem/CPSDOM.h"

#include <string>

// E_POINTER for null; S_FALSE for an object without information or change
// part, or one that controls nothing; S_OK with *name set otherwise.
inline HRESULT GetChangedPropertyName(CPSDOM* changed, const std::string** name)
{
    if (!changed)
        return E_POINTER;
    CPSCommonPropertyInfo* info = changed->AsPropertyInfo();
    CPSCommonPropertyDependencies* dependencies = changed->AsDependencies();
    if (!info || !dependencies || dependencies->m_vDependents.empty())
        return S_FALSE;
    *name = &info->GetName();
    return S_OK;
}

// Sets the enabled flag of a member that has a change part.
template <class Member>
inline void SetEnabled(Member& member, bool enabled)
{
    static_cast<CPSCommonPropertyDependencies&>(member).m_bEnabled = enabled;
}
