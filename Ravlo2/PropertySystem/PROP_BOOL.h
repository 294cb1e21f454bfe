#pragma once
// Boolean value object: visible and changeable, true by default. Its value
// type is the persisted lType.

#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfoImpl.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"

class PROP_BOOL : public CPSPersistable<PROP_BOOL>,
                  public CPSCommonPropertyInfoImpl,
                  public CPSCommonPropertyDependencies {
public:
    static constexpr const char* kClassName = "PROP_BOOL";

    bool value = true;
    bool defValue = true;
    LONG lType = 3;

    PROP_BOOL() : CPSCommonPropertyInfoImpl(S_OK, S_OK) {}

    static void DescribeProperties(CPSPropertyMapBuilder<PROP_BOOL>& map);

    CPSCommonPropertyInfo* AsPropertyInfo() override { return this; }
    CPSCommonPropertyDependencies* AsDependencies() override { return this; }
    LONG GetPropertyKind() override { return PSKIND_VALUE; }
    LONG GetValueType() override { return lType; }
    HRESULT NotifyOwner() override { return Notify(this); }

    // Stores and notifies only on a change; always S_FALSE.
    HRESULT SetValue(bool newValue);
    bool GetValue();

    PROP_BOOL& operator=(const PROP_BOOL& other);
};
