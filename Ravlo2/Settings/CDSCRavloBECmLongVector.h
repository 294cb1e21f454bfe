#pragma once
// A persisted list of 32-bit values with a default and a chosen index (bit rates, sample rates, frame rates).
// Takes no lock.

#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfoImpl.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"

#include <array>
#include <vector>

// Stands for "no value"; also ends the value list of SetValues.
inline constexpr LONG kLongVectorNoValue = static_cast<LONG>(0x80000001u);

class CDSCRavloBECmLongVector : public CPSPersistable<CDSCRavloBECmLongVector>,
                                public CPSCommonPropertyInfoImpl,
                                public CPSCommonPropertyDependencies {
public:
    static constexpr const char* kClassName = "CDSCRavloBECmLongVector";
    static constexpr size_t kMaxValues = 1000;
    static void DescribeProperties(CPSPropertyMapBuilder<CDSCRavloBECmLongVector>& map);

    CDSCRavloBECmLongVector();
    CDSCRavloBECmLongVector& operator=(const CDSCRavloBECmLongVector& other);

    CPSCommonPropertyInfo* AsPropertyInfo() override { return this; }
    CPSCommonPropertyDependencies* AsDependencies() override { return this; }
    LONG GetPropertyKind() override { return PSKIND_LONG_LIST; }
    HRESULT NotifyOwner() override { return Notify(this); }

    // Texts and ids; visible and changeable.
    void SetInfo(const std::string& name, ULONG nameSID, const std::string& description, ULONG descriptionSID);

    // SetValues(default, first, further..., kLongVectorNoValue): the first value always counts, the further
    // ones up to the end marker or kMaxValues values in all. Chooses the default value and makes that choice
    // the default index: S_OK, or E_INVALIDARG (both indexes -1) when the default is not in the list.
    template <class... Further>
    HRESULT SetValues(LONG defaultValue, LONG first, Further... further)
    {
        const std::array<LONG, sizeof...(Further)> rest{static_cast<LONG>(further)...};
        return SetValueList(defaultValue, first, rest.data(), rest.size());
    }

    // E_FAIL for an empty list, E_INVALIDARG (choice kept) when no value is equal, else the first equal
    // value is chosen: S_OK.
    HRESULT SelectValue(LONG value);
    // The index is stored when it lies below the count (signed: negative indexes too); E_FAIL otherwise.
    HRESULT SetChoice(LONG index);
    HRESULT SetDefaultIndex(LONG index);
    // No values and both indexes -1.
    void ClearChoice();

    // Chosen value with fallback S_OK; else the default's value, else the first value, with S_FALSE;
    // empty list: kLongVectorNoValue with E_INVALIDARG. fallback may be null.
    LONG GetValue(HRESULT* fallback);
    // The value at the index, or E_FAIL's number outside the list.
    LONG GetValueAt(LONG index);

    std::vector<LONG> vlValues;
    LONG lDeafultValue = -1;
    LONG lUserChoice = -1;

private:
    HRESULT SetValueList(LONG defaultValue, LONG first, const LONG* further, size_t furtherCount);
    bool IsIndex(LONG index) const { return index < static_cast<LONG>(vlValues.size()); }
};
