/*
 * Sets up the settings of a destination file and keeps dependent members in step. The constructor
 * gives the simple members their values and texts, fills the item list, then links three
 * controlling members to their dependents with this object as sink. When one of them changes,
 * OnChange finds it by display name and updates the frame-rate state, the container-dependent
 * members or the extension. Assign bypasses this path and copies member by member.
 */
#include "Ravlo2/Settings/CRavloBECmFileFormatSettings.h"

#include "Ravlo2/Settings/SettingsChangedProperty.h"

namespace {

// Value and default are separate arguments: bChangeFrameRate starts false with true as its
// default. SetInfo takes both texts first and then both string ids, so the argument order changes
// here.
void InitFlag(PROP_BOOL& flag, bool value, bool defaultValue, LONG type, const char* name, ULONG nameSID,
              const char* description, ULONG descriptionSID)
{
    flag.value = value;
    flag.defValue = defaultValue;
    flag.lType = type;
    flag.SetInfo(name, description, nameSID, descriptionSID, true, true);
}

// The audio codec position at which MP4 can carry hint tracks.
constexpr LONG kHintTrackAudioChoice = 2;

} // namespace

// The list's own default and choice are given no keys here.
void CRavloBECmFileFormatSettings::DescribeProperties(CPSPropertyMapBuilder<CRavloBECmFileFormatSettings>& map)
{
    map.Add("eContainerFormat", &CRavloBECmFileFormatSettings::eContainerFormat);
    map.Add("m_CmVideo", &CRavloBECmFileFormatSettings::m_CmVideo);
    map.Add("m_CmAudio", &CRavloBECmFileFormatSettings::m_CmAudio);
    map.Add("eResizeMode", &CRavloBECmFileFormatSettings::eResizeMode);
    map.Add("bChangeFrameRate", &CRavloBECmFileFormatSettings::bChangeFrameRate);
    map.Add("dFrameRate", &CRavloBECmFileFormatSettings::dFrameRate);
    map.Add("llSplittingSize", &CRavloBECmFileFormatSettings::llSplittingSize);
    map.Add("bTwoPassEncoding", &CRavloBECmFileFormatSettings::bTwoPassEncoding);
    map.Add("sFileExt", &CRavloBECmFileFormatSettings::sFileExt);
    map.Add("e3GPPSpecification", &CRavloBECmFileFormatSettings::e3GPPSpecification);
    map.Add("bMP4UseHintTracks", &CRavloBECmFileFormatSettings::bMP4UseHintTracks);
    map.Add("bMP4UseChapterSupport", &CRavloBECmFileFormatSettings::bMP4UseChapterSupport);
    map.Add("eImageEnhanceMode", &CRavloBECmFileFormatSettings::eImageEnhanceMode);
}

CRavloBECmFileFormatSettings::CRavloBECmFileFormatSettings()
{
    InitFlag(bChangeFrameRate, false, true, 4, "Change frame rate", 25772,
             "Use input(source) video stream frame rate or change it.", 25773);
    dFrameRate.Init(25, 25, 0.1, 120, 0.1);
    dFrameRate.SetInfo("Frame rate", "Destination frame rate.", 25774, 25775, true, true);
    InitFlag(bTwoPassEncoding, false, false, 3, "Two pass encoding", 25770, "Two pass encoding mode", 25771);
    sFileExt.value = "avi";
    sFileExt.defValue = "avi";
    sFileExt.bCanNullLength = true;
    // The two false flags make the extension neither visible nor changeable; the container and
    // 3GPP rules write it instead.
    sFileExt.SetInfo("File extension", "File extension", 25826, 25827, false, false);
    InitFlag(bMP4UseHintTracks, false, false, 3, "Use hint tracks", 25828,
             "Set this value to on in order to support hint tracks. This is often necessary for streaming.", 25829);
    InitFlag(bMP4UseChapterSupport, false, false, 3, "Use chapter support", 25864,
             "Set this value to on in order to support chapters.", 25865);

    FillList();

    // OnChange recognises this controller by the name set above, so the text "Change frame rate"
    // must stay the same in both places.
    AddDependent(&bChangeFrameRate, &dFrameRate);
    bChangeFrameRate.m_pSink = this;
    // The reference picks the dependencies base of the member once, for both the links and the
    // sink.
    CPSCommonPropertyDependencies& container = eContainerFormat;
    AddDependent(&container, &sFileExt);
    AddDependent(&container, &bTwoPassEncoding);
    AddDependent(&container, &e3GPPSpecification);
    AddDependent(&container, &bMP4UseHintTracks);
    AddDependent(&container, &bMP4UseChapterSupport);
    AddDependent(&container, &m_CmVideo);
    AddDependent(&container, &m_CmAudio);
    container.m_pSink = this;
    CPSCommonPropertyDependencies& flavour3GPP = e3GPPSpecification;
    AddDependent(&flavour3GPP, &sFileExt);
    flavour3GPP.m_pSink = this;
    // The frame rate applies only once "change frame rate" is on.
    SetEnabled(dFrameRate, false);
}

