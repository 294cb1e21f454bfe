/*
 * One template carries the map, the setter and the copying for both text classes, which add their
 * text type, class name and assignment operator. SetValue checks, stores and notifies under one
 * lock. The map is given pointers to the members and not the setter, so the rule on empty text
 * belongs to SetValue alone.
 */
#pragma once
// Text value objects: PROP_STRING holds 8-bit text, PROP_WSTRING wide text
// (persisted through the thread code page). Their flags are fixed once
// initialised: SetVisible and SetChangeable do nothing.

#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfoImpl.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"

// Derived is the concrete class, so each text class gets its own CPSPersistable base and map
// builder type. Text needs empty(), comparison and assignment.
template <class Derived, class Text>
class CPSTextProp : public CPSPersistable<Derived>,
                    public CPSCommonPropertyInfoImpl,
                    public CPSCommonPropertyDependencies {
public:
    Text value;
    Text defValue;
    bool bCanNullLength = true;

    CPSTextProp() : CPSCommonPropertyInfoImpl(S_OK, S_OK) {}

    static void DescribeProperties(CPSPropertyMapBuilder<Derived>& map)
    {
        AddInfoKeys(map);
        AddFlagKeys(map);
        map.Add("value", &CPSTextProp::value);
        map.Add("defValue", &CPSTextProp::defValue);
        map.Add("bCanNullLength", &CPSTextProp::bCanNullLength);
    }

    CPSCommonPropertyInfo* AsPropertyInfo() override { return this; }
    CPSCommonPropertyDependencies* AsDependencies() override { return this; }
    LONG GetPropertyKind() override { return PSKIND_VALUE; }
    LONG GetValueType() override { return 1; }
    HRESULT SetVisible(bool) override { return S_FALSE; }
    HRESULT SetChangeable(bool) override { return S_FALSE; }
    HRESULT NotifyOwner() override { return Notify(this); }

    // Empty text allowed: S_FALSE. Not allowed: E_INVALIDARG for empty text,
    // else S_OK. Stores and notifies only on a change.
    HRESULT SetValue(const Text& newValue)
    {
        CPSAutoLock guard(GetLock());
        // Tested before the comparison, so a refused empty text changes nothing and notifies
        // nobody, even when the value is already empty.
        if (!bCanNullLength && newValue.empty())
            return E_INVALIDARG;
        if (value != newValue) {
            value = newValue;
            Notify(this);
        }
        // The result reflects the flag and not whether anything changed: with empty text allowed,
        // "b" over "a" and "a" over "a" both give S_FALSE.
        return bCanNullLength ? S_FALSE : S_OK;
    }

    const Text& GetValue()
    {
        CPSAutoLock guard(GetLock());
        return value;
    }

    // Assigns the members directly, so neither the empty-text check nor the notification of
    // SetValue applies.
    void CopyFrom(const CPSTextProp& other)
    {
        CopyInfo(other);
        value = other.value;
        defValue = other.defValue;
        bCanNullLength = other.bCanNullLength;
    }
};

class PROP_STRING : public CPSTextProp<PROP_STRING, std::string> {
public:
    static constexpr const char* kClassName = "PROP_STRING";

    PROP_STRING& operator=(const PROP_STRING& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
};

class PROP_WSTRING : public CPSTextProp<PROP_WSTRING, std::u16string> {
public:
    static constexpr const char* kClassName = "PROP_WSTRING";

    PROP_WSTRING& operator=(const PROP_WSTRING& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
};
