// The MPEG-1 system-stream, MPEG-2 program-stream and 3GPP profile lists.

#include "Ravlo2/Settings/CRavloBECmAudioSettingsAMREncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsMpegLayer2Encoder.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG1.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG2.h"
#include "Ravlo2/Settings/Profiles/ProfileBuilding.h"
#include "Ravlo2/Settings/Profiles/ProfileCatalogue.h"

#include <new>

namespace {

// MPEG video takes the standard rates only, hence the fine step.
constexpr FrameRate kMpegFrameRate{25, 23.976, 60, 0.001};

// Shared by MPEG-1 and MPEG-2, which differ in video codec, container, texts and bit rate. The
// identifier and both text SIDs are 0.
template <class VideoCodec>
HRESULT BuildMpegProfile(CRavloBEProfile& profile, const char* name, const char* description, LONG container,
                         int bitrate)
{
    SetProfileTexts(profile, name, 0, description, 0, 0);
    // Makes Lame, ZRV5 and AVI current first; the container, video codec and Layer 2 audio chosen
    // below replace them, so this call has to stay at the top.
    HRESULT hr = ApplyCommonSettings(profile, true);
    if (FAILED(hr))
        return hr;
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    SetContainer(file, container);
    SetExtension(file, "mpg");
    auto* video = SelectVideoCodec<VideoCodec>(profile);
    // Audio is tried only once the video codec exists; either one missing gives E_OUTOFMEMORY
    // before the bit rate is written through the video pointer.
    if (!video || !EnableAudioCodec<CRavloBECmAudioSettingsMpegLayer2Encoder>(profile, true))
        return E_OUTOFMEMORY;
    SetInteger(video->iBitrate, bitrate);
    SetFrameRate(file, kMpegFrameRate, false);
    return S_OK;
}

// Leaves the vector with exactly one profile on success. The old entries are removed before
// anything is built, so they are gone even when the build fails.
template <class VideoCodec>
HRESULT AppendMpegProfile(CPSPropertiesVectorImpl& profiles, const char* name, const char* description,
                          LONG container, int bitrate)
{
    profiles.RemoveAll();
    try {
        auto profile = std::make_unique<CRavloBEProfile>();
        const HRESULT hr = BuildMpegProfile<VideoCodec>(*profile, name, description, container, bitrate);
        return FAILED(hr) ? hr : AppendProfile(profiles, std::move(profile));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

struct Profile3GPP {
    const char* name;
    const char* description;
    // True pins the picture to 128 x 96 at a fixed 15 frames; false gives ranges that end at 176 x
    // 144.
    bool qcif;
};

const Profile3GPP k3GPPProfiles[] = {
    {"QCIF", "QCIF 3GPP profile", true},
    {"CIF", "CIF 3GPP profile)", false},
    {"4CIF", "4CIF profile", false},
};

HRESULT Build3GPPProfile(CRavloBEProfile& profile, const Profile3GPP& description)
{
    // The three profiles share the same text SIDs and identifier 0, so only the name and
    // description strings tell them apart.
    SetProfileTexts(profile, description.name, 25700, description.description, 25701, 0);
    HRESULT hr = ApplyCommonSettings(profile, true);
    if (FAILED(hr))
        return hr;
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    SetContainer(file, CONTAINERFORMAT_3GPP);
    SetExtension(file, "3gp");
    // 3GPP files carry AMR or AAC audio; MP3 is hidden by the container.
    CRavloBECmVideoSettingZRV5* zrv5 = ZRV5Of(profile);
    // AMR becomes current in place of the Lame codec that the common settings selected.
    if (!zrv5 || !EnableAudioCodec<CRavloBECmAudioSettingsAMREncoder>(profile, true))
        return E_OUTOFMEMORY;
    if (description.qcif) {
        // Minimum, value and maximum are equal for both sides, which leaves a single possible
        // size.
        SetPictureSize(*zrv5, 128, 128, 128, 96, 96, 96);
        // SetPictureSize does not touch steps, and the common settings left them at 4. Zero goes
        // with a collapsed range, as in FixedFrameRate.
        zrv5->iResize_width.step = 0;
        zrv5->iResize_height.step = 0;
        SetFrameRate(file, FixedFrameRate(15), true);
    } else {
        // Both sides start at their maximum, 176 of 80..176 and 144 of 80..144, so the picture can
        // only be made smaller.
        SetPictureSize(*zrv5, 176, 80, 176, 144, 80, 144);
        SetFrameRate(file, {15, 0.1, 120}, true);
    }
    return S_OK;
}

} // namespace

HRESULT BuildMpeg1SystemProfile(CPSPropertiesVectorImpl& profiles)
{
    // The template argument picks the video settings and the container value must match it; 1024
    // becomes both bit rate and default.
    return AppendMpegProfile<CRavloBECmVideoSettingMPEG1>(profiles, "Mpeg1 System", "Mpeg1 System",
                                                          CONTAINERFORMAT_MPEG1, 1024);
}

HRESULT BuildMpeg2ProgramProfile(CPSPropertiesVectorImpl& profiles)
{
    // A program stream needs the MPEG-2 writer, whatever MPEG-1 would take.
    return AppendMpegProfile<CRavloBECmVideoSettingMPEG2>(profiles, "Mpeg2 PS ", "Mpeg2 Program Stream",
                                                          CONTAINERFORMAT_MPEG2, 4096);
}

HRESULT Build3GPPProfiles(CPSPropertiesVectorImpl& profiles)
{
    // Emptied once, before the loop, so the three rows collect in one list. If a later row fails,
    // the earlier ones remain in the vector along with the error code.
    profiles.RemoveAll();
    for (const Profile3GPP& description : k3GPPProfiles) {
        try {
            auto profile = std::make_unique<CRavloBEProfile>();
            HRESULT hr = Build3GPPProfile(*profile, description);
            if (FAILED(hr) || FAILED(hr = AppendProfile(profiles, std::move(profile))))
                return hr;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}
