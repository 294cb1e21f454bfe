// The single-file source over the real filters: for each kind of file the
// path its container takes (the filters in the graph and the decoders
// chosen), the decoded types of the registered pins, and what a segment
// delivers into test renderers, all against ffprobe's reading of the same
// files. Then the fallback to the generic builder, the two-pass build
// states, the refusals and the outside decoder's registry settings.

#include "EngineTestSupport.h"
#include "SourceGraphHarness.h"
#include "SourceTestFilters.h"

#include "ExtraFixtures.h"
#include "SplitterFixtures.h"
#include "TypeOneDvAvi.h"

#include "Ravlo2/Engine/GraphUtilities.h"
#include "Ravlo2/Engine/Sources/DivXDecoderSettings.h"
#include "Ravlo2/Engine/Sources/UniFileSourceClasses.h"

#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/Registry.h"
#include "tests/Support/FfmpegFixture.h"
#include "tests/Support/CommandOutput.h"
#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

using namespace enginetest;
namespace Classes = UniFileClasses;

namespace {

// DirectShow counts reference time in units of 100 nanoseconds. The constant is a double so that
// fractions of a second can be scaled before they are cut to an integer.
constexpr double SECOND = 10'000'000.0;
// The class ids are compared as well as the filter names because one name can stand for several
// classes: "Mpeg decoder" is the MPEG audio codec for vcd.mpg and the AC3 decoder for
// mpeg2-ac3.vob.
constexpr CLSID CLSID_DmoWrapper = {0x94297043, 0xBD82, 0x4DFD, {0xB0, 0xDE, 0x81, 0x77, 0x73, 0x9C, 0x6D, 0x20}};
constexpr CLSID CLSID_MpegAudioCodec = {0x56AABF11, 0x9BAA, 0x43A4, {0x8B, 0x31, 0x79, 0x3B, 0xF1, 0xD4, 0x2B, 0xC1}};
constexpr CLSID CLSID_Ac3Decoder = {0xA753A1EC, 0x973E, 0x4718, {0xAF, 0x8E, 0xA3, 0xF5, 0x54, 0xD4, 0x5C, 0x44}};
constexpr CLSID CLSID_AacDecoder = {0x717CDBC7, 0xBBE3, 0x4580, {0xB7, 0x42, 0x8E, 0x4A, 0x60, 0xE7, 0xC1, 0xB9}};
constexpr CLSID CLSID_H263Decoder = {0xFE3AC0B3, 0xEE36, 0x49E7, {0x9B, 0x11, 0x95, 0x2E, 0xF0, 0x38, 0xFC, 0x20}};
constexpr CLSID CLSID_G726Codec = {0x6B2EBB90, 0xADAA, 0x432D, {0x90, 0xCE, 0xDE, 0xEA, 0x62, 0xE0, 0x5D, 0xAE}};

// Every test process keeps its registry in a file of its own.
const struct TemporaryRegistry {
    // The object stands at namespace scope, so its constructor sets the variable before main
    // starts any test. A local object would come too late for registry access made earlier.
    TemporaryRegistry() : folder("unifile-registry-")
    {
        setenv("RAVLO_REGISTRY_FILE", folder.File("registry").c_str(), 1);
    }
    TestSupport::TemporaryFolder folder;
} g_registry;

// These are literals, not constants, so that recipes can join them by placing them side by side.
// Each must end in a space, or the next option would run into it. One second at rate 10 gives 10
// pictures.
#define PICTURE "-f lavfi -i testsrc=size=160x120:rate=10:duration=1 "
#define SOUND "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 "

// Files the splitter tests do not make, from ffmpeg's inputs and output options.
struct FixtureRecipe {
    const char* name;
    const char* inputs;
    const char* outputOptions;
};

std::string FixturePath(const FixtureRecipe& recipe)
{
    // The inputs must come before the output options, since ffmpeg applies options to the next
    // file named on its command line.
    return TestSupport::FfmpegFixture(recipe.name, std::string(recipe.inputs) + recipe.outputOptions);
}

// "-vtag" changes only the FOURCC in the file. The same mpeg4 encoder serves the XVID, DX50, MP4S
// and DIVX recipes, so differences in the graphs they get come from the tag and the container, not
// from the encoder.
const FixtureRecipe XvidAvi = {"xvid-mp3.avi", PICTURE SOUND, "-c:v mpeg4 -vtag XVID -g 5 -c:a libmp3lame"};
const FixtureRecipe Dx50Avi = {"dx50-pcm.avi", PICTURE SOUND, "-c:v mpeg4 -vtag DX50 -g 5 -c:a pcm_s16le"};
const FixtureRecipe H264Avi = {"h264-pcm.avi", PICTURE SOUND, "-c:v libx264 -preset ultrafast -vtag H264 -c:a pcm_s16le"};
// Without the "-map" options ffmpeg would keep only one of the two picture streams.
const FixtureRecipe TwoPictureAvi = {"two-pictures.avi",
                                     PICTURE "-f lavfi -i testsrc2=size=160x120:rate=10:duration=1 " SOUND,
                                     "-map 0 -map 1 -map 2 -c:v mjpeg -c:a pcm_s16le"};
const FixtureRecipe Mp43Asf = {"mp43.asf", PICTURE SOUND, "-c:v msmpeg4 -c:a wmav2 -f asf"};
const FixtureRecipe Mp42Asf = {"mp42.asf", PICTURE SOUND, "-c:v msmpeg4v2 -c:a wmav2 -f asf"};
const FixtureRecipe WmaAsf = {"sound.wma", SOUND, "-c:a wmav2 -f asf"};
const FixtureRecipe Mp4sAsf = {"mp4s.asf", PICTURE SOUND, "-c:v mpeg4 -vtag MP4S -c:a wmav2 -f asf"};
const FixtureRecipe Mpeg2Elementary = {"pictures.m2v", PICTURE, "-c:v mpeg2video -f mpeg2video"};
// MPEG-1 allows only a fixed list of picture rates and 10 is not among them, so the output is
// brought to 25.
const FixtureRecipe Mpeg1Elementary = {"pictures.m1v", PICTURE, "-c:v mpeg1video -r 25 -f mpeg1video"};
const FixtureRecipe H264Flv = {"h264-mp3.flv", PICTURE SOUND, "-c:v libx264 -preset ultrafast -c:a libmp3lame"};
const FixtureRecipe FloatAvi = {"mjpeg-float.avi", PICTURE SOUND, "-c:v mjpeg -c:a pcm_f32le"};
const FixtureRecipe PcmFlv = {"flv1-pcm.flv", PICTURE SOUND, "-c:v flv1 -c:a pcm_s16le"};
const FixtureRecipe SoundOnlyAvi = {"mp3-only.avi", SOUND, "-c:a libmp3lame"};
const FixtureRecipe DivxAsf = {"divx.asf", PICTURE SOUND, "-c:v mpeg4 -vtag DIVX -c:a wmav2 -f asf"};
// 16:9 DV: the stored 720x576 picture is shown wide.
#define WIDE_DV_INPUTS                                                                                              \
    "-f lavfi -i testsrc=size=720x576:rate=25:duration=0.4 -f lavfi -i sine=sample_rate=48000:duration=0.4 "
// ffmpeg's DV encoder accepts only the picture formats of the DV standard; 720x576 in yuv420p at
// 25 pictures a second is the PAL one. There is no trailing space here, so WideRawDv adds its own
// before "-f dv".
#define WIDE_DV "-c:v dvvideo -s 720x576 -r 25 -aspect 16:9 -pix_fmt yuv420p -c:a pcm_s16le -ac 2"
const FixtureRecipe WideDvAvi = {"dv-wide.avi", WIDE_DV_INPUTS, WIDE_DV};
const FixtureRecipe WideRawDv = {"dv-wide.dv", WIDE_DV_INPUTS, WIDE_DV " -f dv"};

// The wide raw DV file's frames as a type-1 AVI; empty when it could not be made.
std::string WideTypeOneDvPath()
{
    // Both statics are initialised on the first call, so the file is written once and later calls
    // return the same path. If the raw file or the AVI can't be made, the empty string is
    // remembered too.
    static const TestSupport::TemporaryFolder folder("unifile-dv-");
    static const std::string made = [] {
        const std::string raw = FixturePath(WideRawDv);
        const std::string avi = folder.File("dv-wide-type1.avi");
        return !raw.empty() && WriteTypeOneDvAvi(raw, avi) ? avi : std::string();
    }();
    return made;
}

// Files from GStreamer's muxers, whose files differ from FFmpeg's: an AVI
// without the sound's length, a transport stream that starts at one hour,
// an FLV of sound alone with metadata of its own kind.
#define GST_PICTURE "videotestsrc num-buffers=10 ! video/x-raw,width=160,height=120,framerate=10/1"
// Fixed buffer counts make the live test sources end: 22 buffers of 1024 samples at 22050 Hz are
// about 1.02 seconds, beside one second of pictures.
#define GST_SOUND "audiotestsrc num-buffers=22 samplesperbuffer=1024 ! audio/x-raw,rate=22050,channels=1"

struct GstRecipe {
    const char* name;
    const char* pipeline; // "%s" stands for the output file
};

// In a gst-launch pipeline "name=m" names the muxer, and the final "m." links the sound branch to
// it. A recipe with two streams needs both.
const GstRecipe GstMjpegAvi = {
    "gst-mjpeg.avi", GST_PICTURE " ! jpegenc ! avimux name=m ! filesink location=%s " GST_SOUND
                     " ! audioconvert ! audio/x-raw,format=S16LE ! m."};
const GstRecipe GstH264Mp4 = {"gst-h264.mp4", GST_PICTURE " ! x264enc ! h264parse ! mp4mux name=m ! filesink "
                                              "location=%s " GST_SOUND " ! voaacenc ! m."};
const GstRecipe GstMpeg2Ts = {
    "gst-mpeg2.ts", "videotestsrc num-buffers=25 ! video/x-raw,format=I420,width=352,height=288,framerate=25/1 ! "
                    "mpeg2enc format=3 ! mpegvideoparse ! mpegtsmux name=m ! filesink location=%s " GST_SOUND
                    " ! audioconvert ! lamemp3enc ! mpegaudioparse ! m."};
const GstRecipe GstSoundFlv = {"gst-sound.flv",
                               GST_SOUND " ! audioconvert ! lamemp3enc ! mpegaudioparse ! flvmux ! filesink location=%s"};

// Made once per process; empty when gst-launch-1.0 failed.
std::string GstFixturePath(const GstRecipe& recipe)
{
    static const TestSupport::TemporaryFolder folder("unifile-gst-");
    static std::map<std::string, std::string> made;
    static std::mutex lock;
    // The lock is held while the pipeline runs, so two threads can't make the same file at once or
    // change the map together.
    std::lock_guard guard(lock);
    if (const auto found = made.find(recipe.name); found != made.end())
        return found->second;
    const std::string path = folder.File(recipe.name);
    char pipeline[1024];
    // The recipe's pipeline is used as the format string, so it must hold exactly one "%s" and no
    // other percent sign. The finished text must fit in 1023 characters, or its end is cut off.
    std::snprintf(pipeline, sizeof(pipeline), recipe.pipeline, TestSupport::Quoted(path).c_str());
    const int status = std::system(("gst-launch-1.0 -q " + std::string(pipeline) + " >/dev/null 2>&1").c_str());
    // A failure is stored as an empty path, so a broken pipeline is run only once and each test
    // that needs it fails on its own check for an empty path.
    return made[recipe.name] = status == 0 ? path : std::string();
}

std::string SplitterFixture(const char* name)
{
    // Looks the fixture up by its file name in the splitter tests' table. A name that is not there
    // gives an empty path, which the parameterised tests refuse before opening anything.
    for (std::size_t i = 0; i < kSplitterCaseCount; ++i) {
        if (std::string(FixtureFileName(kSplitterCases[i].fixture)) == name)
            return FixturePath(kSplitterCases[i].fixture);
    }
    return std::string();
}

// ffprobe's view of the first video and the first audio stream.
struct ProbedMedia {
    double start = 0;    // the file's start time
    double duration = 0;
    int width = 0;
    int height = 0;
    double frameRate = 0;
    int aspectX = 0;
    int aspectY = 0;
    // These are the timestamps as stored in the file, in seconds, with the file's start time still
    // in them. Code that compares them with segment positions has to subtract start first.
    std::vector<double> videoTimes;
    int sampleRate = 0;
    int channels = 0;
    double audioStart = 0; // of the first and after the last sound frame
    double audioEnd = 0;
    // In samples. It becomes the tolerance for sound that is delivered in whole frames.
    int largestSoundFrame = 0;
};

// Reads "30000/1001" as 29.97 and a plain "25" as 25. "0/0" skips the division and ends as 0,
// which PinsCarryDecodedTypes rejects as a picture rate.
double Rational(const std::string& text)
{
    int num = 0;
    int den = 0;
    if (std::sscanf(text.c_str(), "%d/%d", &num, &den) == 2 && den != 0)
        return static_cast<double>(num) / den;
    return std::atof(text.c_str());
}

std::string Probe(const std::string& path, const std::string& arguments)
{
    return TestSupport::CommandOutput("ffprobe -v error " + arguments + " " + TestSupport::Quoted(path));
}

// Runs ffprobe once for each question and parses its output line by line. What ffprobe doesn't
// report keeps its default of 0, so a file that can't be probed fails the callers' checks on
// duration, size or rate instead of matching by chance.
ProbedMedia ProbeMedia(const std::string& path)
{
    ProbedMedia media;
    std::istringstream format(Probe(path, "-show_entries format=start_time,duration -of default=nw=1"));
    for (std::string line; std::getline(format, line);) {
        // rfind with position 0 tests whether the line starts with the key. The offsets 11 and 9
        // are the lengths of "start_time=" and "duration=".
        if (line.rfind("start_time=", 0) == 0)
            media.start = std::atof(line.c_str() + 11);
        else if (line.rfind("duration=", 0) == 0)
            media.duration = std::atof(line.c_str() + 9);
    }
    std::istringstream video(Probe(path, "-select_streams v:0 -show_entries "
                                         "stream=width,height,r_frame_rate,display_aspect_ratio -of default=nw=1"));
    for (std::string line; std::getline(video, line);) {
        // A line without "=" makes key and value both the whole line, which matches none of the
        // names below and is ignored.
        const auto equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "width")
            media.width = std::atoi(value.c_str());
        else if (key == "height")
            media.height = std::atoi(value.c_str());
        else if (key == "r_frame_rate")
            media.frameRate = Rational(value);
        else if (key == "display_aspect_ratio")
            std::sscanf(value.c_str(), "%d:%d", &media.aspectX, &media.aspectY);
    }
    // Streams that store no ratio have square pixels.
    if (media.aspectX <= 0 || media.aspectY <= 0) {
        // The ratio is stored unreduced, for example 160:120 for a picture shown as 4:3.
        // Comparisons must cross-multiply, as PinsCarryDecodedTypes does, or want a stored ratio,
        // as the DV test does.
        media.aspectX = media.width;
        media.aspectY = media.height;
    }
    std::istringstream frames(
        Probe(path, "-select_streams v:0 -show_entries frame=best_effort_timestamp_time -of csv=p=0"));
    // These times also correct the duration below: if the last of ten pictures starts 0.9 seconds
    // after the file's start at 10 pictures a second, the file lasts at least 0.9 + 0.1 = 1
    // second.
    for (std::string line; std::getline(frames, line);) {
        if (!line.empty() && line != "N/A")
            media.videoTimes.push_back(std::atof(line.c_str()));
    }
    // Elementary streams carry no length, or a guess from their bit rate:
    // the pictures give it.
    if (!media.videoTimes.empty() && media.frameRate > 0)
        media.duration = std::max(media.duration, media.videoTimes.back() - media.start + 1 / media.frameRate);
    std::istringstream audio(
        Probe(path, "-select_streams a:0 -show_entries stream=sample_rate,channels -of default=nw=1"));
    for (std::string line; std::getline(audio, line);) {
        if (line.rfind("sample_rate=", 0) == 0)
            media.sampleRate = std::atoi(line.c_str() + 12);
        else if (line.rfind("channels=", 0) == 0)
            media.channels = std::atoi(line.c_str() + 9);
    }
    std::istringstream sound(
        Probe(path, "-select_streams a:0 -show_entries frame=best_effort_timestamp_time,nb_samples -of csv=p=0"));
    bool first = true;
    double next = 0;
    for (std::string line; std::getline(sound, line);) {
        double time = 0;
        int samples = 0;
        // Each line holds a time and a sample count. Lines where either is missing, such as "N/A",
        // are skipped, and so are all lines when the sample rate is unknown, because the division
        // below needs it.
        if (std::sscanf(line.c_str(), "%lf,%d", &time, &samples) != 2 || media.sampleRate == 0)
            continue;
        if (first)
            media.audioStart = time;
        first = false;
        // A frame ends after its samples have played: 576 samples at 22050 Hz last about 0.026
        // seconds.
        next = time + static_cast<double>(samples) / media.sampleRate;
        // Taking the maximum keeps the end right even if a later line has an earlier time.
        media.audioEnd = std::max(media.audioEnd, next);
        media.largestSoundFrame = std::max(media.largestSoundFrame, samples);
    }
    return media;
}

