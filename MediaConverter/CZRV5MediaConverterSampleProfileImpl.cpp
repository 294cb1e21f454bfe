/*
 * Holds one conversion profile and lets a host adjust it. SetProfileXml or CreateSampleProfile
 * must supply the profile first; until then the setters answer E_POINTER. Each setter goes through
 * ChangeProfile, which takes the lock, runs the change on the profile and remembers the value once
 * it is accepted, while the helper templates find the codec object and its concrete class.
 * ReapplySettings replays the remembered values through the same setters. Some methods call others
 * while they hold m_lock, so the lock must let its owning thread enter again.
 */
#include "MediaConverter/CZRV5MediaConverterSampleProfileImpl.h"

#include "MediaConverter/MCBstrText.h"
#include "MediaConverter/MCGuardedCall.h"
#include "MediaConverter/MCProfileText.h"
#include "MediaConverter/SampleDeviceProfiles.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsAACEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsAMREncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsG726Encoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsOGGEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsWMAEncoder.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingFLV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMJPEG.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingWMV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"
#include "Ravlo2/Settings/ZRV5x2PropertyAVCProfile.h"

#include <cmath>

namespace {

// Shorter text cannot be a profile.
constexpr size_t kMinimumProfileText = 10;
constexpr LONG kOnePass = 1;

// Applies action to object as the first of Codecs it is; E_FAIL when it is
// none of them.
template <class... Codecs, class Action>
HRESULT WithCodecOfClass(CPSDOM* object, Action&& action)
{
    // Stays E_FAIL when no cast succeeds, which is also the answer for a null object.
    HRESULT hr = E_FAIL;
    // The fold below stops at the first true, so action runs at most once, even for an object that
    // several of the classes would match. action is compiled for each class in the list, so each
    // must have the members it uses.
    const auto apply = [&]<class Codec>() {
        auto* codec = dynamic_cast<Codec*>(object);
        if (codec)
            hr = action(*codec);
        return codec != nullptr;
    };
    (apply.template operator()<Codecs>() || ...);
    return hr;
}

// The video codecs whose picture size and bit rate a host may set.
template <class Action>
HRESULT WithFirstVideoCodec(CRavloBEProfile& profile, Action&& action)
{
    // Only item 0 is looked at. A null item gives E_POINTER, a codec of a class outside the list
    // E_FAIL.
    CPSDOM* codec = profile.m_CmFile.m_CmVideo.GetItem(0);
    if (!codec)
        return E_POINTER;
    return WithCodecOfClass<CRavloBECmVideoSettingZRV5, CRavloBECmVideoSettingWMV, CRavloBECmVideoSettingMJPEG,
                            CRavloBECmVideoSettingFLV, ZRV5x2PropertyAVCProfile>(codec, action);
}

// The host's one audio stream is the profile's chosen audio codec.
template <class Action>
HRESULT WithStreamAudioCodec(CRavloBEProfile& profile, LONG stream, Action&& action)
{
    if (stream != 0)
        return E_INVALIDARG;
    CRavloBECmAudioSettings& audio = profile.m_CmFile.m_CmAudio;
    const LONG choice = audio.GetChoice();
    // A negative choice must not reach GetItem: cast to ULONG, -1 would become the index
    // 4294967295.
    CPSDOM* codec = choice < 0 ? nullptr : audio.GetItem(static_cast<ULONG>(choice));
    if (!codec)
        return E_POINTER;
    return action(codec);
}

// The audio codec's channel mode or sample rate: the speech codecs have
// neither.
template <class Action>
HRESULT WithChannelAudioCodec(CPSDOM* codec, Action&& action)
{
    // Tested before the list, so that the speech codecs answer E_ACCESSDENIED and not the E_FAIL
    // of an unlisted class.
    if (dynamic_cast<CRavloBECmAudioSettingsAMREncoder*>(codec) ||
        dynamic_cast<CRavloBECmAudioSettingsG726Encoder*>(codec))
        return E_ACCESSDENIED;
    return WithCodecOfClass<CRavloBECmAudioSettingsLameEncoder, CRavloBECmAudioSettingsOGGEncoder,
                            CRavloBECmAudioSettingsAACEncoder, CRavloBECmAudioSettingsWMAEncoder>(codec, action);
}

// The host's stereo modes as values of the channel-mode enumeration.
bool StereoModeValue(LONG mode, LONG* value)
{
    switch (mode) {
    case 1:
        *value = AUDIOSTEREOMODE_STEREO;
        return true;
    case 2:
        *value = AUDIOSTEREOMODE_JOINT_STEREO;
        return true;
    case 3:
        *value = AUDIOSTEREOMODE_MONO;
        return true;
    default:
        // *value is left untouched here, so a caller must test the result before using it.
        return false;
    }
}

// Video bit rates (kbit/s) of the quality presets: levels 1 and 2, level 3,
// any other level.
struct QualityBitrates {
    ULONG presetType;
    LONG high;
    LONG medium;
    LONG low;
};
// Rows are found by presetType, so their order does not matter. A device type without a row, such
// as Flash video, makes SetQuality answer E_NOTIMPL.
constexpr QualityBitrates kQualityBitrates[] = {
    {SAMPLEPROFILE_NINTENDO_WII, 4000, 3000, 2000},
    {SAMPLEPROFILE_ZUNE, 1200, 768, 512},
    {SAMPLEPROFILE_XBOX, 8000, 6000, 4000},
};

} // namespace

