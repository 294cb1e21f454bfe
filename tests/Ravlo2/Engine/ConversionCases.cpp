/*
 * Holds the table of conversion cases, applies a row to format settings and checks the converted
 * file against the same row. SetPicture and SetSound find the codec by its C++ type, so the row's
 * codecs must already be chosen in the settings when they are called. ExpectFileHoldsCase then
 * compares what the probe helpers read with the expected columns, so a change to a requested size,
 * rate or channel count also changes what is checked.
 */
#include "ConversionCases.h"
#include "WriterTestSupport.h"

#include "Ravlo2/Settings/CRavloBECmAudioSettingsAACEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsAMREncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsG726Encoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsIMAADPCMEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsMpegLayer2Encoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsOGGEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsPCMEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsWMAEncoder.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingFLV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMJPEG.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG1.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG2.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingWMV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"
#include "Ravlo2/Settings/ZRV5x2PropertyAVCProfile.h"

#include <gtest/gtest.h>

#include <ostream>

namespace writertest {

namespace {

constexpr int AVC_KILOBITS = 600;
// The encoders' delay and their last frame's padding.
constexpr double AUDIO_PADDING_SECONDS = 0.13;
constexpr int AVC_KEY_FRAME_INTERVAL = 50;

// Settings class names as text, for the video and audio columns of the table. They must match the
// class names exactly, and the compiler cannot check that.
const char* const ZRV5 = "CRavloBECmVideoSettingZRV5";
const char* const AVC = "ZRV5x2PropertyAVCProfile";
const char* const WMV = "CRavloBECmVideoSettingWMV";
const char* const MJPEG = "CRavloBECmVideoSettingMJPEG";
const char* const FLV = "CRavloBECmVideoSettingFLV";
const char* const MPEG1 = "CRavloBECmVideoSettingMPEG1";
const char* const MPEG2 = "CRavloBECmVideoSettingMPEG2";
const char* const LAME = "CRavloBECmAudioSettingsLameEncoder";
const char* const LAYER2 = "CRavloBECmAudioSettingsMpegLayer2Encoder";
const char* const AAC = "CRavloBECmAudioSettingsAACEncoder";
const char* const AMR = "CRavloBECmAudioSettingsAMREncoder";
const char* const OGG = "CRavloBECmAudioSettingsOGGEncoder";
const char* const WMA = "CRavloBECmAudioSettingsWMAEncoder";
const char* const PCM = "CRavloBECmAudioSettingsPCMEncoder";
const char* const G726 = "CRavloBECmAudioSettingsG726Encoder";
const char* const IMA = "CRavloBECmAudioSettingsIMAADPCMEncoder";

// Rows are filled by position, so a new field in ConversionCase must be added at the same place in
// each row. AviMpeg4TwoPassAt15 reads: 320 by 240, change the rate to 15, two passes, resize mode
// -1, 44100 Hz stereo, then the expected avi, mpeg4, mp3 and 15. Rows that do not change the rate
// still expect 25, so they need a source with 25 pictures a second. A null video codec marks a
// file of sound only.
const ConversionCase Rows[] = {
    {"AviMpeg4Mp3", CONTAINERFORMAT_AVI, ZRV5, LAME, 176, 144, false, 25, false, 0, 44100, 2, "avi", "mpeg4", "mp3",
     25},
    {"AviMpeg4TwoPassAt15", CONTAINERFORMAT_AVI, ZRV5, LAME, 320, 240, true, 15, true, -1, 44100, 2, "avi", "mpeg4",
     "mp3", 15},
    {"AviMjpegPcmLetterbox", CONTAINERFORMAT_AVI, MJPEG, PCM, 160, 120, true, 10, false, 1, 22050, 1, "avi", "mjpeg",
     "pcm_s16le", 10},
    {"AviMpeg4Layer2Cut", CONTAINERFORMAT_AVI, ZRV5, LAYER2, 240, 180, false, 25, false, 3, 48000, 2, "avi", "mpeg4",
     "mp2", 25},
    {"WmvWma", CONTAINERFORMAT_WMV, WMV, WMA, 320, 240, false, 25, false, 0, 44100, 2, "asf", "wmv2", "wmav2", 25},
    {"AsfMpeg4Mp3", CONTAINERFORMAT_ASF, ZRV5, LAME, 320, 240, false, 25, false, 0, 44100, 2, "asf", "mpeg4", "mp3",
     25},
    {"AsfMpeg4ImaAdpcm", CONTAINERFORMAT_ASF, ZRV5, IMA, 320, 240, false, 25, false, 0, 22050, 1, "asf", "mpeg4",
     "adpcm_ima_wav", 25},
    {"NintendoMpeg4G726", CONTAINERFORMAT_NINTENDO, ZRV5, G726, 320, 240, false, 25, false, 0, 0, 0, "asf", "mpeg4",
     "adpcm_g726", 25},
    {"Mpeg1", CONTAINERFORMAT_MPEG1, MPEG1, LAYER2, 352, 288, false, 25, false, 0, 44100, 2, "mpeg", "mpeg1video",
     "mp2", 25},
    {"Mpeg2", CONTAINERFORMAT_MPEG2, MPEG2, LAYER2, 720, 576, false, 25, false, 0, 48000, 2, "mpeg", "mpeg2video",
     "mp2", 25},
    {"Vcd", CONTAINERFORMAT_VIDEO_VCD, MPEG1, LAYER2, 352, 288, false, 25, false, 0, 44100, 2, "mpeg", "mpeg1video",
     "mp2", 25},
    {"Svcd", CONTAINERFORMAT_VIDEO_SVCD, MPEG2, LAYER2, 480, 576, false, 25, false, 0, 44100, 2, "mpeg", "mpeg2video",
     "mp2", 25},
    {"Mvcd", CONTAINERFORMAT_VIDEO_MVCD, MPEG1, LAYER2, 352, 288, false, 25, false, 0, 44100, 2, "mpeg", "mpeg1video",
     "mp2", 25},
    {"DvdPanScan", CONTAINERFORMAT_VIDEO_DVD, MPEG2, LAYER2, 720, 576, false, 25, false, 4, 48000, 2, "mpeg",
     "mpeg2video", "mp2", 25},
    {"TransportStream", CONTAINERFORMAT_VIDEO_MPEG2_TS, MPEG2, LAYER2, 720, 576, false, 25, false, 0, 48000, 2,
     "mpegts", "mpeg2video", "mp2", 25},
    {"HdTransportStream", CONTAINERFORMAT_VIDEO_MPEG_TS_HD, MPEG2, LAYER2, 1280, 720, false, 25, false, 0, 48000, 2,
     "mpegts", "mpeg2video", "mp2", 25},
    {"Mp4AvcAac", CONTAINERFORMAT_MP4, AVC, AAC, 320, 240, false, 25, false, 0, 48000, 2, "mp4", "h264", "aac", 25},
    {"Mp4AvcAacTwoPass", CONTAINERFORMAT_MP4, AVC, AAC, 240, 176, false, 25, true, 0, 44100, 2, "mp4", "h264", "aac",
     25},
    {"ThreeGppMpeg4Amr", CONTAINERFORMAT_3GPP, ZRV5, AMR, 176, 144, false, 25, false, 0, 0, 0, "3gp", "mpeg4", "amr_nb",
     25},
    {"PspAvcAac", CONTAINERFORMAT_PSP, AVC, AAC, 320, 240, false, 25, false, 0, 48000, 2, "mp4", "h264", "aac", 25},
    {"FlvFlvMp3", CONTAINERFORMAT_FLV, FLV, LAME, 320, 240, false, 25, false, 0, 44100, 2, "flv", "flv1", "mp3", 25},
    {"FlvTwoPassStretchBordersAt15", CONTAINERFORMAT_FLV, FLV, LAME, 256, 144, true, 15, true, 2, 22050, 1, "flv",
     "flv1", "mp3", 15},
    {"AudioMp3", CONTAINERFORMAT_AUDIO_MP3, nullptr, LAME, 0, 0, false, 25, false, 0, 44100, 2, "mp3", nullptr, "mp3",
     25},
    {"AudioMpa", CONTAINERFORMAT_AUDIO_MPA, nullptr, LAYER2, 0, 0, false, 25, false, 0, 48000, 1, "mp3", nullptr, "mp2",
     25},
    {"AudioOgg", CONTAINERFORMAT_AUDIO_OGG, nullptr, OGG, 0, 0, false, 25, false, 0, 44100, 2, "ogg", nullptr, "vorbis",
     25},
    {"AudioWma", CONTAINERFORMAT_AUDIO_WMA, nullptr, WMA, 0, 0, false, 25, false, 0, 44100, 2, "asf", nullptr, "wmav2",
     25},
    {"AudioWave", CONTAINERFORMAT_AUDIO_WAVE, nullptr, PCM, 0, 0, false, 25, false, 0, 22050, 1, "wav", nullptr,
     "pcm_s16le", 25},
};

// Rate and stereo mode of the codecs that have them.
template <class Codec>
bool SetSound(CRavloBECmAudioSettings& audio, const ConversionCase& row)
{
    // The result tells whether this codec type is the chosen one, not whether the values were
    // accepted. A refused value is recorded as a test failure and the function still returns true,
    // which ends the search in the caller.
    Codec* codec = ChosenCodec<Codec>(audio);
    if (!codec)
        return false;
    // Zero skips the selection and leaves the codec's own rate in place; the channels below work
    // the same way.
    if (row.sampleRate) {
        EXPECT_EQ(S_OK, codec->vSampletrate.SelectValue(row.sampleRate)) << row.name;
    }
    if (row.channels) {
        // Any count other than 1 selects stereo, so a row asking for more than two channels would
        // need a new case here.
        const LONG mode = row.channels == 1 ? AUDIOSTEREOMODE_MONO : AUDIOSTEREOMODE_STEREO;
        EXPECT_EQ(S_OK, codec->eStereoMode.SelectByValue(mode)) << row.name;
    }
    return true;
}

} // namespace

// The span refers to a static array, so it stays valid for the whole run and callers need not keep
// a copy.
std::span<const ConversionCase> ConversionCases() { return Rows; }

// The first chosen codec that matches receives the size, and the other branches are skipped. A
// codec missing from this chain would keep its own size without an error here, and the mismatch
// would show up in ExpectFileHoldsCase.
void SetPicture(CRavloBECmFileFormatSettings& settings, const ConversionCase& row)
{
    CRavloBECmVideoSettings& video = settings.m_CmVideo;
    if (auto* zrv5 = ChosenCodec<CRavloBECmVideoSettingZRV5>(video)) {
        zrv5->eResize_method.SelectByValue(0);
        // The file's width and height are later compared exactly with the row, so the codec must
        // not adjust either one to keep the source's proportions.
        zrv5->bKeepAspectRatio.value = false;
        zrv5->iResize_width.value = row.width;
        zrv5->iResize_height.value = row.height;
    } else if (auto* avc = ChosenCodec<ZRV5x2PropertyAVCProfile>(video)) {
        // A profile document brings these; a bare profile has none.
        avc->iBitrate.value = AVC_KILOBITS;
        avc->iMaxKeyFrameInterval.value = AVC_KEY_FRAME_INTERVAL;
        avc->iResize_width.value = row.width;
        avc->iResize_height.value = row.height;
    } else if (auto* wmv = ChosenCodec<CRavloBECmVideoSettingWMV>(video)) {
        wmv->iResize_width.value = row.width;
        wmv->iResize_height.value = row.height;
        wmv->bKeepAspectRatio.value = false;
    } else if (auto* mjpeg = ChosenCodec<CRavloBECmVideoSettingMJPEG>(video)) {
        mjpeg->iResize_width.value = row.width;
        mjpeg->iResize_height.value = row.height;
    } else if (auto* flv = ChosenCodec<CRavloBECmVideoSettingFLV>(video)) {
        flv->iResize_width.value = row.width;
        flv->iResize_height.value = row.height;
    } else if (auto* mpeg1 = ChosenCodec<CRavloBECmVideoSettingMPEG1>(video)) {
        mpeg1->iResize_width.value = row.width;
        mpeg1->iResize_height.value = row.height;
    } else if (auto* mpeg2 = ChosenCodec<CRavloBECmVideoSettingMPEG2>(video)) {
        mpeg2->iResize_width.value = row.width;
        mpeg2->iResize_height.value = row.height;
    }
    // These values belong to the format as a whole and are set whichever codec branch ran, or if
    // none did.
    settings.bChangeFrameRate.value = row.changeRate;
    settings.dFrameRate.value = row.rate;
    settings.bTwoPassEncoding.value = row.twoPass;
    settings.eResizeMode.SelectByValue(row.resizeMode);
}

void SetSound(CRavloBECmFileFormatSettings& settings, const ConversionCase& row)
{
    CRavloBECmAudioSettings& audio = settings.m_CmAudio;
    // The chain stops at the first codec type that is the chosen one. AMR and G726 are not in it:
    // their rows carry 0 for rate and channels, so every call returns false and nothing is
    // changed. The final result is not needed.
    SetSound<CRavloBECmAudioSettingsLameEncoder>(audio, row) ||
        SetSound<CRavloBECmAudioSettingsMpegLayer2Encoder>(audio, row) ||
        SetSound<CRavloBECmAudioSettingsAACEncoder>(audio, row) ||
        SetSound<CRavloBECmAudioSettingsOGGEncoder>(audio, row) ||
        SetSound<CRavloBECmAudioSettingsWMAEncoder>(audio, row) ||
        SetSound<CRavloBECmAudioSettingsPCMEncoder>(audio, row) ||
        SetSound<CRavloBECmAudioSettingsIMAADPCMEncoder>(audio, row);
}

// It has to live in the namespace of ConversionCase, because GoogleTest finds it by
// argument-dependent lookup.
void PrintTo(const ConversionCase& row, std::ostream* out) { *out << row.name; }

void ExpectFileHoldsCase(const ConversionCase& row, const std::string& file, double sourceSeconds)
{
    // A search and not a comparison, because ffprobe names some formats as a list: an MP4 file
    // reads as mov,mp4,m4a,3gp,3g2,mj2, which holds both the mp4 and the 3gp of the table.
    EXPECT_NE(std::string::npos, Probe(file, "format", "format_name").find(row.format)) << file;
    if (row.videoCodec) {
        EXPECT_EQ(row.videoCodec, Probe(file, "v", "codec_name"));
        EXPECT_EQ(std::to_string(row.width), Probe(file, "v", "width"));
        EXPECT_EQ(std::to_string(row.height), Probe(file, "v", "height"));
        // ASF keeps no frame rate: the picture count shows it.
        if (std::string(row.format) != "asf") {
            EXPECT_NEAR(row.frameRate, ProbeNumber(file, "v", "r_frame_rate"), 0.01);
        }
        // Checks the length and the rate together, and for ASF it is the only check of the rate. A
        // source of 2 seconds at 15 pictures a second should give 30, and 29 to 31 pass.
        EXPECT_NEAR(sourceSeconds * row.frameRate, CountVideoFrames(file), 1.0) << file;
    }
    if (row.audioCodec) {
        EXPECT_EQ(row.audioCodec, Probe(file, "a", "codec_name"));
        // Where the row left the rate to the codec there is no expected value, so for the AMR and
        // G726 rows just the codec name is compared.
        if (row.sampleRate) {
            EXPECT_EQ(std::to_string(row.sampleRate), Probe(file, "a", "sample_rate"));
        }
        if (row.channels) {
            EXPECT_EQ(std::to_string(row.channels), Probe(file, "a", "channels"));
        }
    }
    // Without pictures to count, the length has to come from the sound.
    if (!row.videoCodec) {
        // The stream's own duration is preferred; a reading of zero or less counts as absent, and
        // the container's duration is used instead.
        double seconds = ProbeNumber(file, "a", "duration");
        if (seconds <= 0)
            seconds = ProbeNumber(file, "format", "duration");
        // Encoder padding makes an exact match impossible to demand: for a source of 2 seconds,
        // 1.87 to 2.13 seconds pass.
        EXPECT_NEAR(sourceSeconds, seconds, AUDIO_PADDING_SECONDS) << file;
    }
}

} // namespace writertest