// A filter's name in the graph and the class that must stand behind it.
struct NamedDecoder {
    const char16_t* name;
    CLSID clsid;
};

struct SourceCase {
    const char* label;
    // A function and not a path, so that a fixture is encoded when its test runs and not while the
    // static table is being built.
    std::string (*path)();
    // Compared as a whole with the harness's sorted list of names, so an additional, missing or
    // unsorted name fails the test.
    std::vector<std::string> filters; // sorted
    // Only the filters listed here have their class checked; an empty list checks none.
    std::vector<NamedDecoder> decoders;
    bool video;
    bool audio;
    // MP4 leaves the ratio unknown.
    bool aspectChecked;
    // Whether a sound frame across the segment's start or stop may go out
    // whole; otherwise the sound is cut to the sample there.
    bool wholeSoundFrames = true;
};

// Container, FOURCC and sound format together decide a row. FMP4 pictures in an AVI go to the AVI
// decompressor, while XVID and DX50 go to the ZRV5 decoder. 16-bit PCM sound needs no decoder,
// which is why rows such as mpeg4_dx50_avi or mjpeg_avi name no sound filter.
const SourceCase SourceCases[] = {
    {"mpeg4_fmp4_avi", [] { return SplitterFixture("mpeg4-mp3.avi"); },
     {"AVI Splitter", "AVI VideoDec", "Audio Decoder", "File Source"},
     {{u"AVI VideoDec", Classes::AviDecompressor}, {u"Audio Decoder", CLSID_MpegAudioCodec}}, true, true, true},
    {"mpeg4_xvid_avi", [] { return FixturePath(XvidAvi); },
     {"AVI Splitter", "Audio Decoder", "File Source", "ZRV5 Video Decoder"},
     {{u"ZRV5 Video Decoder", Classes::Zrv5VideoDecoder}}, true, true, true},
    {"mpeg4_dx50_avi", [] { return FixturePath(Dx50Avi); }, {"AVI Splitter", "File Source", "ZRV5 Video Decoder"},
     {{u"ZRV5 Video Decoder", Classes::Zrv5VideoDecoder}}, true, true, true},
    {"mjpeg_avi", [] { return SplitterFixture("mjpeg-pcm.avi"); },
     {"AVI MJPEG Decoder", "AVI Splitter", "File Source"},
     {{u"AVI MJPEG Decoder", Classes::MjpegDecompressor}}, true, true, true},
    {"h264_avi", [] { return FixturePath(H264Avi); }, {"AVI H264 Decoder", "AVI Splitter", "File Source"},
     {{u"AVI H264 Decoder", Classes::H264Decoder}}, true, true, true},
    // Only the first of the two picture streams is registered.
    {"two_pictures_avi", [] { return FixturePath(TwoPictureAvi); }, {"AVI MJPEG Decoder", "AVI Splitter", "File Source"},
     {}, true, true, true},
    {"dv_type2_avi", [] { return SplitterFixture("dv-type2.avi"); }, {"AVI Splitter", "DV Decoder", "File Source"},
     {{u"DV Decoder", Classes::DvVideoDecoder}}, true, true, true},
    {"dv_type1_avi", [] { return TypeOneDvPath(true); },
     {"AVI Splitter", "DV Decoder", "DV Splitter", "File Source"},
     {{u"DV Splitter", Classes::DvSplitter}, {u"DV Decoder", Classes::DvVideoDecoder}}, true, true, true},
    {"raw_dv", [] { return SplitterFixture("raw.dv"); }, {"FileSource", "Splitter", "Video decoder"},
     {{u"FileSource", Classes::AsyncReader}, {u"Splitter", Classes::DvSplitter},
      {u"Video decoder", Classes::DvVideoDecoder}},
     true, true, true},
    {"pcm_wav", [] { return SplitterFixture("pcm.wav"); }, {"FileSource", "Splitter"},
     {{u"Splitter", Classes::WaveParser}}, false, true, true},
    {"ima_wav", [] { return SplitterFixture("ima.wav"); }, {"ADecoder[000]", "FileSource", "Splitter"},
     {{u"ADecoder[000]", Classes::AcmWrapper}}, false, true, true},
    // ffprobe reads its second of sound as one frame: the codec cuts it to the segment.
    {"g726_wav", [] { return SplitterFixture("g726.wav"); }, {"ADecoder[000]", "FileSource", "Splitter"},
     {{u"ADecoder[000]", CLSID_G726Codec}}, false, true, true, false},
    {"vcd_mpg", [] { return SplitterFixture("vcd.mpg"); },
     {"File Source", "MS MPEG1 Decoder", "MS MPEG1 Splitter", "Mpeg decoder"},
     {{u"MS MPEG1 Splitter", Classes::MpegDemuxer}, {u"MS MPEG1 Decoder", Classes::MpegVideoDecoder},
      {u"Mpeg decoder", CLSID_MpegAudioCodec}},
     true, true, true},
    {"vcd_track_dat", [] { return VideoCdTrackPath(); },
     {"File Source", "MS MPEG1 Decoder", "MS MPEG1 Splitter", "Mpeg decoder"}, {}, true, true, true},
    {"mpeg2_ps_mpg", [] { return SplitterFixture("mpeg2-mp2.mpg"); },
     {"File Source", "MS MMSPLITTER", "Mpeg decoder", "VX MPEG Video Decoder"},
     {{u"VX MPEG Video Decoder", Classes::MpegVideoDecoder}, {u"Mpeg decoder", CLSID_MpegAudioCodec}}, true, true,
     true},
    {"mpeg2_vob", [] { return SplitterFixture("mpeg2-ac3.vob"); },
     {"File Source", "MS MMSPLITTER", "Mpeg decoder", "VX MPEG Video Decoder"},
     {{u"Mpeg decoder", CLSID_Ac3Decoder}}, true, true, true},
    {"mpeg2_ts", [] { return SplitterFixture("mpeg2.ts"); },
     {"File Source", "MS MMSPLITTER", "Mpeg decoder", "VX MPEG Video Decoder"},
     {{u"MS MMSPLITTER", Classes::MpegDemuxer}}, true, true, true},
    {"h264_mp4", [] { return SplitterFixture("h264-aac.mp4"); }, {"Audio Decoder", "VX MP4 Source", "Video Decoder"},
     {{u"Video Decoder", Classes::H264Decoder}, {u"Audio Decoder", CLSID_AacDecoder}}, true, true, false},
    {"mpeg4_mp4", [] { return SplitterFixture("mpeg4.mp4"); }, {"VX MP4 Source", "Video Decoder"},
     {{u"Video Decoder", Classes::Zrv5VideoDecoder}}, true, false, false},
    {"h263_3gp", [] { return SplitterFixture("h263.3gp"); }, {"Audio Decoder", "VX MP4 Source", "Video Decoder"},
     {{u"Video Decoder", CLSID_H263Decoder}, {u"Audio Decoder", CLSID_AacDecoder}}, true, true, false},
    {"flv1_flv", [] { return SplitterFixture("flv1-mp3.flv"); },
     {"FLV Decoder", "File Source", "Flash Demuxer", "Mpeg decoder"},
     {{u"FLV Decoder", CLSID_H263Decoder}, {u"Mpeg decoder", CLSID_MpegAudioCodec}}, true, true, true},
    {"wmv_asf", [] { return SplitterFixture("wmv2-wma2.wmv"); },
     {"WMF Audio Decoder", "WMF Reader", "WMF Video Decoder"},
     {{u"WMF Reader", Classes::AsfReader}, {u"WMF Video Decoder", CLSID_DmoWrapper},
      {u"WMF Audio Decoder", CLSID_DmoWrapper}},
     true, true, true},
    {"mp43_asf", [] { return FixturePath(Mp43Asf); }, {"Mpeg43 DMO Video Decoder", "WMF Audio Decoder", "WMF Reader"},
     {}, true, true, true},
    {"mp42_asf", [] { return FixturePath(Mp42Asf); }, {"Mpeg43 DMO Video Decoder", "WMF Audio Decoder", "WMF Reader"},
     {}, true, true, true},
    {"mp4s_asf", [] { return FixturePath(Mp4sAsf); }, {"WMF Audio Decoder", "WMF Reader", "ZRV5 Video Decoder"},
     {{u"ZRV5 Video Decoder", Classes::Zrv5VideoDecoder}}, true, true, true},
    {"mpeg2_es", [] { return FixturePath(Mpeg2Elementary); }, {"File Source", "MS MMSPLITTER", "VX MPEG Video Decoder"},
     {}, true, false, true},
    {"mpeg1_es", [] { return FixturePath(Mpeg1Elementary); }, {"File Source", "MS MPEG1 Decoder", "MS MPEG1 Splitter"},
     {}, true, false, true},
    {"wma_asf", [] { return FixturePath(WmaAsf); }, {"WMF Audio Decoder", "WMF Reader"}, {}, false, true, true},
    {"gst_mjpeg_avi", [] { return GstFixturePath(GstMjpegAvi); }, {"AVI MJPEG Decoder", "AVI Splitter", "File Source"},
     {}, true, true, true},
    {"gst_h264_mp4", [] { return GstFixturePath(GstH264Mp4); }, {"Audio Decoder", "VX MP4 Source", "Video Decoder"},
     {{u"Video Decoder", Classes::H264Decoder}}, true, true, false},
    {"gst_mpeg2_ts", [] { return GstFixturePath(GstMpeg2Ts); },
     {"File Source", "MS MMSPLITTER", "Mpeg decoder", "VX MPEG Video Decoder"},
     {{u"Mpeg decoder", CLSID_MpegAudioCodec}}, true, true, true},
    {"gst_sound_flv", [] { return GstFixturePath(GstSoundFlv); }, {"File Source", "Flash Demuxer", "MP3 AudioDec"},
     {{u"MP3 AudioDec", Classes::AcmWrapper}}, false, true, true},
    {"mp3", [] { return SplitterFixture("alone.mp3"); }, {"File Source", "MP3 AudioDec", "MS MPEG1 Splitter"},
     {{u"MP3 AudioDec", Classes::AcmWrapper}}, false, true, true},
};