// Registers the persistable classes before the object can be asked to read a profile. A
// constructor cannot return an HRESULT, so the result goes to *hr, which must not be null and
// which the creator has to check.
CZRV5MediaConverterSampleProfileImpl::CZRV5MediaConverterSampleProfileImpl(IUnknown* outer, HRESULT* hr)
    : CMCUnknown(outer)
{
    *hr = MCRegisterProfileClasses();
}

CZRV5MediaConverterSampleProfileImpl::~CZRV5MediaConverterSampleProfileImpl() = default;

HRESULT CZRV5MediaConverterSampleProfileImpl::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IZRV5MediaConverterSampleProfile)
        return GetInterface(static_cast<IZRV5MediaConverterSampleProfile*>(this), ppv);
    return CMCUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CZRV5MediaConverterSampleProfileImpl::SetProfileXml(BSTR xml)
{
    if (!xml)
        return E_POINTER;
    return MCGuardedCall([&] {
        CPSAutoLock guard(m_lock);
        // The old profile goes before the text is examined, so a failed call leaves the object
        // without one. The remembered values stay.
        m_profile.reset();
        m_presetType = kNoPreset;
        const std::string text = MCNarrowText(xml);
        if (text.size() < kMinimumProfileText)
            return E_INVALIDARG;
        const HRESULT hr = MCLoadProfile(text, &m_profile);
        if (FAILED(hr))
            return hr;
        // Set last, so that kXmlPreset stands only beside a profile that was loaded.
        m_presetType = kXmlPreset;
        return S_OK;
    });
}

STDMETHODIMP CZRV5MediaConverterSampleProfileImpl::CreateSampleProfile(ULONG type)
{
    return MCGuardedCall([&] {
        CPSAutoLock guard(m_lock);
        m_profile.reset();
        m_presetType = kNoPreset;
        // Device types without a profile of their own.
        if (type == 1 || type == 2 || type == 4) {
            // The type is kept although there is no profile, so a Reset right after this gives
            // E_NOTIMPL again.
            m_presetType = type;
            return E_NOTIMPL;
        }
        if (!IsBuiltSampleProfileType(type))
            return E_INVALIDARG;
        // Stored before the build, so that Reset can try the same type again if the build fails.
        m_presetType = type;
        return BuildSampleProfile(type, &m_profile);
    });
}

STDMETHODIMP CZRV5MediaConverterSampleProfileImpl::GetProfileXml(BSTR* xml)
{
    if (!xml)
        return E_POINTER;
    *xml = nullptr;
    return MCGuardedCall([&] {
        CPSAutoLock guard(m_lock);
        if (!m_profile) {
            // Also forgets a device type that CreateSampleProfile kept without a profile.
            m_presetType = kNoPreset;
            return E_FAIL;
        }
        const std::string text = SaveToXmlString(m_profile.get());
        if (text.empty())
            return E_FAIL;
        return MCNewBstr(text, xml);
    });
}

STDMETHODIMP CZRV5MediaConverterSampleProfileImpl::ReapplySettings()
{
    return MCGuardedCall([&] {
        CPSAutoLock guard(m_lock);
        return ReapplyRemembered();
    });
}

