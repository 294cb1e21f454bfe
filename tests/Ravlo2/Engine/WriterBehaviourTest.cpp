// How the writers behave across a whole conversion: the filters of each pass
// of two, streams taken without conversion, the size limit reached mid-file,
// and settings no module can honour.

#include "WriterTestSupport.h"

#include "tests/Support/CommandOutput.h"

#include "Ravlo2/Settings/CRavloBECmAudioSettingsG726Encoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsLameEncoder.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettingsMpegLayer2Encoder.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG2.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingFLV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMJPEG.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingMPEG1.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingWMV.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"
#include "Ravlo2/Settings/ZRV5x2PropertyAVCProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace writertest {
namespace {

// Parameters print as their case names.
template <class Case>
    requires requires(const Case& c) { c.name; }
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as the case structs; the constraint keeps it away from types without a name member.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// MakeSettings looks codecs up by class name, so these strings have to match the registered class
// exactly.
const char* const ZRV5 = "CRavloBECmVideoSettingZRV5";
const char* const LAME = "CRavloBECmAudioSettingsLameEncoder";

bool Has(const std::string& names, const std::string& name)
{
    // Wrapping both sides in separators makes only whole names match: in "VX TRnd|Audio Encoder" a
    // search for "Audio" looks for "|Audio|" and fails, while "Audio Encoder" is found even at the
    // end. The separator has to be the one FilterNames joins with.
    return ("|" + names + "|").find("|" + name + "|") != std::string::npos;
}

// The fixture's 320x240, and an AVC bit rate (a bare profile has none).
void KeepSourcePicture(CRavloBECmFileFormatSettings& settings)
{
    // A codec that was not chosen yields null and its block is skipped, so one call serves every
    // container. MPEG-1, MPEG-2 and MJPEG settings pass through untouched; a test that depends on
    // their picture size sets it itself.
    if (auto* zrv5 = ChosenCodec<CRavloBECmVideoSettingZRV5>(settings.m_CmVideo)) {
        zrv5->eResize_method.SelectByValue(ZRV5_RESIZE_OFF);
        zrv5->iResize_width.value = 320;
        zrv5->iResize_height.value = 240;
    }
    if (auto* avc = ChosenCodec<ZRV5x2PropertyAVCProfile>(settings.m_CmVideo)) {
        avc->iBitrate.value = 400;
        avc->iResize_width.value = 320;
        avc->iResize_height.value = 240;
    }
    if (auto* flv = ChosenCodec<CRavloBECmVideoSettingFLV>(settings.m_CmVideo)) {
        flv->iResize_width.value = 320;
        flv->iResize_height.value = 240;
    }
    if (auto* wmv = ChosenCodec<CRavloBECmVideoSettingWMV>(settings.m_CmVideo)) {
        wmv->iResize_width.value = 320;
        wmv->iResize_height.value = 240;
    }
}

// The filter called writerName must be missing from the graph of the first pass, and the one
// called secondPassName must be present in the graph of the second.
struct PassCase {
    const char* name;
    LONG container;
    const char* video;
    const char* writerName;
    const char* secondPassName;
};

const PassCase PassCases[] = {
    {"Avi", CONTAINERFORMAT_AVI, ZRV5, "VX AviWriter", "Avi writer MS"},
    {"Mp4", CONTAINERFORMAT_MP4, "ZRV5x2PropertyAVCProfile", "MP4 Writer", "Mp4 Writer"},
    {"Flv", CONTAINERFORMAT_FLV, "CRavloBECmVideoSettingFLV", "FLV Muxer", "Mp4 Writer"},
    {"Asf", CONTAINERFORMAT_ASF, ZRV5, "ASF/WMF Writer", "Mp4 Writer"},
};

class TwoPassGraphTest : public ::testing::TestWithParam<PassCase> {};

// Both passes go through one Convert call with the same writer and source, so this also covers the
// source being rebuilt between passes without being opened again.
TEST_P(TwoPassGraphTest, TestRendererStandsInForTheWriterInTheFirstPass)
{
    const PassCase& c = GetParam();
    auto settings = MakeSettings(c.container, c.video, LAME);
    KeepSourcePicture(*settings);
    settings->bTwoPassEncoding.value = true;
    std::vector<std::string> names;
    std::vector<LONG> audioPins;
    const ConversionResult result =
        Convert(*settings, AviFixture(), OutputPath(std::string("passes-") + c.name),
                [&](LONG, CRavloBEBaseWriter&, CRavloGraph& graph, IRavloCnManager& source) {
                    // Convert calls this once per pass, after connecting and before running, so
                    // index 0 describes pass 1 and index 1 describes pass 2.
                    names.push_back(FilterNames(graph.GetFilterGraph2()));
                    audioPins.push_back(source.GetPinCount(RAVLO_STREAM_AUDIO));
                });
    ASSERT_EQ(S_OK, result.connect);
    ASSERT_EQ(S_OK, result.run);
    // Must be an ASSERT: the checks below index both entries, and an EXPECT would carry on into a
    // vector that is too short.
    ASSERT_EQ(2u, names.size());
    // The source builds its sound once, for the second pass.
    EXPECT_EQ((std::vector<LONG>{0, 1}), audioPins);
    EXPECT_TRUE(Has(names[0], "VX TRnd")) << names[0];
    EXPECT_FALSE(Has(names[0], c.writerName)) << names[0];
    EXPECT_FALSE(Has(names[0], "Audio Encoder")) << names[0];
    EXPECT_FALSE(Has(names[1], "VX TRnd")) << names[1];
    EXPECT_TRUE(Has(names[1], c.secondPassName)) << names[1];
    EXPECT_TRUE(Has(names[1], "Audio Encoder")) << names[1];
    // These are ffprobe's names for the video codecs. The AVI and ASF rows share "mpeg4" because
    // both encode with the ZRV5 settings, so a new row with another codec needs its own branch
    // here.
    EXPECT_EQ(std::string(c.container == CONTAINERFORMAT_FLV ? "flv1" : c.container == CONTAINERFORMAT_MP4 ? "h264"
                                                                                                          : "mpeg4"),
              Probe(result.fileName, "v", "codec_name"));
    EXPECT_EQ("mp3", Probe(result.fileName, "a", "codec_name"));
    // The folder is shared by the whole test process and also holds the fixtures, so a test
    // deletes its own output and nothing else.
    std::filesystem::remove(result.fileName);
}

// The case name becomes part of the test name, so GoogleTest needs it to be unique in the table
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TwoPassGraphTest, ::testing::ValuesIn(PassCases),
                         [](const ::testing::TestParamInfo<PassCase>& info) { return info.param.name; });

