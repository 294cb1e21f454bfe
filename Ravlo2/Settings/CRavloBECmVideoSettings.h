#pragma once
// The video half of a profile: a list of per-codec settings, of which the
// chosen item is the active codec, and the pass-through switch. Codecs are
// selected by their settings class name and created on first use.

#include "Ravlo2/Settings/CodecListSettingsBase.h"

class CRavloBECmVideoSettings : public CPSPersistable<CRavloBECmVideoSettings>, public CCodecListSettingsBase {
public:
    static constexpr const char* kClassName = "CRavloBECmVideoSettings";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmVideoSettings>& map);

    CRavloBECmVideoSettings();

    CPSStaticListBase* AsStaticList() override { return this; }
    CPSCommonPropertyInfo* AsPropertyInfo() override { return this; }
    CPSCommonPropertyDependencies* AsDependencies() override { return this; }
    LONG GetPropertyKind() override { return PSKIND_SETTINGS_WITH_ENCODERS; }
    HRESULT NotifyOwner() override { return Notify(this); }

    // Texts, flags, bDirectStream and deep copies of the codecs with their
    // choice; the codecs held before are dropped. No notification.
    void Assign(CRavloBECmVideoSettings& other);
};