// The label becomes part of the test's name, so it must be unique in its table and made of
// letters, digits and underscores only.
std::string CaseName(const ::testing::TestParamInfo<SourceCase>& info) { return info.param.label; }

// Lets GoogleTest print the label on failure; without it the struct would be shown as raw bytes.
void PrintTo(const SourceCase& file, std::ostream* os) { *os << file.label; }

// Finds the bitmap header in either kind of video format block. The block's size is checked before
// the cast, and a null, short or other block gives a null pointer.
const BITMAPINFOHEADER* BitmapHeaderOf(const AM_MEDIA_TYPE* mt)
{
    if (!mt || !mt->pbFormat)
        return nullptr;
    if (mt->formattype == FORMAT_VideoInfo && mt->cbFormat >= sizeof(VIDEOINFOHEADER))
        return &reinterpret_cast<const VIDEOINFOHEADER*>(mt->pbFormat)->bmiHeader;
    if (mt->formattype == FORMAT_VideoInfo2 && mt->cbFormat >= sizeof(VIDEOINFOHEADER2))
        return &reinterpret_cast<const VIDEOINFOHEADER2*>(mt->pbFormat)->bmiHeader;
    return nullptr;
}

// Treats each format other than FORMAT_VideoInfo as VIDEOINFOHEADER2 without checking it. Call it
// only after BitmapHeaderOf has returned a header for the same type.
REFERENCE_TIME TimePerFrameOf(const AM_MEDIA_TYPE* mt)
{
    if (mt->formattype == FORMAT_VideoInfo)
        return reinterpret_cast<const VIDEOINFOHEADER*>(mt->pbFormat)->AvgTimePerFrame;
    return reinterpret_cast<const VIDEOINFOHEADER2*>(mt->pbFormat)->AvgTimePerFrame;
}