// Runs under the lock ReapplySettings took. Settings without a remembered value are skipped, so
// with nothing remembered the result is S_OK even without a profile. The first setter to fail ends
// the replay with its result, and what was applied before it stays in the profile.
HRESULT CZRV5MediaConverterSampleProfileImpl::ReapplyRemembered()
{
    // Copies: each setter remembers its value again.
    const auto quality = m_quality;
    const auto videoSize = m_videoSize;
    const auto videoBitrate = m_videoBitrate;
    const auto audioBitrate = m_audioBitrate;
    const auto splittingSize = m_splittingSize;
    const auto frameRate = m_frameRate;
    const auto encodingMode = m_encodingMode;
    const auto stereoMode = m_stereoMode;
    const auto sampleRate = m_sampleRate;
    HRESULT hr = S_OK;
    // Quality goes first because it also sets one pass and a bit rate, which the host's later
    // choices must override. Take a ZUNE profile with quality 3 and then a bit rate of 900:
    // SetQuality puts 768 into both the profile and m_videoBitrate, and the copy taken above
    // brings 900 back.
    if (quality && FAILED(hr = SetQuality(*quality)))
        return hr;
    if (videoSize && FAILED(hr = SetVideoSize(videoSize->first, videoSize->second)))
        return hr;
    if (videoBitrate && FAILED(hr = SetVideoBitrate(*videoBitrate)))
        return hr;
    if (audioBitrate && FAILED(hr = SetAudioBitrate(audioBitrate->first, audioBitrate->second)))
        return hr;
    if (splittingSize && FAILED(hr = SetFileSplittingSize(*splittingSize)))
        return hr;
    if (frameRate && FAILED(hr = SetFrameRate(*frameRate)))
        return hr;
    if (encodingMode && FAILED(hr = SetEncodingMode(*encodingMode)))
        return hr;
    // Stream 0 is the only one the audio setters accept, so the stereo mode and sample rate are
    // remembered without a stream.
    if (stereoMode && FAILED(hr = SetAudioStereoMode(0, *stereoMode)))
        return hr;
    if (sampleRate && FAILED(hr = SetAudioSampleRate(0, *sampleRate)))
        return hr;
    return S_OK;
}

STDMETHODIMP CZRV5MediaConverterSampleProfileImpl::Reset()
{
    return MCGuardedCall([&] {
        CPSAutoLock guard(m_lock);
        // The type is passed by value, so CreateSampleProfile can clear m_presetType and still
        // know what to build. The host's adjustments are not in the new profile until
        // ReapplySettings is called.
        return CreateSampleProfile(m_presetType);
    });
}

// A refused value leaves the last accepted one in place for the next replay. change may call other
// setters, which lock again and remember their own values, as SetQuality does. An exception inside
// change becomes a failure code, and the value is then not remembered either.
template <class Value, class Change>
HRESULT CZRV5MediaConverterSampleProfileImpl::ChangeProfile(std::optional<Value>& remembered, Value value,
                                                            Change&& change)
{
    return MCGuardedCall([&] {
        CPSAutoLock guard(m_lock);
        if (!m_profile)
            return E_POINTER;
        const HRESULT hr = change(*m_profile);
        if (FAILED(hr))
            return hr;
        remembered = value;
        return S_OK;
    });
}

STDMETHODIMP CZRV5MediaConverterSampleProfileImpl::SetQuality(LONG level)
{
    return ChangeProfile(m_quality, level, [&](CRavloBEProfile&) {
        // A profile read from text has type 8 and is refused here, because the rates are listed by
        // device type.
        if (m_presetType < 1 || m_presetType > 7)
            return E_ACCESSDENIED;
        const QualityBitrates* rates = nullptr;
        for (const QualityBitrates& candidate : kQualityBitrates) {
            if (candidate.presetType == m_presetType)
                rates = &candidate;
        }
        if (!rates)
            return E_NOTIMPL;
        // No level is refused: on a Wii profile level 2 gives 4000, level 3 gives 3000, and 0 or 9
        // gives 2000.
        const LONG bitrate = level == 1 || level == 2 ? rates->high : level == 3 ? rates->medium : rates->low;
        // Both setters remember what they set, so the preset's mode and bit rate replace those the
        // host chose earlier.
        const HRESULT hr = SetEncodingMode(kOnePass);
        return FAILED(hr) ? hr : SetVideoBitrate(bitrate);
    });
}

