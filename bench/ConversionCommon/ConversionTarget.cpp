/*
 * Turns one of four fixed conversions into the engine's file-format settings and the writer for
 * its container, or into ffmpeg options that ask for the same result. MakeSettings fills the
 * general fields, then has SetVideo and SetAudio each append one codec to the settings' own lists
 * and select it. MakeWriter depends only on the target's name and the graph, so it can be called
 * before or after MakeSettings. AnswerTargetQuestion serves scripts from the table alone and
 * creates no engine object.
 */
#include "bench/ConversionCommon/ConversionTarget.h"

#include "Ravlo2/Engine/Writers/CRavloBEAviWriter.h"
#include "Ravlo2/Engine/Writers/CRavloBEFlvWriter.h"
#include "Ravlo2/Engine/Writers/CRavloBEMp4Writer.h"
#include "Ravlo2/Engine/Writers/CRavloBEMpegWriter.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsAACEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsMpegLayer2Encoder.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingFLV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG2.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"
#include "Ravlo2/Settings/ZRV5x2PropertyAVCProfile.h"

#include "Filters/ZRV5Mpeg2Codec/MpegVideoEncoderConfig.h"
#include "Filters/ZRV5VideoResizer/VideoResizerConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace conversionbench {

namespace {

// MPEG-2 variable rate may peak at twice the rate, in a buffer of at most
// 1,835,008 bits (DVD's VBV size).
constexpr int MPEG2_PEAK_FACTOR = 2;
// The peak factor and this limit go only into the ffmpeg options. As a long long it matches the
// type of the other std::min argument there.
constexpr long long MPEG2_MAX_VBV_BITS = 1835008;
constexpr LONG MPEG2_BRC_VBR = 2;
constexpr LONG AVC_PROFILE_MAIN = 77;
constexpr LONG AVC_LEVEL_3 = 30;
constexpr int AVC_REFERENCE_FRAMES = 2;
constexpr LONG ZRV5_FOURCC_XVID = 2;
// "mbd bits" in FFmpeg's terms.
constexpr LONG ZRV5_QUALITY_MEDIUM = 2;
constexpr LONG ZRV5_QUANT_H263 = 0;
constexpr LONG ZRV5_PROGRESSIVE = 0;
constexpr LONG RESIZE_OFF = -1;
// What the video chain gives the FLV encoder.
constexpr int FLV_MIN_KEY_INTERVAL = 5;
constexpr double FLV_RATE_TOLERANCE = 0.75;
constexpr const char* DVD_PACKET_SIZE = "2048";
constexpr const char* DVD_MUX_RATE = "10080000";

// Values are matched to members by position, so a new member in ConversionTarget means a change in
// each row. The name is the lookup key, the file extension in MakeSettings and what the branches
// below test.
const ConversionTarget TARGETS[] = {
    {"dvd", CONTAINERFORMAT_VIDEO_DVD, 720, 576, 25.0, 5000, 15, 2, 48000, 2, 224, "mpeg2video", "mp2"},
    {"mp4", CONTAINERFORMAT_MP4, 640, 480, 25.0, 1500, 250, 2, 48000, 2, 128, "h264", "aac"},
    {"avi", CONTAINERFORMAT_AVI, 640, 480, 25.0, 1500, 250, 1, 44100, 2, 128, "mpeg4", "mp3"},
    {"flv", CONTAINERFORMAT_FLV, 320, 240, 15.0, 500, 50, 0, 44100, 2, 128, "flv1", "mp3"},
};

bool Is(const ConversionTarget& target, const char* name)
{
    return std::strcmp(target.name, name) == 0;
}

// Appends a codec to a codec list and makes it the choice.
// The list owns the codec; the targets' codecs are always new classes of it.
template <class Codec, class List>
Codec* AddCodec(List& list)
{
    auto codec = std::make_unique<Codec>();
    Codec* added = codec.get();
    // The unique_ptr lets go on success and also on E_OUTOFMEMORY, where the codec counts as taken
    // by the list too. Any failure then ends the process, so callers need not test for null.
    const HRESULT hr = list.vEncoders.AddItem(added);
    if (SUCCEEDED(hr) || hr == E_OUTOFMEMORY)
        codec.release();
    if (FAILED(hr))
        std::abort();
    // The new codec sits at the end of the list, so its index is the count less one: the first
    // codec added to an empty list is choice 0.
    list.vEncoders.SetChoice(static_cast<LONG>(list.vEncoders.GetCount()) - 1);
    return added;
}

// A template, so the codec classes need only share these three member names. The bitrate goes in
// as kilobits, 128 for MP4.
template <class Codec>
void SetSound(Codec& codec, const ConversionTarget& t)
{
    codec.vBitrate.SelectValue(t.audioKilobits);
    codec.vSampletrate.SelectValue(t.sampleRate);
    // The channel count is tested first, so one channel would mean mono even for DVD. With the
    // table's two channels DVD gets plain stereo and the other targets joint stereo, as the ffmpeg
    // options ask of LAME.
    codec.eStereoMode.SelectByValue(t.channels == 1 ? AUDIOSTEREOMODE_MONO
                                    : Is(t, "dvd") ? AUDIOSTEREOMODE_STEREO
                                                   : AUDIOSTEREOMODE_JOINT_STEREO);
}

// Each branch adds exactly one codec and fills it through the pointer AddCodec returns. That
// pointer is only borrowed, as the list inside video owns the codec.
void SetVideo(CRavloBECmVideoSettings& video, const ConversionTarget& t)
{
    if (Is(t, "dvd")) {
        auto* mpeg2 = AddCodec<CRavloBECmVideoSettingMPEG2>(video);
        mpeg2->iBitrate.value = t.videoKilobits;
        mpeg2->iResize_width.value = t.width;
        mpeg2->iResize_height.value = t.height;
        mpeg2->eBRCMode.SelectByValue(MPEG2_BRC_VBR);
    } else if (Is(t, "mp4")) {
        auto* avc = AddCodec<ZRV5x2PropertyAVCProfile>(video);
        avc->eAVCProfile.lValue = AVC_PROFILE_MAIN;
        avc->eAVCLevel.lValue = AVC_LEVEL_3;
        avc->eRateControlMode.lValue = 0;
        avc->iBitrate.value = t.videoKilobits;
        avc->iMaxKeyFrameInterval.value = t.keyFrameInterval;
        // The switch and the number both come from bFrames, so they cannot disagree: MP4's 2 gives
        // true and 2, and 0 would give false and 0.
        avc->bUseBFrames.value = t.bFrames > 0;
        avc->iNumberOfBFrames.value = t.bFrames;
        avc->bUseCabac.value = true;
        avc->iAVCNbOfRefFrames.value = AVC_REFERENCE_FRAMES;
        // The codec's own resizing is off, yet the target size is still recorded in the two
        // members after it.
        avc->bResize.value = false;
        avc->iResize_width.value = t.width;
        avc->iResize_height.value = t.height;
    } else if (Is(t, "avi")) {
        auto* zrv5 = AddCodec<CRavloBECmVideoSettingZRV5>(video);
        zrv5->iBitrate.value = t.videoKilobits;
        zrv5->bUseQuant.value = false;
        zrv5->bBFrames.value = t.bFrames > 0;
        zrv5->iNumBFrames.value = t.bFrames;
        zrv5->iKFInterval.value = t.keyFrameInterval;
        zrv5->quality.SelectByValue(ZRV5_QUALITY_MEDIUM);
        zrv5->quantizationMode.SelectByValue(ZRV5_QUANT_H263);
        zrv5->interlaced.SelectByValue(ZRV5_PROGRESSIVE);
        zrv5->fourcc.SelectByValue(ZRV5_FOURCC_XVID);
        zrv5->bQuarterpel.value = false;
        // The resizer in front of the encoder gives the size.
        zrv5->eResize_method.SelectByValue(RESIZE_OFF);
        zrv5->iResize_width.value = t.width;
        zrv5->iResize_height.value = t.height;
    } else {
        auto* flv = AddCodec<CRavloBECmVideoSettingFLV>(video);
        flv->iBitrate.value = t.videoKilobits;
        flv->iResize_width.value = t.width;
        flv->iResize_height.value = t.height;
    }
}

void SetAudio(CRavloBECmAudioSettings& audio, const ConversionTarget& t)
{
    if (Is(t, "dvd")) {
        auto* layer2 = AddCodec<CRavloBECmAudioSettingsMpegLayer2Encoder>(audio);
        SetSound(*layer2, t);
        layer2->eBitrateMode.SelectByValue(AUDIOBITRATEMODE_CBR);
    } else if (Is(t, "mp4")) {
        auto* aac = AddCodec<CRavloBECmAudioSettingsAACEncoder>(audio);
        SetSound(*aac, t);
        aac->eBitrateMode.SelectByValue(AUDIOBITRATEMODE_CBR);
    } else {
        // AVI and FLV both end here. LAME gets the shared sound values and, unlike the two codecs
        // above, no bitrate mode.
        SetSound(*AddCodec<CRavloBECmAudioSettingsLameEncoder>(audio), t);
    }
}

} // namespace

