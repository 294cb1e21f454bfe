#pragma once
// Steps shared by the catalogue builders: the settings every built-in
// profile starts from and small setters for the values a row gives.

#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"
#include "Ravlo2/Settings/Profiles/CRavloBEProfile.h"

#include "Ravlo2/PropertySystem/CPSPropertiesVectorImpl.h"

#include <memory>

// The identifier of a built-in profile: 0xFF, device, index, quality.
constexpr ULONG ProfileId(ULONG device, ULONG index, ULONG quality)
{
    return 0xFF000000u | (device << 16) | (index << 8) | quality;
}
constexpr ULONG kNoQualityByte = 0xFF;

struct FrameRate {
    double value;
    double minimum;
    double maximum;
    double step = 0.01;
};
// A fixed rate: its range collapsed, step 0.
inline FrameRate FixedFrameRate(double value) { return {value, value, value, 0.0}; }

// Texts, identifier and flags: changeable, visible unless hidden.
void SetProfileTexts(CRavloBEProfile& profile, const char* name, ULONG nameSID, const char* description,
                     ULONG descriptionSID, ULONG uniqueId, bool visible = true);
void SetInfoTexts(CPSCommonPropertyInfoImpl& info, const char* name, ULONG nameSID, const char* description,
                  ULONG descriptionSID);

// What every built-in profile starts from: the frame-rate and splitting
// texts, ZRV5 as the video codec with the normal resize method, the AVI
// container and, with mp3Current, the Lame settings current at 44100 Hz.
HRESULT ApplyCommonSettings(CRavloBEProfile& profile, bool mp3Current);

CRavloBECmVideoSettingZRV5* ZRV5Of(CRavloBEProfile& profile);
// The codec's settings made current in the codec list; null when they
// cannot be created.
template <class Codec>
Codec* SelectCodec(CCodecListSettingsBase& codecs)
{
    if (FAILED(codecs.SelectItem(Codec::kClassName, 0, PSFIND_BY_CLASS_NAME)))
        return nullptr;
    return dynamic_cast<Codec*>(codecs.FindItem(Codec::kClassName, 0, PSFIND_BY_CLASS_NAME));
}
template <class Codec>
Codec* SelectVideoCodec(CRavloBEProfile& profile)
{
    return SelectCodec<Codec>(profile.m_CmFile.m_CmVideo);
}
template <class Codec>
Codec* SelectAudioCodec(CRavloBEProfile& profile)
{
    return SelectCodec<Codec>(profile.m_CmFile.m_CmAudio);
}
// The codec's settings found or created and shown, made current when asked;
// null when they cannot be created. The codec is looked up first: enabling
// a codec that cannot be created would succeed without doing anything.
template <class Codec>
Codec* EnableAudioCodec(CRavloBEProfile& profile, bool current)
{
    CRavloBECmAudioSettings& audio = profile.m_CmFile.m_CmAudio;
    auto* codec = dynamic_cast<Codec*>(audio.FindItem(Codec::kClassName, 0, PSFIND_BY_CLASS_NAME));
    if (!codec || FAILED(audio.EnableCodec(Codec::kClassName, false)))
        return nullptr;
    if (current && FAILED(audio.SelectItem(Codec::kClassName, 0, PSFIND_BY_CLASS_NAME)))
        return nullptr;
    return codec;
}

// The container's entry shown and chosen (its change rules run), the
// container property shown; fixed makes it unchangeable.
void SetContainer(CRavloBECmFileFormatSettings& file, LONG container, bool fixed = false);
void SetExtension(CRavloBECmFileFormatSettings& file, const char* extension);
// Value and default at once, with range and step.
void SetFrameRate(CRavloBECmFileFormatSettings& file, FrameRate rate, bool change);
void FixFrameRateProperties(CRavloBECmFileFormatSettings& file);
void SetTwoPass(CRavloBECmFileFormatSettings& file, bool on);

// Value and default; with a range also minimum and maximum, else the
// codec's range stays.
void SetInteger(CPSTemplProp<int>& property, int value);
void SetInteger(CPSTemplProp<int>& property, int value, int minimum, int maximum);
// Width and height of the resize group, value and default, with or without
// their ranges; the steps stay.
template <class Codec>
void SetPictureSize(Codec& codec, int width, int widthMin, int widthMax, int height, int heightMin, int heightMax)
{
    SetInteger(codec.iResize_width, width, widthMin, widthMax);
    SetInteger(codec.iResize_height, height, heightMin, heightMax);
}
template <class Codec>
void SetPictureSize(Codec& codec, int width, int height)
{
    SetInteger(codec.iResize_width, width);
    SetInteger(codec.iResize_height, height);
}
// The Width, Height and Keep aspect ratio texts, steps 4, keep-aspect off.
void NameResizeGroup(PROP_BOOL& keepAspectRatio, CPSTemplProp<int>& width, CPSTemplProp<int>& height);
// ZRV5 quality preset by value (CPropVideoQuality).
constexpr LONG kQualityHigh = 1;
constexpr LONG kQualityMedium = 2;
constexpr LONG kQualityLow = 3;
// ZRV5 FOURCC and psychovisual level by value.
constexpr LONG kFourccMP4S = 4;
constexpr LONG kPsychovisualOff = 0;

// A value of a rate list made its choice and its default.
void ChooseListValue(CDSCRavloBECmLongVector& list, LONG value);

// The vector takes the profile; E_OUTOFMEMORY (or the append's failure) otherwise.
HRESULT AppendProfile(CPSPropertiesVectorImpl& profiles, std::unique_ptr<CPSDOM> profile);
