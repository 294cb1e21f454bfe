#pragma once
// The audio side of a profile: the codecs a destination stream may use (one chosen), direct stream and volume.

#include "Ravlo2/PropertySystem/CPSTemplProp.h"
#include "Ravlo2/Settings/CodecListSettingsBase.h"

class CRavloBECmAudioSettings : public CPSPersistable<CRavloBECmAudioSettings>, public CCodecListSettingsBase {
public:
    static constexpr const char* kClassName = "CRavloBECmAudioSettings";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmAudioSettings>& map);

    CRavloBECmAudioSettings();

    CPSStaticListBase* AsStaticList() override { return this; }
    CPSCommonPropertyInfo* AsPropertyInfo() override { return this; }
    CPSCommonPropertyDependencies* AsDependencies() override { return this; }
    LONG GetPropertyKind() override { return PSKIND_SETTINGS_WITH_ENCODERS; }
    // Chooses the current codec again.
    HRESULT NotifyOwner() override;

    // Finds or creates the codec and shows it; with makeCurrent the last codec becomes the choice.
    HRESULT EnableCodec(const char* className, bool makeCurrent);
    // Shows the codecs the container allows and hides the others; E_INVALIDARG (all shown) for a container
    // value it does not know.
    HRESULT SetContainerType(LONG containerFormat);

    // Texts, flags, direct stream, codecs (replacing this object's) and volume. No notification.
    void Assign(CRavloBECmAudioSettings& other);

    CPSTemplProp<int> iVolumeLevel;
};