// Compares the full text, case included. The row it points to is static and constant, so callers
// may keep the pointer or a reference but never free it.
const ConversionTarget* FindTarget(std::string_view name)
{
    for (const ConversionTarget& target : TARGETS)
        if (name == target.name)
            return &target;
    return nullptr;
}

std::unique_ptr<CRavloBECmFileFormatSettings> MakeSettings(const ConversionTarget& t)
{
    auto settings = std::make_unique<CRavloBECmFileFormatSettings>();
    settings->eContainerFormat.SelectByValue(t.container);
    settings->sFileExt.value = t.name;
    settings->eResizeMode.SelectByValue(RESIZER_MODE_STRETCH);
    settings->eImageEnhanceMode.SelectByValue(RESIZER_ENHANCE_BICUBIC);
    // Frame-rate change is switched on for every target, with the wanted rate beside it.
    settings->bChangeFrameRate.value = true;
    settings->dFrameRate.value = t.frameRate;
    settings->bTwoPassEncoding.value = false;
    settings->llSplittingSize.value = 0;
    // The codecs go into lists that are part of settings, so the returned object carries them and
    // the caller has one owner to keep.
    SetVideo(settings->m_CmVideo, t);
    SetAudio(settings->m_CmAudio, t);
    return settings;
}

// The caller owns the writer, while the graph is passed as a plain pointer and stays the caller's
// to manage. A name that matches none of the tests gets the FLV writer.
std::unique_ptr<CRavloBEBaseWriter> MakeWriter(const ConversionTarget& t, CRavloBaseManager* graph)
{
    if (Is(t, "dvd"))
        return std::make_unique<CRavloBEMpegWriter>(graph);
    if (Is(t, "mp4"))
        return std::make_unique<CRavloBEMp4Writer>(graph);
    if (Is(t, "avi"))
        return std::make_unique<CRavloBEAviWriter>(graph);
    return std::make_unique<CRavloBEFlvWriter>(graph);
}

