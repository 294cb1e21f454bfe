#pragma once
// Information part of a property or settings object: display texts, their
// string-table numbers and the visible and changeable flags (S_OK yes,
// S_FALSE no). The base holds the object's lock; the fields live in
// CPSCommonPropertyInfoImpl or in the settings classes themselves.

#include "Ravlo2/PropertySystem/CPSLock.h"

#include "Platform/Win32/HResult.h"

#include <string>

class CPSCommonPropertyInfo {
public:
    virtual const std::string& GetName() { return m_empty; }
    virtual const std::string& GetDescription() { return m_empty; }
    virtual ULONG GetNameSID() { return 0; }
    virtual ULONG GetDescriptionSID() { return 0; }
    // -1 no value, 0 number, 1 text or enumerator entry.
    virtual LONG GetValueType() { return -1; }
    virtual HRESULT IsVisible() { return S_FALSE; }
    virtual HRESULT SetVisible(bool) { return S_FALSE; }
    virtual HRESULT IsChangeable() { return S_FALSE; }
    virtual HRESULT SetChangeable(bool) { return S_FALSE; }

    // The lock of the whole object that carries this part.
    CPSCriticalSection& GetLock() { return m_lock; }

protected:
    CPSCommonPropertyInfo() = default;
    ~CPSCommonPropertyInfo() = default;
    CPSCommonPropertyInfo(const CPSCommonPropertyInfo&) = delete;
    CPSCommonPropertyInfo& operator=(const CPSCommonPropertyInfo&) = delete;

private:
    CPSCriticalSection m_lock;
    const std::string m_empty;
};