// Runs the middle half of the file and compares what each renderer got
// with the frames and samples ffprobe finds in that range.
void ExpectMiddleDelivered(SourceGraphHarness& harness, const ProbedMedia& probed, bool video, bool audio,
                           bool wholeSoundFrames = true)
{
    // ASSERT leaves only this helper, not the test that called it. A caller that goes on
    // afterwards does so even when the delivery failed.
    ASSERT_GT(probed.duration, 0);
    const double start = 0.25 * probed.duration;
    const double stop = 0.75 * probed.duration;
    // Segment positions count from the beginning of the file as 0, whatever its first timestamp
    // is. A file of one second runs from 2,500,000 to 7,500,000 units.
    ASSERT_EQ(S_OK, harness.RunSegment(static_cast<LONGLONG>(start * SECOND), static_cast<LONGLONG>(stop * SECOND)));

    const std::vector<PinRun> runs = harness.Results();
    // Each registered pin has exactly one renderer, so a stream that was lost or registered twice
    // shows up here.
    ASSERT_EQ((video ? 1u : 0u) + (audio ? 1u : 0u), runs.size());
    for (const PinRun& run : runs) {
        EXPECT_EQ(1, run.counts.endOfStream);
        if (run.streamType == RAVLO_STREAM_VIDEO) {
            // The start belongs to the segment and the stop doesn't. Ten pictures at 0.0, 0.1 and
            // so on give five between 0.25 and 0.75: those from 0.3 to 0.7. The tolerance of one
            // picture allows for rounding at the edges.
            const auto inSegment = std::count_if(probed.videoTimes.begin(), probed.videoTimes.end(), [&](double t) {
                return t - probed.start >= start && t - probed.start < stop;
            });
            EXPECT_NEAR(static_cast<double>(inSegment), static_cast<double>(run.units), 1.0);
        } else {
            // Sound may begin after the pictures or end before the segment does, so the expected
            // range is narrowed to where the file has sound at all.
            const double from = std::max(start, probed.audioStart - probed.start);
            const double to = std::min(stop, probed.audioEnd - probed.start);
            // For sound, units are samples: half a second at 22050 Hz is 11025. The tolerance is
            // one whole frame, or one sample where the sound is cut exactly at the segment's
            // edges.
            EXPECT_NEAR((to - from) * probed.sampleRate, static_cast<double>(run.units),
                        wholeSoundFrames ? probed.largestSoundFrame : 1);
        }
    }
}

// The harness is a member, so each test of each file starts with a new graph and a source that has
// opened nothing.
class UniFileSourceFileTest : public ::testing::TestWithParam<SourceCase> {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the bodies can rely on an
        // existing file, a working harness and filled probe values.
        path = GetParam().path();
        ASSERT_FALSE(path.empty());
        ASSERT_TRUE(harness.Ready());
        probed = ProbeMedia(path);
    }

    SourceGraphHarness harness;
    std::string path;
    ProbedMedia probed;
};

TEST_P(UniFileSourceFileTest, OpenBuildsTheContainersPath)
{
    const SourceCase& file = GetParam();
    ASSERT_EQ(S_OK, harness.Open(path));
    EXPECT_EQ(file.filters, harness.FilterNames());
    for (const NamedDecoder& decoder : file.decoders)
        EXPECT_EQ(decoder.clsid, harness.ClassOfFilter(decoder.name)) << Utf16ToUtf8(decoder.name);
    EXPECT_EQ(file.video ? 1 : 0, harness.Source().GetPinCount(RAVLO_STREAM_VIDEO));
    EXPECT_EQ(file.audio ? 1 : 0, harness.Source().GetPinCount(RAVLO_STREAM_AUDIO));
    // S_FALSE is a success code, so the exact comparison matters: SUCCEEDED would not tell it from
    // S_OK. Nothing has been connected to the registered pins by the harness at this point.
    EXPECT_EQ(S_FALSE, harness.Source().CheckReady());
}