STDMETHODIMP CZRV5MediaConverterSampleProfileImpl::SetVideoSize(LONG width, LONG height)
{
    return ChangeProfile(m_videoSize, std::pair(width, height), [&](CRavloBEProfile& profile) {
        // auto& lets one body serve all the listed classes; each must have both resize properties.
        return WithFirstVideoCodec(profile, [&](auto& codec) {
            // The codecs' sizes have no range; a picture needs a size.
            if (width <= 0 || height <= 0)
                return E_INVALIDARG;
            const HRESULT set = codec.iResize_width.SetValue(width);
            return FAILED(set) ? set : codec.iResize_height.SetValue(height);
        });
    });
}

STDMETHODIMP CZRV5MediaConverterSampleProfileImpl::SetEncodingMode(LONG mode)
{
    return ChangeProfile(m_encodingMode, mode, [&](CRavloBEProfile& profile) {
        // Modes 0 and 2 both switch two passes on, but the mode is remembered as it was given.
        profile.m_CmFile.bTwoPassEncoding.SetValue(mode != kOnePass);
        return S_OK;
    });
}

STDMETHODIMP CZRV5MediaConverterSampleProfileImpl::SetAudioBitrate(LONG stream, LONG bitrate)
{
    return ChangeProfile(m_audioBitrate, std::pair(stream, bitrate), [&](CRavloBEProfile& profile) {
        return WithStreamAudioCodec(profile, stream, [&](CPSDOM* codec) {
            // The speech codecs are in this list, unlike the one for stereo mode and sample rate.
            return WithCodecOfClass<CRavloBECmAudioSettingsLameEncoder, CRavloBECmAudioSettingsAMREncoder,
                                    CRavloBECmAudioSettingsOGGEncoder, CRavloBECmAudioSettingsAACEncoder,
                                    CRavloBECmAudioSettingsG726Encoder, CRavloBECmAudioSettingsWMAEncoder>(
                codec, [&](auto& settings) { return settings.vBitrate.SelectValue(bitrate); });
        });
    });
}

STDMETHODIMP CZRV5MediaConverterSampleProfileImpl::SetAudioStereoMode(LONG stream, LONG mode)
{
    return ChangeProfile(m_stereoMode, mode, [&](CRavloBEProfile& profile) {
        return WithStreamAudioCodec(profile, stream, [&](CPSDOM* codec) {
            LONG value = 0;
            // Checked before the codec's class, so with a speech codec mode 4 gives E_INVALIDARG
            // and mode 1 E_ACCESSDENIED.
            if (!StereoModeValue(mode, &value))
                return E_INVALIDARG;
            return WithChannelAudioCodec(codec,
                                         [&](auto& settings) { return settings.eStereoMode.SelectByValue(value); });
        });
    });
}

STDMETHODIMP CZRV5MediaConverterSampleProfileImpl::SetAudioSampleRate(LONG stream, LONG rate)
{
    return ChangeProfile(m_sampleRate, rate, [&](CRavloBEProfile& profile) {
        return WithStreamAudioCodec(profile, stream, [&](CPSDOM* codec) {
            return WithChannelAudioCodec(codec,
                                         [&](auto& settings) { return settings.vSampletrate.SelectValue(rate); });
        });
    });
}

STDMETHODIMP CZRV5MediaConverterSampleProfileImpl::SetVideoBitrate(LONG bitrate)
{
    return ChangeProfile(m_videoBitrate, bitrate, [&](CRavloBEProfile& profile) {
        // The range is left to the property: when its SetValue fails, the bit rate is not
        // remembered.
        return WithFirstVideoCodec(profile, [&](auto& codec) { return codec.iBitrate.SetValue(bitrate); });
    });
}

// The size belongs to the file settings, so no codec is looked up.
STDMETHODIMP CZRV5MediaConverterSampleProfileImpl::SetFileSplittingSize(LONGLONG size)
{
    return ChangeProfile(m_splittingSize, size,
                         [&](CRavloBEProfile& profile) { return profile.m_CmFile.llSplittingSize.SetValue(size); });
}

STDMETHODIMP CZRV5MediaConverterSampleProfileImpl::SetFrameRate(double fps)
{
    return ChangeProfile(m_frameRate, fps, [&](CRavloBEProfile& profile) {
        // A range check lets a NaN through.
        if (!std::isfinite(fps))
            return E_INVALIDARG;
        CRavloBECmFileFormatSettings& file = profile.m_CmFile;
        const HRESULT hr = file.dFrameRate.SetValue(fps);
        if (FAILED(hr))
            return hr;
        // Switched on only after the rate was accepted, so a refused rate leaves the flag as it
        // was.
        file.bChangeFrameRate.SetValue(true);
        return S_OK;
    });
}