HRESULT CRavloBECmFileFormatSettings::SetChoice(LONG index)
{
    // FillList adds 13 items, so 0 to 12 are accepted; 13 or -1 returns E_FAIL and leaves the old
    // choice in place.
    if (index < 0 || static_cast<ULONG>(index) >= GetCount())
        return E_FAIL;
    m_dwListChoice = static_cast<ULONG>(index);
    return S_OK;
}

void CRavloBECmFileFormatSettings::FillList()
{
    AddItem(&m_CmVideo);
    AddItem(&m_CmAudio);
    AddItem(&eContainerFormat);
    AddItem(&eResizeMode);
    AddItem(&eImageEnhanceMode);
    AddItem(&e3GPPSpecification);
    AddItem(&bMP4UseHintTracks);
    AddItem(&bMP4UseChapterSupport);
    AddItem(&sFileExt);
    AddItem(&bChangeFrameRate);
    AddItem(&dFrameRate);
    AddItem(&llSplittingSize);
    AddItem(&bTwoPassEncoding);
    m_dwListDefault = 0;
    m_dwListChoice = 0;
}

HRESULT CRavloBECmFileFormatSettings::OnChange(CPSDOM* changed, LONG)
{
    const std::string* name = nullptr;
    const HRESULT hr = GetChangedPropertyName(changed, &name);
    // Any result other than S_OK goes back to the caller, success codes included, since name is
    // relied on only after S_OK.
    if (hr != S_OK)
        return hr;

    if (*name == "Change frame rate") {
        SetEnabled(dFrameRate, bChangeFrameRate.GetValue());
        return S_OK;
    }
    if (*name == "Container Format") {
        ApplyContainerFormat();
        return S_OK;
    }
    if (*name == "3GPP Specification") {
        // List indexes 2 and 3 are the two 3GPP2 entries (value 4).
        const LONG choice = e3GPPSpecification.GetChoice();
        // This rule tests the list index, while the container rule tests the entry's value. Index
        // 3 gives "3g2" and index 0 gives "3gp".
        SetExtension(choice == 2 || choice == 3 ? "3g2" : "3gp");
        return S_OK;
    }
    // Tells the caller that no rule matched the name.
    return S_FALSE;
}

void CRavloBECmFileFormatSettings::ApplyContainerFormat()
{
    // All three options are disabled first, so a switch from MP4 to AVI leaves none of them
    // enabled; the cases below enable what the new container offers.
    SetEnabled(e3GPPSpecification, false);
    SetEnabled(bMP4UseHintTracks, false);
    SetEnabled(bMP4UseChapterSupport, false);
    const LONG container = eContainerFormat.GetSelectedValue(nullptr);
    // This comes before the switch because the MP4 case reads the audio choice, which must be the
    // one held after the audio settings have taken the new container.
    m_CmAudio.SetContainerType(container);
    switch (container) {
    case CONTAINERFORMAT_AVI:
        SetExtension("avi");
        break;
    case CONTAINERFORMAT_WMV:
        SetExtension("wmv");
        // No case turns two-pass back on, so going from WMV to AVI leaves it off.
        TurnTwoPassOff();
        break;
    case CONTAINERFORMAT_MPEG1:
    case CONTAINERFORMAT_MPEG2:
        SetExtension("mpg");
        TurnTwoPassOff();
        break;
    case CONTAINERFORMAT_MP4:
        SetEnabled(bMP4UseChapterSupport, true);
        if (m_CmAudio.GetChoice() == kHintTrackAudioChoice)
            SetEnabled(bMP4UseHintTracks, true);
        break;
    case CONTAINERFORMAT_3GPP:
        // The 3GPP flavour decides between "3gp" and "3g2" when it changes.
        SetEnabled(e3GPPSpecification, true);
        break;
    case CONTAINERFORMAT_PSP:
        SetExtension("psp");
        break;
    case CONTAINERFORMAT_NINTENDO:
        SetExtension("asf");
        TurnTwoPassOff();
        break;
    case CONTAINERFORMAT_ASF:
        SetExtension("asf");
        break;
    // A value without a case keeps the current extension and two-pass flag, with the three options
    // disabled.
    default:
        break;
    }
}

// The list's default and choice stay those of this object; only the settings themselves are taken
// from other.
void CRavloBECmFileFormatSettings::Assign(CRavloBECmFileFormatSettings& other)
{
    if (&other == this)
        return;
    bChangeFrameRate = other.bChangeFrameRate;
    dFrameRate = other.dFrameRate;
    llSplittingSize = other.llSplittingSize;
    eContainerFormat.Assign(other.eContainerFormat);
    eResizeMode.Assign(other.eResizeMode);
    bTwoPassEncoding = other.bTwoPassEncoding;
    sFileExt = other.sFileExt;
    e3GPPSpecification.Assign(other.e3GPPSpecification);
    bMP4UseHintTracks = other.bMP4UseHintTracks;
    bMP4UseChapterSupport = other.bMP4UseChapterSupport;
    eImageEnhanceMode.Assign(other.eImageEnhanceMode);
    m_CmAudio.Assign(other.m_CmAudio);
    m_CmVideo.Assign(other.m_CmVideo);
}
