#pragma once
// Everything about one destination file: container, video and audio
// settings, picture fitting, frame rate, splitting, two-pass encoding,
// extension and the 3GPP and MP4 options. Its change handler keeps the
// extension, the two-pass flag, the container options and the allowed
// audio codecs in line with the chosen container.

#include "Ravlo2/Settings/CPropContainer3GPPSpecification.h"
#include "Ravlo2/Settings/CPropContainerFormat.h"
#include "Ravlo2/Settings/CPropImageEnhanceMode.h"
#include "Ravlo2/Settings/CPropResizeMode.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettings.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettings.h"

#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"
#include "Ravlo2/PropertySystem/CPSStaticListBaseImpl.h"
#include "Ravlo2/PropertySystem/CPSTemplProp.h"
#include "Ravlo2/PropertySystem/PROP_BOOL.h"
#include "Ravlo2/PropertySystem/PROP_STRING.h"

class CRavloBECmFileFormatSettings : public CPSPersistable<CRavloBECmFileFormatSettings>,
                                     public CPSStaticListBaseImpl,
                                     public CPSCommonPropertyDependenciesOnChange {
public:
    static constexpr const char* kClassName = "CRavloBECmFileFormatSettings";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmFileFormatSettings>& map);

    CRavloBECmFileFormatSettings();
    CRavloBECmFileFormatSettings(const CRavloBECmFileFormatSettings&) = delete;
    CRavloBECmFileFormatSettings& operator=(const CRavloBECmFileFormatSettings&) = delete;

    CPSStaticListBase* AsStaticList() override { return this; }
    LONG GetPropertyKind() override { return PSKIND_SETTINGS; }

    LONG GetDefaultIndex() override { return static_cast<LONG>(m_dwListDefault); }
    LONG GetChoice() override { return static_cast<LONG>(m_dwListChoice); }
    // Stores an index below the member count; E_FAIL otherwise. No notification.
    HRESULT SetChoice(LONG index) override;
    void FillList() override;

    // Frame-rate, container and 3GPP rules, by the changed member's display name.
    HRESULT OnChange(CPSDOM* changed, LONG reserved) override;

    // Every member with its own assignment; no change handler runs.
    void Assign(CRavloBECmFileFormatSettings& other);

    CRavloBECmAudioSettings m_CmAudio;
    CRavloBECmVideoSettings m_CmVideo;
    CPropContainerFormat eContainerFormat;
    CPropContainer3GPPSpecification e3GPPSpecification;
    CPropResizeMode eResizeMode;
    CPropImageEnhanceMode eImageEnhanceMode;
    PROP_BOOL bChangeFrameRate;
    CPSTemplProp<double> dFrameRate;
    // Named and given its values by the profile builders.
    CPSTemplProp<LONGLONG> llSplittingSize;
    PROP_BOOL bTwoPassEncoding;
    PROP_STRING sFileExt;
    PROP_BOOL bMP4UseHintTracks;
    PROP_BOOL bMP4UseChapterSupport;

private:
    void ApplyContainerFormat();
    void SetExtension(const char* extension) { sFileExt.SetValue(extension); }
    void TurnTwoPassOff() { bTwoPassEncoding.SetValue(false); }

    ULONG m_dwListDefault = 0;
    ULONG m_dwListChoice = 0;
};
