#pragma once
// The audio side of a profile: the codecs a destination stream may use (one chosen), direct stream and volume.
// Its list operations act on the codec vector under the object's lock.

#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfoImpl.h"
#include "Ravlo2/PropertySystem/CPSLock.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"
#include "Ravlo2/PropertySystem/CPSPropertiesVector.h"
#include "Ravlo2/PropertySystem/CPSPropertiesVectorImpl.h"
#include "Ravlo2/PropertySystem/CPSTemplProp.h"
#include "Ravlo2/PropertySystem/PROP_BOOL.h"

class CRavloBECmAudioSettings : public CPSPersistable<CRavloBECmAudioSettings>,
                                public CPSCommonPropertyInfoImpl,
                                public CPSCommonPropertyDependencies,
                                public CPSPropertiesVector {
public:
    static constexpr const char* kClassName = "CRavloBECmAudioSettings";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettings>& map);

    CRavloBECmAudioSettings();
    CRavloBECmAudioSettings(const CRavloBECmAudioSettings&) = delete;
    CRavloBECmAudioSettings& operator=(const CRavloBECmAudioSettings&) = delete;

    CPSStaticListBase* AsStaticList() override { return this; }
    CPSCommonPropertyInfo* AsPropertyInfo() override { return this; }
    CPSCommonPropertyDependencies* AsDependencies() override { return this; }
    LONG GetPropertyKind() override { return PSKIND_SETTINGS_WITH_ENCODERS; }
    // Chooses the current codec again.
    HRESULT NotifyOwner() override;

    CPSDOM* GetItem(ULONG index) override;
    ULONG GetCount() override;
    LONG GetDefaultIndex() override;
    LONG GetChoice() override;
    HRESULT SetChoice(LONG index) override;
    HRESULT SetItemVisible(const char* name, bool visible, LONG mode) override;
    HRESULT SetItemChangeable(const char* name, bool changeable, LONG mode) override;
    // A codec that is missing is created by class name and appended, except when searching by display
    // name (mode 1). Null when the class is unknown.
    CPSDOM* FindItem(const char* name, LONG n, LONG mode) override;
    // Chooses the match, or appends a new codec of that class and chooses it: E_OUTOFMEMORY when it cannot
    // be created, E_FAIL when it cannot be appended.
    HRESULT SelectItem(const char* name, LONG n, LONG mode) override;
    HRESULT RemoveAll() override;
    HRESULT RemoveAt(ULONG index) override;

    // Finds or creates the codec and shows it; with makeCurrent the last codec becomes the choice.
    HRESULT EnableCodec(const char* className, bool makeCurrent);
    // Shows the codecs the container allows and hides the others; E_INVALIDARG (all shown) for a container
    // value it does not know.
    HRESULT SetContainerType(LONG containerFormat);

    // Texts, flags, direct stream, codecs (replacing this object's) and volume. No notification.
    void Assign(CRavloBECmAudioSettings& other);

    CPSPropertiesVectorImpl vEncoders;
    PROP_BOOL bDirectStream;
    CPSTemplProp<int> iVolumeLevel;

private:
    CPSCriticalSection m_lock;
};