TEST_P(UniFileSourceFileTest, PinsCarryDecodedTypes)
{
    const SourceCase& file = GetParam();
    ASSERT_EQ(S_OK, harness.Open(path));
    CRavloBEUniFileSource& source = harness.Source();
    if (file.video) {
        const AM_MEDIA_TYPE* video = source.GetPinMediaType(RAVLO_STREAM_VIDEO, 0);
        ASSERT_NE(nullptr, video);
        EXPECT_EQ(MEDIATYPE_Video, video->majortype);
        EXPECT_TRUE(IsUncompressedSubtype(video->subtype));
        const BITMAPINFOHEADER* header = BitmapHeaderOf(video);
        ASSERT_NE(nullptr, header);
        EXPECT_EQ(probed.width, header->biWidth);
        // A negative height marks a picture stored from top to bottom, so only its size is
        // compared.
        EXPECT_EQ(probed.height, std::abs(header->biHeight));
        ASSERT_GT(probed.frameRate, 0);
        // The tolerance is one millisecond. At 10 pictures a second the expected value is
        // 1,000,000 units, and containers that store times in milliseconds round it slightly.
        EXPECT_NEAR(SECOND / probed.frameRate, static_cast<double>(TimePerFrameOf(video)), SECOND / 1000);
        LONGLONG x = 0;
        LONGLONG y = 0;
        // The call must succeed for each file with pictures, also for the MP4 ones, where the
        // values themselves are not compared.
        ASSERT_EQ(S_OK, source.GetAspectRatio(&x, &y));
        if (file.aspectChecked) {
            ASSERT_GT(probed.aspectX, 0);
            // Cross-multiplying compares ratios that are reduced differently: 4:3 against a probed
            // 160:120 gives 4 * 120 = 3 * 160 = 480.
            EXPECT_EQ(x * probed.aspectY, y * probed.aspectX) << x << ":" << y;
        }
    }
    if (file.audio) {
        const AM_MEDIA_TYPE* audio = source.GetPinMediaType(RAVLO_STREAM_AUDIO, 0);
        ASSERT_NE(nullptr, audio);
        // Whatever the file stores, the registered pin must offer 16-bit PCM at the file's own
        // rate and channel count, so neither resampling nor mixing may happen on the way.
        EXPECT_EQ(MEDIASUBTYPE_PCM, audio->subtype);
        ASSERT_EQ(FORMAT_WaveFormatEx, audio->formattype);
        const auto* wave = reinterpret_cast<const WAVEFORMATEX*>(audio->pbFormat);
        EXPECT_EQ(16, wave->wBitsPerSample);
        EXPECT_EQ(static_cast<DWORD>(probed.sampleRate), wave->nSamplesPerSec);
        EXPECT_EQ(probed.channels, wave->nChannels);
    }
}

TEST_P(UniFileSourceFileTest, SegmentDeliversEveryFrameAndSample)
{
    const SourceCase& file = GetParam();
    ASSERT_EQ(S_OK, harness.Open(path));
    // The renderers are connected after Open, because the pins they attach to exist only once the
    // source has built its graph.
    ASSERT_EQ(S_OK, harness.ConnectRenderers());
    ExpectMiddleDelivered(harness, probed, file.video, file.audio, file.wholeSoundFrames);
}

INSTANTIATE_TEST_SUITE_P(Files, UniFileSourceFileTest, ::testing::ValuesIn(SourceCases), CaseName);

// DV pictures are stored at 720x576 whatever their display: the decoded
// pin's type carries the display aspect the frames name.
struct DvAspectCase {
    const char* label;
    std::string (*path)();
    const char* aspect;
};

// Wide and narrow fixtures share the same stored size, so a ratio worked out from width and height
// would be the same for all rows and could not pass them.
const DvAspectCase DvAspectCases[] = {
    {"type2_avi_4_3", [] { return SplitterFixture("dv-type2.avi"); }, "4:3"},
    {"type2_avi_16_9", [] { return FixturePath(WideDvAvi); }, "16:9"},
    {"type1_avi_4_3", [] { return TypeOneDvPath(true); }, "4:3"},
    // Without its DVINFO the interleaved stream's display mode comes from the frames.
    {"type1_avi_without_format_4_3", [] { return TypeOneDvPath(false); }, "4:3"},
    {"type1_avi_16_9", [] { return WideTypeOneDvPath(); }, "16:9"},
    {"raw_dv_4_3", [] { return SplitterFixture("raw.dv"); }, "4:3"},
    {"raw_dv_16_9", [] { return FixturePath(WideRawDv); }, "16:9"},
};

class UniFileSourceDvAspectTest : public ::testing::TestWithParam<DvAspectCase> {};

TEST_P(UniFileSourceDvAspectTest, DecodedPinCarriesTheDisplayAspect)
{
    const DvAspectCase& file = GetParam();
    const std::string path = file.path();
    ASSERT_FALSE(path.empty());
    // The fixture itself, as ffprobe reads it.
    const ProbedMedia probed = ProbeMedia(path);
    ASSERT_EQ(720, probed.width);
    ASSERT_EQ(576, probed.height);
    // The text comparison wants a ratio that the file really stores: ProbeMedia's substitute for a
    // missing one would read "720:576" and fail here.
    ASSERT_EQ(file.aspect, std::to_string(probed.aspectX) + ":" + std::to_string(probed.aspectY));

    SourceGraphHarness harness;
    ASSERT_TRUE(harness.Ready());
    ASSERT_EQ(S_OK, harness.Open(path));
    // The source's ratio is the one of the decoded pin's VIDEOINFOHEADER2 types.
    LONGLONG x = 0;
    LONGLONG y = 0;
    ASSERT_EQ(S_OK, harness.Source().GetAspectRatio(&x, &y));
    // Unlike the cross-multiplied check above, this one needs the ratio in lowest terms: 8:6 would
    // not pass for 4:3.
    EXPECT_EQ(file.aspect, std::to_string(x) + ":" + std::to_string(y));
}

std::string DvCaseName(const ::testing::TestParamInfo<DvAspectCase>& info) { return info.param.label; }

void PrintTo(const DvAspectCase& file, std::ostream* os) { *os << file.label; }

INSTANTIATE_TEST_SUITE_P(Files, UniFileSourceDvAspectTest, ::testing::ValuesIn(DvAspectCases), DvCaseName);

// Files whose own builder fails: the decoder of the FLV path refuses H.264,
// an AVI without pictures has no video pin for the AVI path and an ASF file
// with MPEG-4 pictures has no row among the ASF decoders.
struct FallbackCase {
    const char* label;
    const FixtureRecipe* recipe;
    std::vector<std::string> filters;
    std::vector<NamedDecoder> decoders;
    bool video;
};

// The filter names show which builder did the work. The generic one uses "FileSource", "Splitter",
// "Video decoder" and "ADecoder[000]", where the FLV path would leave "Flash Demuxer" and "FLV
// Decoder". The names left by the failed attempt must be gone from the graph. The ASF row has no
// splitter because its reader is the source filter itself.
const FallbackCase FallbackCases[] = {
    {"h264_flv", &H264Flv, {"ADecoder[000]", "FileSource", "Splitter", "Video decoder"},
     {{u"Splitter", Classes::FlashDemuxer}, {u"Video decoder", Classes::H264Decoder}}, true},
    // The FLV path registers the pictures, then finds no decoder to add for PCM.
    {"pcm_flv", &PcmFlv, {"FileSource", "Splitter", "Video decoder"},
     {{u"Splitter", Classes::FlashDemuxer}, {u"Video decoder", CLSID_H263Decoder}}, true},
    {"sound_only_avi", &SoundOnlyAvi, {"ADecoder[000]", "FileSource", "Splitter"},
     {{u"Splitter", Classes::AviSplitter}, {u"ADecoder[000]", CLSID_MpegAudioCodec}}, false},
    {"divx_asf", &DivxAsf, {"ADecoder[000]", "FileSource", "Video decoder"},
     {{u"FileSource", Classes::AsfReader}, {u"Video decoder", Classes::Zrv5VideoDecoder}}, true},
};

