#pragma once
// Base of every enumeration of choices: the items are PROP_ENUM_ENTRY
// members; a choice and a default index are stored (and persisted by the
// concrete class, see CPSEnumeration). No lock: a choice is one number.

#include "Ravlo2/PropertySystem/CPSStaticListBaseImpl.h"

class CPSCommonPropertyDependencies;
class PROP_ENUM_ENTRY;

class CPSStaticEnumertorList : public CPSStaticListBaseImpl {
public:
    LONG GetDefaultIndex() override { return static_cast<LONG>(m_dwDefaultIndex); }
    LONG GetChoice() override { return static_cast<LONG>(dwUserChoice); }
    // E_FAIL past the entries. With a change part: notifies only when the
    // choice changes. S_OK otherwise.
    HRESULT SetChoice(LONG index) override;

    // The chosen entry's value (outcome S_OK), else the default entry's
    // (S_FALSE), else -2147483647 with E_FAIL. outcome may be null.
    virtual LONG GetSelectedValue(HRESULT* outcome);
    // The first entry with the value is chosen; E_FAIL when there is none.
    virtual HRESULT SelectByValue(LONG value);
    virtual HRESULT SetEntryVisibleByValue(LONG value, bool visible);
    virtual PROP_ENUM_ENTRY* FindEntryByValue(LONG value);

    ULONG m_dwDefaultIndex = 0;
    ULONG dwUserChoice = 0;

protected:
    CPSStaticEnumertorList() = default;
    ~CPSStaticEnumertorList() = default;

    // The enumeration as an object and its change part (null when it has
    // none); SetChoice notifies through them.
    void SetNotifier(CPSDOM* self, CPSCommonPropertyDependencies* dependencies)
    {
        m_pSelf = self;
        m_pDependencies = dependencies;
    }

private:
    PROP_ENUM_ENTRY* EntryAt(ULONG index);

    CPSDOM* m_pSelf = nullptr;
    CPSCommonPropertyDependencies* m_pDependencies = nullptr;
};
