// The five three-profile sets: AVI Home, AVI HD, Mobile, PSP and iPod.

#include "Ravlo2/Settings/CRavloBECmAudioSettingsAACEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsAMREncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"
#include "Ravlo2/Settings/Profiles/CRavloBEThreeProfilesSet.h"
#include "Ravlo2/Settings/Profiles/ProfileBuilding.h"
#include "Ravlo2/Settings/Profiles/ProfileCatalogue.h"

#include <new>

namespace {

// The values are array indexes: they pick the row of members, kMemberNameSIDs and the kBitrates
// tables, and go into the profile id. Reordering them would mix up the levels of all five sets.
enum Level { kLow = 0, kMedium = 1, kHigh = 2 };

struct MemberTexts {
    const char* name;
    const char* description;
};

// One row of kSets. BuildMember reads the texts and the device number from it, then calls build,
// which gets a profile that already carries the common settings and changes only what differs for
// this set and level.
struct SetDescription {
    const char* name;
    ULONG nameSID;
    const char* description;
    ULONG descriptionSID;
    ULONG device;
    MemberTexts members[3];
    HRESULT (*build)(CRavloBEProfile& profile, CRavloBECmVideoSettingZRV5& zrv5, Level level);
};

// String ids of the low, medium and high members of every set.
constexpr ULONG kMemberNameSIDs[3] = {25732, 25730, 25728};

// The Lame bit rates of the AVI sets, 80 to 320 kbit/s.
CRavloBECmAudioSettingsLameEncoder* SetAviAudio(CRavloBEProfile& profile)
{
    // Lame is switched on and AAC off. A null from either call makes this function return null,
    // which both AVI builders turn into E_OUTOFMEMORY.
    auto* lame = EnableAudioCodec<CRavloBECmAudioSettingsLameEncoder>(profile, true);
    if (!lame || !EnableAudioCodec<CRavloBECmAudioSettingsAACEncoder>(profile, false))
        return nullptr;
    // The AVI builders choose from this list afterwards, so it has to hold each value in their
    // kMp3Bitrates tables: 128, 160, 192, 224 and 256. kLongVectorNoValue ends the arguments.
    lame->vBitrate.SetValues(128, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320, kLongVectorNoValue);
    return lame;
}

// Both AVI builders pin the quality to high, so their levels differ in bit rate, audio rate and
// other settings, but not in this one.
void SetFixedHighQuality(CRavloBECmVideoSettingZRV5& zrv5)
{
    zrv5.quality.SelectByValue(kQualityHigh);
    zrv5.quality.SetChangeable(false);
}

// The low level gives video bit rate 900, MP3 128, a 512 x 384 picture and a single pass; the high
// level gives 4000, 192, 720 x 540 and two passes.
HRESULT BuildAviHomeMember(CRavloBEProfile& profile, CRavloBECmVideoSettingZRV5& zrv5, Level level)
{
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    SetFrameRate(file, {25, 0.1, 120}, false);
    SetFixedHighQuality(zrv5);
    auto* lame = SetAviAudio(profile);
    if (!lame)
        return E_OUTOFMEMORY;
    static constexpr int kBitrates[] = {900, 1200, 4000};
    static constexpr LONG kMp3Bitrates[] = {128, 160, 192};
    SetInteger(zrv5.iBitrate, kBitrates[level]);
    ChooseListValue(lame->vBitrate, kMp3Bitrates[level]);
    // The arguments are the width with its lower and upper bound, then the same for the height.
    // Every level allows up to 720 x 540; only the high one starts at that limit.
    if (level == kHigh)
        SetPictureSize(zrv5, 720, 80, 720, 540, 80, 540);
    else
        SetPictureSize(zrv5, 512, 80, 720, 384, 80, 540);
    // The other two levels keep what ApplyCommonSettings left in these three settings.
    if (level == kLow) {
        zrv5.psychovisualLevel.SelectByValue(kPsychovisualOff);
        zrv5.dRCDeviation.value = 0.5;
        zrv5.bUseQuant.SetVisible(false);
    }
    SetTwoPass(file, level != kLow);
    return S_OK;
}

// Unlike the Home set, all levels share one picture size, 1280 x 720, and encode in two passes.
// They differ in the bit rates, the sample rate and the use of B-frames.
HRESULT BuildAviHdMember(CRavloBEProfile& profile, CRavloBECmVideoSettingZRV5& zrv5, Level level)
{
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    SetFrameRate(file, {30, 0.1, 120}, false);
    SetPictureSize(zrv5, 1280, 80, 1280, 720, 128, 720);
    SetFixedHighQuality(zrv5);
    SetTwoPass(file, true);
    auto* lame = SetAviAudio(profile);
    if (!lame)
        return E_OUTOFMEMORY;
    static constexpr int kBitrates[] = {3000, 4000, 8000};
    static constexpr LONG kMp3Bitrates[] = {192, 224, 256};
    SetInteger(zrv5.iBitrate, kBitrates[level]);
    ChooseListValue(lame->vBitrate, kMp3Bitrates[level]);
    // Low takes 44100 Hz, medium and high 48000 Hz.
    ChooseListValue(lame->vSampletrate, level == kLow ? 44100 : 48000);
    if (level != kLow) {
        zrv5.bBFrames.SetValue(true);
        zrv5.iNumBFrames.SetValue(1);
        zrv5.bQuarterpel.SetValue(true);
    }
    return S_OK;
}

// Audio goes the other way round from the iPod and PSP sets: AAC is switched off and AMR on. If
// either settings object cannot be obtained, the builder returns before any video value is set.
HRESULT BuildMobileMember(CRavloBEProfile& profile, CRavloBECmVideoSettingZRV5& zrv5, Level level)
{
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    SetContainer(file, CONTAINERFORMAT_3GPP);
    file.e3GPPSpecification.SetVisible(true);
    SetExtension(file, "3gp");
    if (!EnableAudioCodec<CRavloBECmAudioSettingsAACEncoder>(profile, false) ||
        !EnableAudioCodec<CRavloBECmAudioSettingsAMREncoder>(profile, true))
        return E_OUTOFMEMORY;
    static constexpr int kBitrates[] = {64, 96, 128};
    SetInteger(zrv5.iBitrate, kBitrates[level]);
    SetPictureSize(zrv5, 176, 128, 640, 144, 96, 480);
    if (level == kLow) {
        // Only the low level gets a fixed rate of 15; the others start at 15 but accept 0.1 to
        // 120.
        zrv5.iKFInterval.SetValue(50);
        SetFrameRate(file, FixedFrameRate(15), true);
    } else {
        SetFrameRate(file, {15, 0.1, 120}, true);
    }
    SetTwoPass(file, level != kLow);
    return S_OK;
}

// The picture starts at 320 x 240 and may grow to 480 x 272. Bit rate and quality rise together
// with the level, so medium means 512 with kQualityMedium.
HRESULT BuildPspMember(CRavloBEProfile& profile, CRavloBECmVideoSettingZRV5& zrv5, Level level)
{
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    SetContainer(file, CONTAINERFORMAT_PSP);
    if (!EnableAudioCodec<CRavloBECmAudioSettingsAACEncoder>(profile, true))
        return E_OUTOFMEMORY;
    SetPictureSize(zrv5, 320, 320, 480, 240, 160, 272);
    static constexpr int kBitrates[] = {384, 512, 768};
    static constexpr LONG kQualities[] = {kQualityLow, kQualityMedium, kQualityHigh};
    SetInteger(zrv5.iBitrate, kBitrates[level]);
    zrv5.quality.SelectByValue(kQualities[level]);
    // The player takes only these rates, so the source's rate is not kept.
    SetFrameRate(file, FixedFrameRate(level == kLow ? 14.985 : 29.97), true);
    SetTwoPass(file, level != kLow);
    return S_OK;
}

// Quality stays medium at every level; the bit rate, the frame rate and the picture size make the
// difference. The frame rates 15, 25 and 30 all lie within the allowed 10 to 30.
HRESULT BuildIpodMember(CRavloBEProfile& profile, CRavloBECmVideoSettingZRV5& zrv5, Level level)
{
    CRavloBECmFileFormatSettings& file = profile.m_CmFile;
    SetContainer(file, CONTAINERFORMAT_MP4);
    SetExtension(file, "mp4");
    if (!EnableAudioCodec<CRavloBECmAudioSettingsAACEncoder>(profile, true))
        return E_OUTOFMEMORY;
    zrv5.quality.SelectByValue(kQualityMedium);
    static constexpr int kBitrates[] = {768, 1200, 2000};
    static constexpr double kFrameRates[] = {15, 25, 30};
    SetInteger(zrv5.iBitrate, kBitrates[level]);
    SetFrameRate(file, {kFrameRates[level], 10, 30}, false);
    if (level == kLow) {
        SetPictureSize(zrv5, 320, 80, 320, 240, 80, 240);
    } else {
        SetPictureSize(zrv5, 480, 80, 480, 360, 80, 360);
        // The bounds 80, 360 and 480 are multiples of 8, so stepping by 8 from the lower bound
        // reaches the upper one exactly. New bounds should keep that property.
        zrv5.iResize_width.step = 8;
        zrv5.iResize_height.step = 8;
    }
    SetTwoPass(file, true);
    return S_OK;
}

// In catalogue order.
const SetDescription kSets[] = {
    {"Sony PSP", 25716, "Sony PSP", 25717, 0x06,
     {{"Sony PSP", "Sony PSP fast profile"}, {"Sony PSP", "Sony PSP medium profile"},
      {"Sony PSP", "Sony PSP high profile"}},
     BuildPspMember},
    {"Mobile Phone", 25718, "3GPP Mobile Phone fast profile", 25719, 0x05,
     {{"QCIF", "QCIF 3GPP profile"}, {"Mobile Phone", "3GPP Mobile Phone balanced profile"},
      {"Mobile Phone", "3GPP Mobile Phone high profile"}},
     BuildMobileMember},
    {"Apple iPod", 25846, "Apple iPod", 25847, 0x0B,
     {{"Apple iPod", "Apple iPod fast profile"}, {"Apple iPod", "Apple iPod medium profile"},
      {"Apple iPod", "Apple iPod high profile"}},
     BuildIpodMember},
    {"Home", 25710, "AVI Home profile", 25711, 0x03,
     {{"Fast Encoding", "Fast Encoding(AVI Home profile)"}, {"Balanced", "Balanced(AVI Home profile)"},
      {"High Quality", "High Quality(AVI Home profile)"}},
     BuildAviHomeMember},
    {"HighDefinition", 25712, "AVI HighDefinition profile", 25713, 0x04,
     {{"Fast Encoding", "Fast Encoding(AVI HighDefinition profile)"},
      {"Balanced", "Balanced(AVI HighDefinition profile)"},
      {"High Quality", "High Quality(AVI HighDefinition profile)"}},
     BuildAviHdMember},
};

// The order matters: the common settings go in first, so that the set's own builder can override
// them. A description id is the name id plus one, so the medium member uses 25730 and 25731. For
// the PSP set, that member's id is ProfileId(0x06, 0, 1).
HRESULT BuildMember(CRavloBEProfile& profile, const SetDescription& set, Level level)
{
    const MemberTexts& texts = set.members[level];
    SetProfileTexts(profile, texts.name, kMemberNameSIDs[level], texts.description, kMemberNameSIDs[level] + 1,
                    ProfileId(set.device, 0, static_cast<ULONG>(level)));
    const HRESULT hr = ApplyCommonSettings(profile, true);
    if (FAILED(hr))
        return hr;
    CRavloBECmVideoSettingZRV5* zrv5 = ZRV5Of(profile);
    // A profile without ZRV5 settings is reported as out of memory, since every builder
    // dereferences them.
    return zrv5 ? set.build(profile, *zrv5, level) : E_OUTOFMEMORY;
}

// Fills the three profiles that are members of the set itself, from low to high. The first failure
// skips the remaining levels and leaves the set partly filled, so the caller must not use it.
HRESULT BuildSet(CRavloBEThreeProfilesSet& set, const SetDescription& description)
{
    set.SetInfo(description.name, description.description, description.nameSID, description.descriptionSID, true,
                true);
    HRESULT hr = S_OK;
    if (FAILED(hr = BuildMember(set.m_ProfilLow, description, kLow)) ||
        FAILED(hr = BuildMember(set.m_ProfilMedium, description, kMedium)) ||
        FAILED(hr = BuildMember(set.m_ProfilHigh, description, kHigh)))
        return hr;
    return S_OK;
}

} // namespace

// Each set is finished before it is handed to the vector, so a failed build never leaves a partly
// filled set there. The sets appended earlier stay, and the unfinished one is freed by its
// unique_ptr.
HRESULT AppendThreeProfilesSets(CPSPropertiesVectorImpl& profiles)
{
    for (const SetDescription& description : kSets) {
        // Allocation failures inside the block arrive as std::bad_alloc and are turned into the
        // HRESULT that the callers test for.
        try {
            auto set = std::make_unique<CRavloBEThreeProfilesSet>();
            HRESULT hr = BuildSet(*set, description);
            if (FAILED(hr) || FAILED(hr = AppendProfile(profiles, std::move(set))))
                return hr;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}
