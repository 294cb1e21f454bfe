#pragma once
// A concrete enumeration: object, enumerator list, information part and
// (unless HasDependencies is false) change part. Declare one like this:
//
//   class CPropColour : public CPSEnumeration<CPropColour> {
//   public:
//       static constexpr const char* kClassName = "CPropColour";
//       static void DescribeProperties(CPSPropertyMapBuilder<CPropColour>& map)
//       {
//           DescribeEnumeration(map, "dwDefPropIndex");
//           map.Add("eCOLOUR_RED", &CPropColour::eRed);
//       }
//       CPropColour() { FillList(); }
//       void FillList() override { AddItem(&eRed); m_dwDefaultIndex = 0; dwUserChoice = 0; }
//       PROP_ENUM_ENTRY eRed{"Red", 0, "", 0, S_OK, 1};
//   };

#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfoImpl.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"
#include "Ravlo2/PropertySystem/CPSStaticEnumertorList.h"
#include "Ravlo2/PropertySystem/PROP_ENUM_ENTRY.h"

template <class Derived, bool HasDependencies = true>
class CPSEnumeration : public CPSPersistable<Derived>,
                       public CPSStaticEnumertorList,
                       public CPSCommonPropertyInfoImpl,
                       public CPSCommonPropertyDependencies {
public:
    CPSStaticListBase* AsStaticList() override { return this; }
    CPSCommonPropertyInfo* AsPropertyInfo() override { return this; }
    CPSCommonPropertyDependencies* AsDependencies() override
    {
        return HasDependencies ? static_cast<CPSCommonPropertyDependencies*>(this) : nullptr;
    }
    LONG GetPropertyKind() override { return PSKIND_ENUMERATION; }
    HRESULT NotifyOwner() override { return HasDependencies ? Notify(this) : S_FALSE; }

protected:
    CPSEnumeration() : CPSCommonPropertyInfoImpl(S_OK, S_OK)
    {
        SetNotifier(this, HasDependencies ? static_cast<CPSCommonPropertyDependencies*>(this) : nullptr);
    }
    ~CPSEnumeration() = default;

    // The six information keys, the default index under its class's key and
    // dwUserChoice; the entries are added by the concrete class.
    static void DescribeEnumeration(CPSPropertyMapBuilder<Derived>& map, const char* defaultIndexKey)
    {
        AddInfoKeys(map);
        AddFlagKeys(map);
        map.Add(defaultIndexKey, &CPSStaticEnumertorList::m_dwDefaultIndex);
        map.Add("dwUserChoice", &CPSStaticEnumertorList::dwUserChoice);
    }
};