TEST(WriterBehaviourTest, DirectAudioStreamLeavesTheDecoderOut)
{
    auto settings = MakeSettings(CONTAINERFORMAT_AVI, ZRV5, LAME);
    KeepSourcePicture(*settings);
    // The LAME codec stays selected in the settings, yet no encoder may appear in the graph: the
    // MP3 packets of the source go into the new file as they are. That is why the rates are
    // compared with the source below and not with the LAME settings.
    settings->m_CmAudio.bDirectStream.value = true;
    std::string names;
    const ConversionResult result = Convert(*settings, AviFixture(), OutputPath("direct.avi"),
                                            [&](LONG, CRavloBEBaseWriter& writer, CRavloGraph& graph,
                                                IRavloCnManager& source) {
                                                names = FilterNames(graph.GetFilterGraph2());
                                                // Connected once for the life of the writer.
                                                EXPECT_EQ(S_FALSE, writer.ConnectStreams(&source, 0));
                                            });
    ASSERT_EQ(S_OK, result.connect);
    ASSERT_EQ(S_OK, result.run);
    EXPECT_FALSE(Has(names, "Audio Decoder")) << names;
    EXPECT_FALSE(Has(names, "Audio Encoder")) << names;
    const std::string source = AviFixture();
    EXPECT_EQ("mp3", Probe(result.fileName, "a", "codec_name"));
    // The values are in bits per second, so the tolerance is 1 kbit/s either way. The sample rate
    // has to match exactly and is compared as text.
    EXPECT_NEAR(ProbeNumber(source, "a", "bit_rate"), ProbeNumber(result.fileName, "a", "bit_rate"), 1000.0);
    EXPECT_EQ(Probe(source, "a", "sample_rate"), Probe(result.fileName, "a", "sample_rate"));
    std::filesystem::remove(result.fileName);
}

