/*
 * Persists, changes and copies a boolean value, with SetValue and GetValue meeting under the
 * object's lock.
 */
#include "Ravlo2/PropertySystem/PROP_BOOL.h"

void PROP_BOOL::DescribeProperties(CPSPropertyMapBuilder<PROP_BOOL>& map)
{
    AddInfoKeys(map);
    AddFlagKeys(map);
    map.Add("value", &PROP_BOOL::value);
    map.Add("defValue", &PROP_BOOL::defValue);
    map.Add("lType", &PROP_BOOL::lType);
}

HRESULT PROP_BOOL::SetValue(bool newValue)
{
    CPSAutoLock guard(GetLock());
    if (value != newValue) {
        value = newValue;
        // Runs with the lock still held. Storing the value already there, say true over true,
        // skips both the store and the notification.
        Notify(this);
    }
    return S_FALSE;
}

bool PROP_BOOL::GetValue()
{
    CPSAutoLock guard(GetLock());
    return value;
}

PROP_BOOL& PROP_BOOL::operator=(const PROP_BOOL& other)
{
    if (this != &other) {
        CopyInfo(other);
        value = other.value;
        defValue = other.defValue;
        lType = other.lType;
    }
    return *this;
}
