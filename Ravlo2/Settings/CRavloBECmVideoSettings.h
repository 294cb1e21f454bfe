#pragma once
// The video half of a profile: a list of per-codec settings, of which the
// chosen item is the active codec, and the pass-through switch. Codecs are
// selected by their settings class name and created on first use.

#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfoImpl.h"
#include "Ravlo2/PropertySystem/CPSLock.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"
#include "Ravlo2/PropertySystem/CPSPropertiesVectorImpl.h"
#include "Ravlo2/PropertySystem/PROP_BOOL.h"

class CRavloBECmVideoSettings : public CPSPersistable<CRavloBECmVideoSettings>,
                                public CPSCommonPropertyInfoImpl,
                                public CPSCommonPropertyDependencies,
                                public CPSPropertiesVector {
public:
    static constexpr const char* kClassName = "CRavloBECmVideoSettings";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmVideoSettings>& map);

    CRavloBECmVideoSettings();
    CRavloBECmVideoSettings(const CRavloBECmVideoSettings&) = delete;
    CRavloBECmVideoSettings& operator=(const CRavloBECmVideoSettings&) = delete;

    CPSStaticListBase* AsStaticList() override { return this; }
    CPSCommonPropertyInfo* AsPropertyInfo() override { return this; }
    CPSCommonPropertyDependencies* AsDependencies() override { return this; }
    LONG GetPropertyKind() override { return PSKIND_SETTINGS_WITH_ENCODERS; }
    HRESULT NotifyOwner() override { return Notify(this); }

    // The list operations act on vEncoders under the settings' lock.
    CPSDOM* GetItem(ULONG index) override;
    ULONG GetCount() override;
    LONG GetDefaultIndex() override;
    LONG GetChoice() override;
    HRESULT SetChoice(LONG index) override;
    HRESULT SetItemVisible(const char* name, bool visible, LONG mode) override;
    HRESULT SetItemChangeable(const char* name, bool changeable, LONG mode) override;
    // Outside mode 1, a class name that matches nothing creates and appends
    // a settings object of that class; null when the class is unknown.
    CPSDOM* FindItem(const char* name, LONG n, LONG mode) override;
    // A class name that matches nothing creates a settings object of that
    // class and makes it the choice: E_OUTOFMEMORY for an unknown class,
    // E_FAIL when it cannot be appended.
    HRESULT SelectItem(const char* name, LONG n, LONG mode) override;
    HRESULT RemoveAll() override;
    HRESULT RemoveAt(ULONG index) override;

    // Texts, flags, bDirectStream and deep copies of the codecs with their
    // choice; the codecs held before are dropped. No notification.
    void Assign(CRavloBECmVideoSettings& other);

    CPSPropertiesVectorImpl vEncoders;
    PROP_BOOL bDirectStream;

private:
    // Creates a settings object by class name and appends it: the new index, or -1.
    LONG AppendCodec(const char* className, HRESULT* failure);

    CPSCriticalSection m_lock;
};