std::string FfmpegOutputOptions(const ConversionTarget& t)
{
    std::ostringstream o;
    // Our chain corrects the rate before it resizes.
    o << "-vf fps=" << t.frameRate << ",scale=" << t.width << ':' << t.height << ":flags=bicubic ";
    o << "-b:v " << t.videoKilobits << "k -g " << t.keyFrameInterval << " -bf " << t.bFrames << ' ';
    if (Is(t, "dvd")) {
        // For DVD, twice 5000 gives -maxrate 10000k, and 5,000,000 bits is cut to the 1,835,008
        // limit for -bufsize. Only a rate below 1836 kbit/s would bring the buffer under that
        // limit.
        o << "-c:v mpeg2video -profile:v " << MPEG2_PROFILE_MAIN << " -level:v " << MPEG2_LEVEL_MAIN << " -maxrate "
          << MPEG2_PEAK_FACTOR * t.videoKilobits << "k -bufsize "
          << std::min(MPEG2_MAX_VBV_BITS, t.videoKilobits * 1000LL) << " -c:a mp2 ";
    } else if (Is(t, "mp4")) {
        o << "-c:v libx264 -profile:v main -level:v " << AVC_LEVEL_3 << " -refs " << AVC_REFERENCE_FRAMES
          << " -x264-params cabac=1 -c:a aac ";
    } else if (Is(t, "avi")) {
        o << "-c:v mpeg4 -vtag XVID -mbd bits -c:a libmp3lame -joint_stereo 1 ";
    } else {
        // The tolerance is passed in bits: three quarters of 500 kbit/s is 375000. Without the
        // cast a result of a million or more would print in exponent form.
        o << "-c:v flv -keyint_min " << FLV_MIN_KEY_INTERVAL << " -bt "
          << static_cast<long long>(FLV_RATE_TOLERANCE * t.videoKilobits * 1000) << " -c:a libmp3lame -joint_stereo 1 ";
    }
    o << "-b:a " << t.audioKilobits << "k -ar " << t.sampleRate << " -ac " << t.channels << ' ';
    if (Is(t, "dvd"))
        o << "-f dvd -packetsize " << DVD_PACKET_SIZE << " -muxrate " << DVD_MUX_RATE;
    else
        o << "-f " << t.name;
    return o.str();
}

// Prints one line and returns true, or prints nothing and returns false, so a script never reads
// half an answer. For "--describe" and "mp4" the line is "h264 aac 640 480".
bool AnswerTargetQuestion(std::string_view question, std::string_view targetName)
{
    const ConversionTarget* t = FindTarget(targetName);
    if (!t)
        return false;
    if (question == "--ffmpeg-options")
        std::printf("%s\n", FfmpegOutputOptions(*t).c_str());
    else if (question == "--describe")
        std::printf("%s %s %d %d\n", t->videoCodec, t->audioCodec, t->width, t->height);
    else
        return false;
    return true;
}

} // namespace conversionbench