void PrintTo(const FallbackCase& file, std::ostream* os) { *os << file.label; }

class UniFileSourceFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(UniFileSourceFallbackTest, GenericBuilderOpensTheFile)
{
    const FallbackCase& file = GetParam();
    const std::string path = FixturePath(*file.recipe);
    ASSERT_FALSE(path.empty());
    SourceGraphHarness harness;
    ASSERT_TRUE(harness.Ready());
    ASSERT_EQ(S_OK, harness.Open(path));
    EXPECT_EQ(file.filters, harness.FilterNames());
    for (const NamedDecoder& decoder : file.decoders)
        EXPECT_EQ(decoder.clsid, harness.ClassOfFilter(decoder.name)) << Utf16ToUtf8(decoder.name);
    ASSERT_EQ(file.video ? 1 : 0, harness.Source().GetPinCount(RAVLO_STREAM_VIDEO));
    // Each file of the table has sound, so this count is fixed while the picture count depends on
    // the row.
    ASSERT_EQ(1, harness.Source().GetPinCount(RAVLO_STREAM_AUDIO));
    ASSERT_EQ(S_OK, harness.ConnectRenderers());
    // Opening alone would not show that the fallback's graph works, so the same delivery check as
    // for the direct paths follows.
    ExpectMiddleDelivered(harness, ProbeMedia(path), file.video, true);
}

INSTANTIATE_TEST_SUITE_P(Files, UniFileSourceFallbackTest, ::testing::ValuesIn(FallbackCases),
                         [](const ::testing::TestParamInfo<FallbackCase>& info) { return info.param.label; });

// What Open refuses leaves the graph empty and registers nothing.
TEST(UniFileSourceRefusalTest, UnopenableSourcesLeaveACleanGraph)
{
    const TestSupport::TemporaryFolder folder("unifile-refusals-");
    const std::string noise = folder.File("noise.avi");
    {
        // The inner block closes the stream, so all bytes are on disk before a source opens the
        // file.
        std::ofstream out(noise, std::ios::binary);
        // The bytes follow a fixed pattern (0, 239, 222 and so on), so the file has no
        // recognisable header and is the same on each run.
        for (int i = 0; i < 4096; ++i)
            out.put(static_cast<char>((i * 7919) & 0xFF));
    }
    const std::string text = folder.File("notes.wav");
    std::ofstream(text) << "not a sound file\n";
    // Folders the type detection takes for an audio CD and a DVD: neither
    // is a single file, and neither holds a disc that a filter could read.
    const std::string cd = folder.File("cd");
    const std::string dvd = folder.File("dvd");
    std::filesystem::create_directories(cd);
    std::filesystem::create_directories(dvd);
    std::ofstream(cd + "/Track01.cda") << "RIFF";
    std::ofstream(dvd + "/VIDEO_TS.IFO") << "DVDVIDEO-VMG";
    struct Refusal {
        std::string path;
        HRESULT expected;
    };
    // The codes keep the reasons apart: an unusable name, a path that is too long, a file that
    // exists but that no filter can read, and a file that is missing. A change that merges two of
    // them fails here even though each still refuses.
    const Refusal refusals[] = {
        {"x", E_INVALIDARG},
        // Longer than a path the file functions take.
        {"/tmp/" + std::string(300, 'a') + ".avi", E_FAIL},
        {noise, VFW_E_CANNOT_LOAD_SOURCE_FILTER},
        {text, VFW_E_CANNOT_LOAD_SOURCE_FILTER},
        {folder.File("missing.mpg"), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        // No CD source module is installed beside the tests: its builder
        // fails and so does the renderer trial of the track file.
        {folder.File("Track01.cda"), VFW_E_CANNOT_LOAD_SOURCE_FILTER},
        {cd, VFW_E_CANNOT_LOAD_SOURCE_FILTER},
        {dvd, VFW_E_CANNOT_LOAD_SOURCE_FILTER},
    };
    // A new harness for each row keeps what one refusal leaves behind from hiding in the next.
    for (const Refusal& refusal : refusals) {
        SourceGraphHarness harness;
        ASSERT_TRUE(harness.Ready());
        EXPECT_EQ(refusal.expected, harness.Open(refusal.path)) << refusal.path;
        EXPECT_TRUE(harness.FilterNames().empty()) << refusal.path;
        EXPECT_EQ(0, harness.Source().GetPinCount(RAVLO_STREAM_NONE)) << refusal.path;
        // With no source built there is nothing to position, and E_POINTER says so. It shows that
        // the failed Open kept no half-built state.
        EXPECT_EQ(E_POINTER, harness.Source().SetPositions(0, 10'000'000)) << refusal.path;
    }
}

TEST(UniFileSourceRefusalTest, WithoutGraphWrapper)
{
    CRavloBEUniFileSource source(nullptr);
    EXPECT_EQ(E_POINTER, source.SetPositions(0, 1));
    // The fallback cannot even clear a graph that is not there.
    EXPECT_EQ(E_POINTER, source.Open(SplitterFixture("pcm.wav"), {}, -1));
    // Reset succeeds although nothing was ever built, so it can be called without checking the
    // state first.
    EXPECT_EQ(S_OK, source.Reset());
}

// Two-pass conversions: the first pass builds the pictures only, the
// change to the second pass adds the sound once.
struct TwoPassCase {
    const char* label;
    std::string (*path)();
    std::vector<std::string> firstPass; // sorted
    std::vector<std::string> added;     // filters the second pass adds
    bool video;
};

// A row with an empty list of added filters has PCM sound: the second pass then registers the
// splitter's pin as it is, and the pin count rises although the graph stays the same. The ima_wav
// row has no pictures, so its first pass leaves a source and a splitter but no registered pin.
const TwoPassCase TwoPassCases[] = {
    {"mjpeg_avi", [] { return SplitterFixture("mjpeg-pcm.avi"); },
     {"AVI MJPEG Decoder", "AVI Splitter", "File Source"}, {}, true},
    {"xvid_avi", [] { return FixturePath(XvidAvi); }, {"AVI Splitter", "File Source", "ZRV5 Video Decoder"},
     {"Audio Decoder"}, true},
    {"mpeg2_vob", [] { return SplitterFixture("mpeg2-ac3.vob"); },
     {"File Source", "MS MMSPLITTER", "VX MPEG Video Decoder"}, {"Mpeg decoder"}, true},
    {"h264_mp4", [] { return SplitterFixture("h264-aac.mp4"); }, {"VX MP4 Source", "Video Decoder"},
     {"Audio Decoder"}, true},
    {"wmv_asf", [] { return SplitterFixture("wmv2-wma2.wmv"); }, {"WMF Reader", "WMF Video Decoder"},
     {"WMF Audio Decoder"}, true},
    {"flv1_flv", [] { return SplitterFixture("flv1-mp3.flv"); }, {"FLV Decoder", "File Source", "Flash Demuxer"},
     {"Mpeg decoder"}, true},
    {"raw_dv", [] { return SplitterFixture("raw.dv"); }, {"FileSource", "Splitter", "Video decoder"}, {}, true},
    {"ima_wav", [] { return SplitterFixture("ima.wav"); }, {"FileSource", "Splitter"}, {"ADecoder[000]"}, false},
};

void PrintTo(const TwoPassCase& file, std::ostream* os) { *os << file.label; }

class UniFileSourceTwoPassTest : public ::testing::TestWithParam<TwoPassCase> {};

TEST_P(UniFileSourceTwoPassTest, SecondPassAddsTheSoundOnce)
{
    const TwoPassCase& file = GetParam();
    const std::string path = file.path();
    ASSERT_FALSE(path.empty());
    SourceGraphHarness harness;
    ASSERT_TRUE(harness.Ready());
    CRavloBEUniFileSource& source = harness.Source();

    // After the first pass the sound must be absent both from the graph, as a decoder, and from
    // the registered pins.
    ASSERT_EQ(S_OK, harness.Open(path, RAVLO_BUILD_FIRST_PASS));
    EXPECT_EQ(file.firstPass, harness.FilterNames());
    EXPECT_EQ(file.video ? 1 : 0, source.GetPinCount(RAVLO_STREAM_VIDEO));
    EXPECT_EQ(0, source.GetPinCount(RAVLO_STREAM_AUDIO));

    ASSERT_EQ(S_OK, source.SetState(RAVLO_BUILD_SECOND_PASS));
    std::vector<std::string> both = file.firstPass;
    both.insert(both.end(), file.added.begin(), file.added.end());
    // The merged list has to be sorted again to match the harness's order. The order goes by
    // character code: "AVI Splitter" comes before "Audio Decoder", because a capital V sorts
    // before a small u.
    std::sort(both.begin(), both.end());
    EXPECT_EQ(both, harness.FilterNames());
    EXPECT_EQ(1, source.GetPinCount(RAVLO_STREAM_AUDIO));

    // The second pass opens the same source again: nothing changes.
    EXPECT_EQ(S_FALSE, source.Open(path, {}, -1));
    EXPECT_EQ(S_FALSE, source.SetState(RAVLO_BUILD_SECOND_PASS));
    EXPECT_EQ(both, harness.FilterNames());
    EXPECT_EQ(file.video ? 1 : 0, source.GetPinCount(RAVLO_STREAM_VIDEO));
    EXPECT_EQ(1, source.GetPinCount(RAVLO_STREAM_AUDIO));

    // The sound branch was added to a graph that already existed, so running a segment proves that
    // both branches deliver together.
    ASSERT_EQ(S_OK, harness.ConnectRenderers());
    ExpectMiddleDelivered(harness, ProbeMedia(path), file.video, true);

    ASSERT_EQ(S_OK, source.Reset());
    // Reset removes the source's own filters only. The taps and renderers belong to the harness
    // and stay in the graph, so they are recognised by the start of their names.
    for (const std::string& name : harness.FilterNames())
        EXPECT_TRUE(name.rfind("Tap ", 0) == 0 || name.rfind("Renderer ", 0) == 0) << name;
    EXPECT_EQ(E_POINTER, source.SetPositions(0, 1));
}

INSTANTIATE_TEST_SUITE_P(Files, UniFileSourceTwoPassTest, ::testing::ValuesIn(TwoPassCases),
                         [](const ::testing::TestParamInfo<TwoPassCase>& info) { return info.param.label; });

TEST(UniFileSourceReopenTest, ReopeningReplacesTheGraphAndTheRatio)
{
    SourceGraphHarness harness;
    ASSERT_TRUE(harness.Ready());
    ASSERT_EQ(S_OK, harness.Open(SplitterFixture("flv1-mp3.flv")));
    LONGLONG x = 0;
    LONGLONG y = 0;
    harness.Source().GetAspectRatio(&x, &y);
    // The first file must set a real ratio; otherwise the -1:-1 at the end would not show that
    // reopening cleared it.
    EXPECT_EQ(std::make_pair(LONGLONG{4}, LONGLONG{3}), std::make_pair(x, y));
    // The MP4 path sets no ratio of its own.
    ASSERT_EQ(S_OK, harness.Open(SplitterFixture("h264-aac.mp4")));
    // The whole list is compared, so a filter left over from the FLV graph would be noticed.
    EXPECT_EQ((std::vector<std::string>{"Audio Decoder", "VX MP4 Source", "Video Decoder"}), harness.FilterNames());
    harness.Source().GetAspectRatio(&x, &y);
    EXPECT_EQ(std::make_pair(LONGLONG{-1}, LONGLONG{-1}), std::make_pair(x, y));
}

// The outside DivX decoder's settings of the current user.
constexpr const char* DivXKey = "Software\\DivXNetworks\\DivX4Windows";

void RemoveDivXKey()
{
    // The inner key goes first, because RegDeleteKeyA does not delete a key that still has
    // subkeys. The results are ignored since the keys are often not there.
    RegDeleteKeyA(HKEY_CURRENT_USER, DivXKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\DivXNetworks");
}

void SetDword(HKEY key, const char* name, DWORD value)
{
    // The 4 is the size of the DWORD in bytes.
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4));
}