// The claim is only that the graph connects when a Windows Media file is given LAME settings; how
// the run ends is not asserted.
TEST(WriterBehaviourTest, WindowsMediaWithMp3SettingsStillConnects)
{
    auto settings = MakeSettings(CONTAINERFORMAT_WMV, "CRavloBECmVideoSettingWMV", LAME);
    KeepSourcePicture(*settings);
    const ConversionResult result = Convert(*settings, AviFixture(), OutputPath("mp3.wmv"));
    EXPECT_EQ(S_OK, result.connect);
    std::filesystem::remove(result.fileName);
}

TEST(WriterBehaviourTest, SizeLimitClosesAValidFileBelowIt)
{
    auto settings = MakeSettings(CONTAINERFORMAT_AVI, "CRavloBECmVideoSettingMJPEG", LAME);
    auto* mjpeg = ChosenCodec<CRavloBECmVideoSettingMJPEG>(settings->m_CmVideo);
    // Large pictures at a high rate pass the limit within the first second.
    mjpeg->iResize_width.value = 1280;
    mjpeg->iResize_height.value = 960;
    mjpeg->iBitrate.value = 30000;
    // MakeSettings sets this to 0, and the other tests leave it there.
    settings->llSplittingSize.value = 1;
    const ConversionResult result = Convert(*settings, AviFixture(), OutputPath("limited.avi"));
    ASSERT_EQ(S_OK, result.connect);
    // Reaching the limit has to end the conversion as a success, not as an error.
    EXPECT_EQ(S_OK, result.run);
    ASSERT_TRUE(std::filesystem::exists(result.fileName));
    EXPECT_LT(std::filesystem::file_size(result.fileName), 741376u);
    EXPECT_EQ("mjpeg", Probe(result.fileName, "v", "codec_name"));
    const int frames = CountVideoFrames(result.fileName);
    EXPECT_GT(frames, 0);
    // The fixture has 2 seconds at 25 frames a second, 50 frames in all. Fewer than 50 shows that
    // writing stopped early, and more than 0 that the closed file can still be decoded.
    EXPECT_LT(frames, 50);
    std::filesystem::remove(result.fileName);
}

// A job of one source whose segment carries two chapter marks and texts.
void FillJob(CRavloBEJobEntry& job)
{
    // Times are in units of 100 ns, so the segment covers the 2 seconds of the fixture and the
    // marks stand at 0 and at 1 second.
    CRavloBESourceSegment segment;
    segment.rtStart = 0;
    segment.rtStop = 20'000'000;
    segment.vBookmark = {0, 10'000'000};
    segment.cMetaArtist = "Segment Artist";
    segment.cMetaTitle = "Segment Title";
    segment.cMetaComment = "Segment Comment";
    CRavloBEOneFileSource source;
    source.SetFileName(AviFixture().c_str());
    source.AddSegment(&segment);
    job.AddSource(&source);
}

TEST(WriterBehaviourTest, Mp4TakesChaptersAndTheSegmentsTexts)
{
    auto settings = MakeSettings(CONTAINERFORMAT_MP4, "ZRV5x2PropertyAVCProfile", "CRavloBECmAudioSettingsAACEncoder");
    KeepSourcePicture(*settings);
    CRavloBEJobEntry job;
    FillJob(job);
    // The braces pass an empty inspector, which Convert skips. The job's chapters and texts reach
    // the writer before any stream is added.
    const ConversionResult result = Convert(*settings, AviFixture(), OutputPath("tagged.mp4"), {}, &job);
    ASSERT_EQ(S_OK, result.connect);
    ASSERT_EQ(S_OK, result.run);
    const std::string chapters = TestSupport::CommandOutput(
        "ffprobe -v error -show_chapters -of csv=p=0 " + TestSupport::Quoted(result.fileName));
    // With this format ffprobe prints one line for each chapter, so counting line ends counts
    // chapters: the two marks have to give two.
    EXPECT_EQ(2, std::count(chapters.begin(), chapters.end(), '\n')) << chapters;
    EXPECT_EQ("Segment Title", Probe(result.fileName, "tags", "title"));
    EXPECT_EQ("Segment Artist", Probe(result.fileName, "tags", "artist"));
    EXPECT_EQ("Segment Comment", Probe(result.fileName, "tags", "comment"));
    std::filesystem::remove(result.fileName);
}

