#pragma once
// A fixed list of the owner's member objects, filled once by FillList in
// the concrete constructor. The list takes no lock.

#include "Ravlo2/PropertySystem/CPSStaticListBase.h"

#include <vector>

class CPSStaticListBaseImpl : public CPSStaticListBase {
public:
    CPSDOM* GetItem(ULONG index) override;
    ULONG GetCount() override;
    LONG GetDefaultIndex() override { return 0; }
    LONG GetChoice() override { return 0; }
    HRESULT SetChoice(LONG) override { return E_NOTIMPL; }
    HRESULT SetItemVisible(const char* name, bool visible, LONG mode) override;
    HRESULT SetItemChangeable(const char* name, bool changeable, LONG mode) override;
    CPSDOM* FindItem(const char* name, LONG n, LONG mode) override;
    HRESULT SelectItem(const char* name, LONG n, LONG mode) override;
    // Appends the members in their fixed order and sets default and choice.
    virtual void FillList() = 0;

protected:
    CPSStaticListBaseImpl() = default;
    ~CPSStaticListBaseImpl() = default;
    CPSStaticListBaseImpl(const CPSStaticListBaseImpl&) = delete;
    CPSStaticListBaseImpl& operator=(const CPSStaticListBaseImpl&) = delete;

    void AddItem(CPSDOM* item) { m_vItems.push_back(item); }
    void ClearItems() { m_vItems.clear(); }

    std::vector<CPSDOM*> m_vItems;
};
