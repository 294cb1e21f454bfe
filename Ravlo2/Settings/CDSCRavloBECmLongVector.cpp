#include "Ravlo2/Settings/CDSCRavloBECmLongVector.h"

void CDSCRavloBECmLongVector::DescribeProperties(CPSPropertyMapBuilder<CDSCRavloBECmLongVector>& map)
{
    AddInfoKeys(map);
    AddFlagKeys(map);
    map.Add("vlValues", &CDSCRavloBECmLongVector::vlValues);
    map.Add("lDeafultValue", &CDSCRavloBECmLongVector::lDeafultValue);
    map.Add("lUserChoice", &CDSCRavloBECmLongVector::lUserChoice);
}

CDSCRavloBECmLongVector::CDSCRavloBECmLongVector() : CPSCommonPropertyInfoImpl(S_OK, S_OK) {}

CDSCRavloBECmLongVector& CDSCRavloBECmLongVector::operator=(const CDSCRavloBECmLongVector& other)
{
    if (this != &other) {
        CopyInfo(other);
        vlValues = other.vlValues;
        lDeafultValue = other.lDeafultValue;
        lUserChoice = other.lUserChoice;
    }
    return *this;
}

void CDSCRavloBECmLongVector::SetInfo(const std::string& name, ULONG nameSID, const std::string& description,
                                      ULONG descriptionSID)
{
    CPSCommonPropertyInfoImpl::SetInfo(name, description, nameSID, descriptionSID, true, true);
}

HRESULT CDSCRavloBECmLongVector::SetValueList(LONG defaultValue, LONG first, const LONG* further,
                                              size_t furtherCount)
{
    lDeafultValue = 0;
    lUserChoice = -1;
    vlValues.clear();
    vlValues.push_back(first);
    for (size_t i = 0; i < furtherCount && further[i] != kLongVectorNoValue && vlValues.size() < kMaxValues; ++i)
        vlValues.push_back(further[i]);
    const HRESULT hr = SelectValue(defaultValue);
    lDeafultValue = lUserChoice;
    return hr;
}

HRESULT CDSCRavloBECmLongVector::SelectValue(LONG value)
{
    if (vlValues.empty())
        return E_FAIL;
    for (size_t i = 0; i < vlValues.size(); ++i) {
        if (vlValues[i] == value) {
            lUserChoice = static_cast<LONG>(i);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

HRESULT CDSCRavloBECmLongVector::SetChoice(LONG index)
{
    if (!IsIndex(index))
        return E_FAIL;
    lUserChoice = index;
    return S_OK;
}

HRESULT CDSCRavloBECmLongVector::SetDefaultIndex(LONG index)
{
    if (!IsIndex(index))
        return E_FAIL;
    lDeafultValue = index;
    return S_OK;
}

void CDSCRavloBECmLongVector::ClearChoice()
{
    lDeafultValue = -1;
    lUserChoice = -1;
    vlValues.clear();
}

LONG CDSCRavloBECmLongVector::GetValue(HRESULT* fallback)
{
    HRESULT outcome = S_FALSE;
    LONG value = kLongVectorNoValue;
    const auto valid = [this](LONG index) { return index >= 0 && IsIndex(index); };
    if (vlValues.empty()) {
        outcome = E_INVALIDARG;
    } else if (valid(lUserChoice)) {
        outcome = S_OK;
        value = vlValues[static_cast<size_t>(lUserChoice)];
    } else if (valid(lDeafultValue)) {
        value = vlValues[static_cast<size_t>(lDeafultValue)];
    } else {
        value = vlValues.front();
    }
    if (fallback != nullptr)
        *fallback = outcome;
    return value;
}

LONG CDSCRavloBECmLongVector::GetValueAt(LONG index)
{
    if (index < 0 || !IsIndex(index))
        return E_FAIL;
    return vlValues[static_cast<size_t>(index)];
}
