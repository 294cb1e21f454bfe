#pragma once
// Common shape of the audio and video halves of a profile: the codecs a
// destination stream may use (one chosen), created by settings class name
// on first use, and the direct-stream switch. The list operations act on
// the codec vector under the object's lock. The persistable class derives
// from CPSPersistable and this class, and answers the CPSDOM queries itself.

#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfoImpl.h"
#include "Ravlo2/PropertySystem/CPSLock.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"
#include "Ravlo2/PropertySystem/CPSPropertiesVector.h"
#include "Ravlo2/PropertySystem/CPSPropertiesVectorImpl.h"
#include "Ravlo2/PropertySystem/PROP_BOOL.h"

class CCodecListSettingsBase : public CPSCommonPropertyInfoImpl,
                               public CPSCommonPropertyDependencies,
                               public CPSPropertiesVector {
public:
    CCodecListSettingsBase(const CCodecListSettingsBase&) = delete;
    CCodecListSettingsBase& operator=(const CCodecListSettingsBase&) = delete;

    CPSDOM* GetItem(ULONG index) override;
    ULONG GetCount() override;
    LONG GetDefaultIndex() override;
    LONG GetChoice() override;
    HRESULT SetChoice(LONG index) override;
    HRESULT SetItemVisible(const char* name, bool visible, LONG mode) override;
    HRESULT SetItemChangeable(const char* name, bool changeable, LONG mode) override;
    // Outside mode 1 (by display name), a class name that matches nothing
    // creates and appends a settings object of that class; null when the
    // class is unknown.
    CPSDOM* FindItem(const char* name, LONG n, LONG mode) override;
    // A class name that matches nothing creates a settings object of that
    // class and makes it the choice: E_OUTOFMEMORY for an unknown class,
    // E_FAIL when it cannot be appended.
    HRESULT SelectItem(const char* name, LONG n, LONG mode) override;
    HRESULT RemoveAll() override;
    HRESULT RemoveAt(ULONG index) override;

    CPSPropertiesVectorImpl vEncoders;
    PROP_BOOL bDirectStream;

protected:
    CCodecListSettingsBase();
    ~CCodecListSettingsBase() = default;

    // vEncoders, bDirectStream.
    template <class Owner>
    static void AddCodecListKeys(CPSPropertyMapBuilder<Owner>& map)
    {
        map.Add("vEncoders", &CCodecListSettingsBase::vEncoders);
        map.Add("bDirectStream", &CCodecListSettingsBase::bDirectStream);
    }

    // Texts, flags, bDirectStream and deep copies of the codecs with their
    // choice, in place of this object's; call with Lock() held.
    void AssignCodecList(CCodecListSettingsBase& other);

    CPSCriticalSection& Lock() { return m_lock; }

private:
    // Creates a settings object by class name and appends it: the new index, or -1.
    LONG AppendCodec(const char* className, HRESULT* failure);

    CPSCriticalSection m_lock;
};
