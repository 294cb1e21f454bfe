/*
 * Keeps an enumeration entry's data in plain members that three paths must treat alike: the
 * property map, the constructor with arguments and the assignment operator. Each of them covers
 * the same texts, visibility and number.
 */
#pragma once
// One entry of an enumeration: texts, visibility and the number it stands
// for. It has no changeable flag: it is never changeable.

#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfoImpl.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"

class PROP_ENUM_ENTRY : public CPSPersistable<PROP_ENUM_ENTRY>,
                        public CPSCommonPropertyInfoImpl,
                        public CPSCommonPropertyDependencies {
public:
    static constexpr const char* kClassName = "PROP_ENUM_ENTRY";

    LONG lValue = 0;

    // A default entry starts hidden with the number 0.
    PROP_ENUM_ENTRY() : CPSCommonPropertyInfoImpl(S_FALSE, S_FALSE) {}
    // The six persisted fields in persisted order.
    PROP_ENUM_ENTRY(const std::string& name, ULONG nameSID, const std::string& description, ULONG descriptionSID,
                    LONG visible, LONG value)
        : CPSCommonPropertyInfoImpl(visible, S_FALSE), lValue(value)
    {
        sName = name;
        dwNameSID = nameSID;
        sDescr = description;
        dwDescrSID = descriptionSID;
    }

    static void DescribeProperties(CPSPropertyMapBuilder<PROP_ENUM_ENTRY>& map)
    {
        AddInfoKeys(map);
        // Visibility is mapped on its own instead of through AddFlagKeys, as the value classes do
        // it, because the changeable answer is fixed.
        map.Add("hrVisible", &PROP_ENUM_ENTRY::hrVisible);
        map.Add("lValue", &PROP_ENUM_ENTRY::lValue);
    }

    CPSCommonPropertyInfo* AsPropertyInfo() override { return this; }
    CPSCommonPropertyDependencies* AsDependencies() override { return this; }
    LONG GetPropertyKind() override { return PSKIND_ENUM_ENTRY; }
    LONG GetValueType() override { return 1; }
    HRESULT IsChangeable() override { return S_FALSE; }
    // Stores nothing, so PSSetItemsChangeable leaves an entry as it was.
    HRESULT SetChangeable(bool) override { return S_FALSE; }

    PROP_ENUM_ENTRY& operator=(const PROP_ENUM_ENTRY& other)
    {
        if (this != &other) {
            // Copies field by field, without CopyInfo. A field added to the map must be added here
            // too, or an assigned entry will differ from one cloned through XML.
            sName = other.sName;
            dwNameSID = other.dwNameSID;
            sDescr = other.sDescr;
            dwDescrSID = other.dwDescrSID;
            hrVisible = other.hrVisible;
            lValue = other.lValue;
        }
        return *this;
    }
};
