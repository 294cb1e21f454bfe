#pragma once
// Indexed list of member objects: walk, find by class name (mode 0) or by
// display name (mode 1), show, hide and choose.

#include "Platform/Win32/HResult.h"

class CPSDOM;

constexpr LONG PSFIND_BY_CLASS_NAME = 0;
constexpr LONG PSFIND_BY_NAME = 1;

class CPSStaticListBase {
public:
    // Null past the end; the item is not owned by the caller.
    virtual CPSDOM* GetItem(ULONG index) = 0;
    virtual ULONG GetCount() = 0;
    virtual LONG GetDefaultIndex() = 0;
    virtual LONG GetChoice() = 0;
    virtual HRESULT SetChoice(LONG index) = 0;
    virtual HRESULT SetItemVisible(const char* name, bool visible, LONG mode) = 0;
    virtual HRESULT SetItemChangeable(const char* name, bool changeable, LONG mode) = 0;
    // The n-th match counting from 0, or null.
    virtual CPSDOM* FindItem(const char* name, LONG n, LONG mode) = 0;
    virtual HRESULT SelectItem(const char* name, LONG n, LONG mode) = 0;

protected:
    ~CPSStaticListBase() = default;
};