TEST(WriterBehaviourTest, MetadataListWinsOverTheSegmentsTexts)
{
    CRavloBEJobEntry job;
    FillJob(job);
    // The job now holds a title and an artist twice, in the list and in its segment, but a comment
    // only in the segment.
    ASSERT_EQ(S_OK, job.GetMediaComment()->SetItem("title", "List Title"));
    ASSERT_EQ(S_OK, job.GetMediaComment()->SetItem("artist", "List Artist"));
    auto mp4 = MakeSettings(CONTAINERFORMAT_MP4, "ZRV5x2PropertyAVCProfile", "CRavloBECmAudioSettingsAACEncoder");
    KeepSourcePicture(*mp4);
    const ConversionResult video = Convert(*mp4, AviFixture(), OutputPath("listed.mp4"), {}, &job);
    ASSERT_EQ(S_OK, video.run);
    EXPECT_EQ("List Title", Probe(video.fileName, "tags", "title"));
    EXPECT_EQ("List Artist", Probe(video.fileName, "tags", "artist"));
    // The list replaces the segment's texts as a whole and not key by key: it has no comment, and
    // "Segment Comment" must not fill the gap.
    EXPECT_EQ("", Probe(video.fileName, "tags", "comment"));
    std::filesystem::remove(video.fileName);

    // The same job is used again for a sound-only file. A null video codec leaves the video choice
    // alone, and Convert adds no video stream for this container.
    auto mp3 = MakeSettings(CONTAINERFORMAT_AUDIO_MP3, nullptr, LAME);
    const ConversionResult audio = Convert(*mp3, WaveFixture(), OutputPath("listed.mp3"), {}, &job);
    ASSERT_EQ(S_OK, audio.run);
    EXPECT_EQ("List Title", Probe(audio.fileName, "tags", "title"));
    EXPECT_EQ("List Artist", Probe(audio.fileName, "tags", "artist"));
    std::filesystem::remove(audio.fileName);
}

// The table names only the container and the codecs; the value that is to be refused is set in the
// test body, according to the codec that was chosen.
struct RefusedCase {
    const char* name;
    LONG container;
    const char* video;
    const char* audio;
    HRESULT expected;
};

const RefusedCase RefusedCases[] = {
    // The MPEG encoder takes 8 to 80000 kbit/s.
    {"MpegBitRateTooHigh", CONTAINERFORMAT_MPEG1, "CRavloBECmVideoSettingMPEG1", "CRavloBECmAudioSettingsMpegLayer2Encoder",
     E_INVALIDARG},
    // Windows Media video encoded by an outside encoder, which does not exist here.
    {"WmvOutsideEncoder", CONTAINERFORMAT_WMV, "CRavloBECmVideoSettingWMV", "CRavloBECmAudioSettingsWMAEncoder",
     E_INVALIDARG},
    // Handheld ASF carries G.726 at 16 to 40 kbit/s only.
    {"HandheldG726TooFast", CONTAINERFORMAT_NINTENDO, ZRV5, "CRavloBECmAudioSettingsG726Encoder", E_INVALIDARG},
};

class RefusedSettingsTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSettingsTest, ConnectFailsAndNoFileIsLeft)
{
    const RefusedCase& c = GetParam();
    auto settings = MakeSettings(c.container, c.video, c.audio);
    KeepSourcePicture(*settings);
    // 100000 kbit/s is above the encoder's 80000. The picture size is set to 352x288 here because
    // KeepSourcePicture does not touch MPEG-1.
    if (auto* mpeg1 = ChosenCodec<CRavloBECmVideoSettingMPEG1>(settings->m_CmVideo)) {
        mpeg1->iBitrate.value = 100000;
        mpeg1->iResize_width.value = 352;
        mpeg1->iResize_height.value = 288;
    }
    if (auto* wmv = ChosenCodec<CRavloBECmVideoSettingWMV>(settings->m_CmVideo)) {
        wmv->bUseExternalEncoder = true;
    }
    // 48 kbit/s is above the 40 that this container allows. The step is asserted so that a value
    // the setting itself rejects cannot pass for a refusal by the writer.
    if (auto* g726 = ChosenCodec<CRavloBECmAudioSettingsG726Encoder>(settings->m_CmAudio)) {
        ASSERT_EQ(S_OK, g726->vBitrate.SetValues(48, 48, kLongVectorNoValue));
    }
    const std::string output = OutputPath(std::string("refused-") + c.name + ".out");
    const ConversionResult result = Convert(*settings, AviFixture(), output);
    // Convert reports a failure of the setup, of Validate and of ConnectStreams in the same field,
    // so the refusal may come at any of these steps.
    EXPECT_EQ(c.expected, result.connect);
    EXPECT_FALSE(std::filesystem::exists(output));
    // The writer can report another name than the one it was given, so both paths are checked. The
    // name stays empty when the writer reports none.
    if (!result.fileName.empty()) {
        EXPECT_FALSE(std::filesystem::exists(result.fileName)) << result.fileName;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSettingsTest, ::testing::ValuesIn(RefusedCases),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

struct CounterCase {
    const char* name;
    LONG container;
    const char* video;
    const char* audio;
    // -1: the writer keeps no count; 1024: kilobytes; 1: bytes.
    LONGLONG unit;
};

const CounterCase CounterCases[] = {
    {"AviCountsBytes", CONTAINERFORMAT_AVI, ZRV5, LAME, 1},
    {"MpegCountsKilobytes", CONTAINERFORMAT_VIDEO_DVD, "CRavloBECmVideoSettingMPEG2",
     "CRavloBECmAudioSettingsMpegLayer2Encoder", 1024},
    {"Mp4KeepsNoCount", CONTAINERFORMAT_MP4, "ZRV5x2PropertyAVCProfile", "CRavloBECmAudioSettingsAACEncoder", -1},
    {"WmvKeepsNoCount", CONTAINERFORMAT_WMV, "CRavloBECmVideoSettingWMV", "CRavloBECmAudioSettingsWMAEncoder", -1},
};

class WriterCountersTest : public ::testing::TestWithParam<CounterCase> {};

TEST_P(WriterCountersTest, BytesWrittenAndProgressAfterTheRun)
{
    const CounterCase& c = GetParam();
    auto settings = MakeSettings(c.container, c.video, c.audio);
    KeepSourcePicture(*settings);
    const ConversionResult result = Convert(*settings, AviFixture(), OutputPath(std::string("counted-") + c.name));
    ASSERT_EQ(S_OK, result.connect);
    ASSERT_EQ(S_OK, result.run);
    // The muxed time reaches the clip's end, give or take a frame.
    EXPECT_GT(result.position, 19'000'000) << result.position;
    // A negative unit marks a writer without a counter, and -1 is then the exact value expected,
    // not just any negative one.
    if (c.unit < 0) {
        EXPECT_EQ(-1, result.bytesWritten);
    } else {
        const auto size = static_cast<LONGLONG>(std::filesystem::file_size(result.fileName));
        // With a unit of 1024 the count has to be a whole number of kilobytes, given in bytes;
        // with a unit of 1 this holds for any count.
        EXPECT_EQ(0, result.bytesWritten % c.unit);
        // The count may leave out part of the file but never exceed it. For a file of 300000 bytes
        // anything from 150001 to 300000 passes, while a count returned in kilobytes, about 292,
        // would fail.
        EXPECT_GT(result.bytesWritten, size / 2);
        EXPECT_LE(result.bytesWritten, size);
    }
    std::filesystem::remove(result.fileName);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriterCountersTest, ::testing::ValuesIn(CounterCases),
                         [](const ::testing::TestParamInfo<CounterCase>& info) { return info.param.name; });

// Only the video target is in the table; the audio target follows from the audio codec that the
// test body ends up with.
struct RateCase {
    const char* name;
    LONG container;
    const char* video;
    int kilobits;
};

// Constant-rate video on a 20-second clip.
const RateCase RateCases[] = {
    {"Mpeg4InAvi", CONTAINERFORMAT_AVI, ZRV5, 600},
    {"Mpeg2Cbr", CONTAINERFORMAT_MPEG2, "CRavloBECmVideoSettingMPEG2", 1500},
    {"FlashVideo", CONTAINERFORMAT_FLV, "CRavloBECmVideoSettingFLV", 500},
    {"AvcInMp4", CONTAINERFORMAT_MP4, "ZRV5x2PropertyAVCProfile", 500},
};

class BitRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(BitRateTest, VideoAndAudioKeepTheirRates)
{
    const RateCase& c = GetParam();
    auto settings = MakeSettings(c.container, c.video, LAME);
    // Has to come before the rates are set: it writes 400 into an AVC profile, which would
    // otherwise replace the 500 of the AvcInMp4 row.
    KeepSourcePicture(*settings);
    if (auto* zrv5 = ChosenCodec<CRavloBECmVideoSettingZRV5>(settings->m_CmVideo))
        zrv5->iBitrate.value = c.kilobits;
    if (auto* avc = ChosenCodec<ZRV5x2PropertyAVCProfile>(settings->m_CmVideo))
        avc->iBitrate.value = c.kilobits;
    if (auto* flv = ChosenCodec<CRavloBECmVideoSettingFLV>(settings->m_CmVideo))
        flv->iBitrate.value = c.kilobits;
    if (auto* mpeg2 = ChosenCodec<CRavloBECmVideoSettingMPEG2>(settings->m_CmVideo)) {
        mpeg2->iBitrate.value = c.kilobits;
        mpeg2->iResize_width.value = 320;
        mpeg2->iResize_height.value = 240;
        ASSERT_EQ(S_OK, mpeg2->eBRCMode.SelectByValue(0));
        // Layer II: MPEG files take no MP3.
        settings->m_CmAudio.SelectItem("CRavloBECmAudioSettingsMpegLayer2Encoder", 0, PSFIND_BY_CLASS_NAME);
    }
    // Looked up only now, because the MPEG-2 branch above may have swapped the audio codec.
    // Exactly one of the two pointers is expected to be set, and the audio target below depends on
    // which.
    auto* lame = ChosenCodec<CRavloBECmAudioSettingsLameEncoder>(settings->m_CmAudio);
    if (lame) {
        ASSERT_EQ(S_OK, lame->vBitrate.SelectValue(128));
    }
    auto* layer2 = ChosenCodec<CRavloBECmAudioSettingsMpegLayer2Encoder>(settings->m_CmAudio);
    if (layer2) {
        ASSERT_EQ(S_OK, layer2->vBitrate.SelectValue(192));
    }
    const ConversionResult result = Convert(*settings, LongAviFixture(), OutputPath(std::string("rate-") + c.name));
    ASSERT_EQ(S_OK, result.connect);
    ASSERT_EQ(S_OK, result.run);
    // Has to equal the length that LongAviFixture gives its clip, since both rates are divided by
    // it.
    constexpr double SECONDS = 20.0;
    // Packet sizes are summed, so container overhead does not count. At 600 kbit/s the video
    // should come to 1500000 bytes: times 8, divided by 20 and by 1000, gives 600 again. The 15
    // percent tolerance then accepts 510 to 690.
    const double video = static_cast<double>(StreamBytes(result.fileName, "v")) * 8 / SECONDS / 1000;
    EXPECT_NEAR(c.kilobits, video, 0.15 * c.kilobits) << result.fileName;
    // Without LAME the sound is Layer II at 192. The accepted ranges are 108.8 to 147.2 kbit/s for
    // 128 and 163.2 to 220.8 for 192.
    const double audioTarget = lame ? 128 : 192;
    const double audio = static_cast<double>(StreamBytes(result.fileName, "a")) * 8 / SECONDS / 1000;
    EXPECT_NEAR(audioTarget, audio, 0.15 * audioTarget) << result.fileName;
    std::filesystem::remove(result.fileName);
}

INSTANTIATE_TEST_SUITE_P(Cases, BitRateTest, ::testing::ValuesIn(RateCases),
                         [](const ::testing::TestParamInfo<RateCase>& info) { return info.param.name; });

} // namespace
} // namespace writertest