// The value's type and its DWORD, REG_NONE when it is missing.
std::pair<DWORD, DWORD> ReadValue(const char* name)
{
    HKEY key = nullptr;
    // A missing key gives the same answer as a missing value, so a test that must tell them apart
    // opens the key itself, as MissingKeyIsNotCreated does.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, DivXKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {REG_NONE, 0};
    DWORD type = REG_NONE;
    // The buffer is zeroed so that the copy below is defined even for data shorter than four
    // bytes, such as the text "on". The number means something only when the type is REG_DWORD.
    BYTE data[64] = {};
    DWORD size = sizeof(data);
    if (RegQueryValueExA(key, name, nullptr, &type, data, &size) != ERROR_SUCCESS)
        type = REG_NONE;
    RegCloseKey(key);
    DWORD value = 0;
    std::memcpy(&value, data, sizeof(value));
    return {type, value};
}

// The key is removed before and after each test: before, so that leftovers can't influence it, and
// after, so that other tests of the process don't find these settings.
class DivXDecoderSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { RemoveDivXKey(); }
    void TearDown() override { RemoveDivXKey(); }

    // The caller owns the returned key and has to close it.
    HKEY CreateKey()
    {
        HKEY key = nullptr;
        EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, DivXKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                 KEY_ALL_ACCESS, nullptr, &key, nullptr));
        return key;
    }
};

TEST_F(DivXDecoderSettingsTest, ExistingDwordsAreSet)
{
    HKEY key = CreateKey();
    // Each value starts as 7, which is none of the expected results, so a value that was not
    // written can't pass by chance.
    SetDword(key, "Extended Overlay Mode", 7);
    SetDword(key, "Disable Logo", 7);
    SetDword(key, "Deinterlacing", 7);
    RegCloseKey(key);
    AdjustDivXDecoderSettings();
    EXPECT_EQ(std::make_pair(REG_DWORD, DWORD{0}), ReadValue("Extended Overlay Mode"));
    EXPECT_EQ(std::make_pair(REG_DWORD, DWORD{1}), ReadValue("Disable Logo"));
    EXPECT_EQ(std::make_pair(REG_DWORD, DWORD{0}), ReadValue("Deinterlacing"));
}

TEST_F(DivXDecoderSettingsTest, MissingOrOtherValuesAreLeftAlone)
{
    HKEY key = CreateKey();
    SetDword(key, "Extended Overlay Mode", 3);
    const char text[] = "on";
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetValueExA(key, "Disable Logo", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text)));
    RegCloseKey(key);
    AdjustDivXDecoderSettings();
    // One value is set while the other two are left alone, so each value is judged separately:
    // text in place of a DWORD keeps its type, and a missing value is not created.
    EXPECT_EQ(std::make_pair(REG_DWORD, DWORD{0}), ReadValue("Extended Overlay Mode"));
    EXPECT_EQ(REG_SZ, ReadValue("Disable Logo").first);
    EXPECT_EQ(REG_NONE, ReadValue("Deinterlacing").first);
}

TEST_F(DivXDecoderSettingsTest, MissingKeyIsNotCreated)
{
    AdjustDivXDecoderSettings();
    HKEY key = nullptr;
    // SetUp has removed the key, so the open succeeds only if the adjustment created it.
    EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, DivXKey, 0, KEY_READ, &key));
}

// A DivX FOURCC goes to the ZRV5 decoder while it is there, and the outside
// decoder's settings stay as they were.
TEST_F(DivXDecoderSettingsTest, UntouchedWhileTheZrv5DecoderServes)
{
    HKEY key = CreateKey();
    SetDword(key, "Disable Logo", 7);
    RegCloseKey(key);
    SourceGraphHarness harness;
    ASSERT_TRUE(harness.Ready());
    ASSERT_EQ(S_OK, harness.Open(FixturePath(Dx50Avi)));
    // This makes sure the file really took the ZRV5 path. With another decoder in the graph, the
    // unchanged setting below would prove something else.
    EXPECT_EQ(Classes::Zrv5VideoDecoder, harness.ClassOfFilter(u"ZRV5 Video Decoder"));
    EXPECT_EQ(std::make_pair(REG_DWORD, DWORD{7}), ReadValue("Disable Logo"));
}

