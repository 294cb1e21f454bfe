#pragma once
// Numeric value object: value, default, range and step, with the
// information and change parts. A range whose minimum equals its maximum
// means no range. The template argument names the number type:
// CPSTemplProp<int>, CPSTemplProp<PSLong> (the 32-bit "long", persisted
// under its own class name), CPSTemplProp<ULONG>, CPSTemplProp<double>,
// CPSTemplProp<LONGLONG>.

#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfoImpl.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"

struct PSLong {};

template <class Tag>
struct PSNumberTraits;
template <>
struct PSNumberTraits<int> {
    using Value = INT;
    static constexpr const char* kClassName = "CSampleProperty_int";
};
template <>
struct PSNumberTraits<PSLong> {
    using Value = LONG;
    static constexpr const char* kClassName = "CSampleProperty_long";
};
template <>
struct PSNumberTraits<ULONG> {
    using Value = ULONG;
    static constexpr const char* kClassName = "CSampleProperty_unsigned long";
};
template <>
struct PSNumberTraits<double> {
    using Value = double;
    static constexpr const char* kClassName = "CSampleProperty_double";
};
template <>
struct PSNumberTraits<LONGLONG> {
    using Value = LONGLONG;
    static constexpr const char* kClassName = "CSampleProperty___int64";
};

template <class Tag>
class CPSTemplProp : public CPSPersistable<CPSTemplProp<Tag>>,
                     public CPSCommonPropertyInfoImpl,
                     public CPSCommonPropertyDependencies {
public:
    using Value = typename PSNumberTraits<Tag>::Value;
    static constexpr const char* kClassName = PSNumberTraits<Tag>::kClassName;

    Value value = 0;
    Value defValue = 0;
    Value maxValue = 0;
    Value minValue = 0;
    Value step = 0;

    CPSTemplProp() : CPSCommonPropertyInfoImpl(S_FALSE, S_FALSE) {}

    static void DescribeProperties(CPSPropertyMapBuilder<CPSTemplProp>& map)
    {
        AddInfoKeys(map);
        AddFlagKeys(map);
        map.Add("value", &CPSTemplProp::value);
        map.Add("defValue", &CPSTemplProp::defValue);
        map.Add("maxValue", &CPSTemplProp::maxValue);
        map.Add("minValue", &CPSTemplProp::minValue);
        map.Add("step", &CPSTemplProp::step);
    }

    CPSCommonPropertyInfo* AsPropertyInfo() override { return this; }
    CPSCommonPropertyDependencies* AsDependencies() override { return this; }
    LONG GetPropertyKind() override { return PSKIND_VALUE; }
    LONG GetValueType() override { return 0; }
    HRESULT NotifyOwner() override { return Notify(this); }

    // S_FALSE without a range, S_OK within it (both store and notify, also
    // for an unchanged value); E_INVALIDARG outside it.
    HRESULT SetValue(Value newValue)
    {
        CPSAutoLock guard(GetLock());
        HRESULT hr = S_OK;
        if (minValue == maxValue)
            hr = S_FALSE;
        else if (newValue < minValue || newValue > maxValue)
            return E_INVALIDARG;
        value = newValue;
        Notify(this);
        return hr;
    }

    Value GetValue()
    {
        CPSAutoLock guard(GetLock());
        return value;
    }

    void Init(Value initial, Value initialDefault, Value minimum, Value maximum, Value initialStep)
    {
        value = initial;
        defValue = initialDefault;
        minValue = minimum;
        maxValue = maximum;
        step = initialStep;
    }
    // The 64-bit form: 0 up to the maximum, step 1.
    void Init(Value maximum) { Init(0, 0, 0, maximum, 1); }

    // The texts of the file-splitting size, visible and changeable.
    void SetFileSplittingInfo() { SetInfo("File splitting size", "File splitting size.", 25776, 25777, true, true); }

    // Copies the persisted fields; links and sink stay.
    CPSTemplProp& operator=(const CPSTemplProp& other)
    {
        if (this != &other) {
            CopyInfo(other);
            value = other.value;
            defValue = other.defValue;
            maxValue = other.maxValue;
            minValue = other.minValue;
            step = other.step;
        }
        return *this;
    }
};