// The AVI path's decoder choice with stand-ins for the system decoders,
// which the platform serves as built-in classes. The class's own factory is
// kept, so that the class is served as before once the stand-in goes.
template <const CLSID& clsid>
class BuiltinOverride {
public:
    explicit BuiltinOverride(PFN_CreateBuiltinInstance create)
    {
        // The factory is fetched only once per class. After the first override ends, the class is
        // served by CreateOriginal; a factory fetched then could lead back to CreateOriginal and
        // call itself without end. Two tests override the AVI decompressor, so this case occurs.
        if (!original)
            CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             original.ReleaseAndGetVoidAddressOf());
        CoRegisterBuiltinClass(clsid, create);
    }
    ~BuiltinOverride() { CoRegisterBuiltinClass(clsid, &CreateOriginal); }
    BuiltinOverride(const BuiltinOverride&) = delete;
    BuiltinOverride& operator=(const BuiltinOverride&) = delete;

private:
    // Registration takes a plain function pointer with no room for an object, so this function is
    // static and finds the factory in a static member. The template gives each class id its own
    // function and its own factory.
    static HRESULT CreateOriginal(IUnknown* outer, REFIID riid, void** ppv)
    {
        return original ? original->CreateInstance(outer, riid, ppv) : REGDB_E_CLASSNOTREG;
    }
    static inline ComPtr<IClassFactory> original;
};

MediaType Rgb32Picture(DWORD interlace)
{
    MediaType mt = VideoInfo2Type(MEDIASUBTYPE_RGB32, 0, 160, 120, 4, 3, interlace);
    // VideoInfo2Type has no parameters for depth and picture size, so they are filled in here: 160
    // * 120 * 4 = 76,800 bytes, which is also the sample size.
    auto* info = mt.FormatAs<VIDEOINFOHEADER2>();
    info->bmiHeader.biBitCount = 32;
    info->bmiHeader.biSizeImage = 160 * 120 * 4;
    mt.lSampleSize = info->bmiHeader.biSizeImage;
    return mt;
}

// The interlace flags are a template argument because a creator function has a fixed signature and
// can't receive them at run time.
template <DWORD interlace>
HRESULT CreateRgb32Decompressor(IUnknown* outer, REFIID riid, void** ppv)
{
    if (outer)
        return CLASS_E_NOAGGREGATION;
    // The local pointer keeps the stub alive until QueryInterface has answered; afterwards the
    // caller's own reference holds it. GUID_NULL as the input subtype lets the stub connect to the
    // MPEG-4 pictures in the tests below.
    ComPtr<StubDecoder> stub(
        new StubDecoder(Classes::AviDecompressor, MEDIATYPE_Video, GUID_NULL, Rgb32Picture(interlace)));
    return stub->QueryInterface(riid, ppv);
}

// An MJPEG decompressor whose input takes no MJPEG.
HRESULT CreateRefusingMjpegDecoder(IUnknown* outer, REFIID riid, void** ppv)
{
    if (outer)
        return CLASS_E_NOAGGREGATION;
    // The input subtype is one that no file offers, so the connection fails although the filter
    // itself can be created. That is a different failure from a class that is not registered.
    ComPtr<StubDecoder> stub(new StubDecoder(Classes::MjpegDecompressor, MEDIATYPE_Video, SUBTYPE_Unknown,
                                             VideoInfoType(MEDIASUBTYPE_YUY2, MAKEFOURCC('Y', 'U', 'Y', '2'))));
    return stub->QueryInterface(riid, ppv);
}

// An ACM wrapper whose input takes no sound at all.
HRESULT CreateRefusingAcmWrapper(IUnknown* outer, REFIID riid, void** ppv)
{
    if (outer)
        return CLASS_E_NOAGGREGATION;
    ComPtr<StubDecoder> stub(
        new StubDecoder(Classes::AcmWrapper, MEDIATYPE_Audio, SUBTYPE_Unknown, WaveType(1, MEDIASUBTYPE_PCM)));
    return stub->QueryInterface(riid, ppv);
}

// The filter that owns the pin.
CLSID OwnerOf(IPin* pin)
{
    // QueryPinInfo hands out a reference to the filter. Attach takes it over without adding
    // another, so it is released when owner goes out of scope.
    PIN_INFO info = {};
    if (!pin || FAILED(pin->QueryPinInfo(&info)))
        return GUID_NULL;
    ComPtr<IBaseFilter> owner;
    owner.Attach(info.pFilter);
    return ClassOf(owner);
}

TEST(UniFileSourceAviDecoderTest, InterlacedRgb32PicturesGetTheDeinterlacer)
{
    const BuiltinOverride<Classes::AviDecompressor> decompressor(&CreateRgb32Decompressor<AMINTERLACE_IsInterlaced>);
    SourceGraphHarness harness;
    ASSERT_TRUE(harness.Ready());
    ASSERT_EQ(S_OK, harness.Open(SplitterFixture("mpeg4-mp3.avi")));
    EXPECT_EQ((std::vector<std::string>{"AVI Splitter", "AVI VideoDec", "Audio Decoder", "File Source",
                                        "Simple video deinterlacer"}),
              harness.FilterNames());
    // It is not enough that the deinterlacer is in the graph: the registered pin must be its
    // output, or the renderers would still get the interlaced pictures.
    EXPECT_EQ(Classes::Deinterlacer, OwnerOf(harness.Source().GetPin(RAVLO_STREAM_VIDEO, 0)));
}

TEST(UniFileSourceAviDecoderTest, ProgressivePicturesGoStraightOn)
{
    // The same picture type without the interlace flag, so the flag alone accounts for the
    // difference from the test above.
    const BuiltinOverride<Classes::AviDecompressor> decompressor(&CreateRgb32Decompressor<0>);
    SourceGraphHarness harness;
    ASSERT_TRUE(harness.Ready());
    ASSERT_EQ(S_OK, harness.Open(SplitterFixture("mpeg4-mp3.avi")));
    EXPECT_EQ((std::vector<std::string>{"AVI Splitter", "AVI VideoDec", "Audio Decoder", "File Source"}),
              harness.FilterNames());
    EXPECT_EQ(Classes::AviDecompressor, OwnerOf(harness.Source().GetPin(RAVLO_STREAM_VIDEO, 0)));
}

// Float sound that only the ACM wrapper would take: without it the file
// converts without its sound.
TEST(UniFileSourceAviDecoderTest, UnconnectableSoundLeavesNoAudioPin)
{
    const BuiltinOverride<Classes::AcmWrapper> acm(&CreateRefusingAcmWrapper);
    SourceGraphHarness harness;
    ASSERT_TRUE(harness.Ready());
    // Sound that can't be connected does not make Open fail, and the refused wrapper must not stay
    // in the graph.
    ASSERT_EQ(S_OK, harness.Open(FixturePath(FloatAvi)));
    EXPECT_EQ((std::vector<std::string>{"AVI MJPEG Decoder", "AVI Splitter", "File Source"}), harness.FilterNames());
    EXPECT_EQ(1, harness.Source().GetPinCount(RAVLO_STREAM_VIDEO));
    EXPECT_EQ(0, harness.Source().GetPinCount(RAVLO_STREAM_AUDIO));
}

TEST(UniFileSourceAviDecoderTest, RefusedDecoderIsReplacedByTheAviDecompressor)
{
    const BuiltinOverride<Classes::MjpegDecompressor> mjpeg(&CreateRefusingMjpegDecoder);
    SourceGraphHarness harness;
    ASSERT_TRUE(harness.Ready());
    ASSERT_EQ(S_OK, harness.Open(SplitterFixture("mjpeg-pcm.avi")));
    // The refusing decoder must be gone from the graph, not merely left unconnected beside its
    // replacement.
    EXPECT_EQ((std::vector<std::string>{"AVI Splitter", "AVI VideoDec", "File Source"}), harness.FilterNames());
    EXPECT_EQ(Classes::AviDecompressor, harness.ClassOfFilter(u"AVI VideoDec"));
    ASSERT_EQ(S_OK, harness.ConnectRenderers());
    ExpectMiddleDelivered(harness, ProbeMedia(SplitterFixture("mjpeg-pcm.avi")), true, true);
}

} // namespace
