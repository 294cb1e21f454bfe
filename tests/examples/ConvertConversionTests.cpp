// Conversions through the convert program, checked with ffprobe.

#include "tests/examples/ConvertProgramFixture.h"
#include "tests/Support/CommandOutput.h"
#include "tests/Support/FixtureRecipes.h"
#include "tests/Support/Ffprobe.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <regex>

namespace {

// One conversion and what ffprobe must find in its result. The sources are 176x144 and the
// expected pictures 320x240, so a row also shows that the pictures were scaled.
struct ConversionCase {
    const char* name;
    // A GStreamer pipeline writing the source to %s, or null for FFmpeg's AVI file.
    const char* gstreamerSource;
    const char* profile;
    // A name within the case's folder; the extension of the file really written may differ, see
    // ReportedFile.
    const char* output;
    // The container and codec names are spelled as ffprobe reports them and compared whole, so the
    // MP4 row carries the full comma-separated list.
    const char* formatName;
    const char* videoCodec;
    const char* audioCodec;
    int width;
    int height;
};

void PrintTo(const ConversionCase& conversionCase, std::ostream* out)
{
    *out << conversionCase.name;
}

// An MPEG-2 program stream whose audio starts half a second after its video.
constexpr char kLateAudioProgramStream[] =
    "gst-launch-1.0 -q videotestsrc num-buffers=25 ! video/x-raw,width=176,height=144,framerate=25/1 ! "
    "mpeg2enc format=3 ! mpegvideoparse ! mpegpsmux name=m ! filesink location=%s audiotestsrc "
    "timestamp-offset=500000000 num-buffers=20 samplesperbuffer=1152 ! audio/x-raw,rate=48000,channels=2 ! "
    "twolamemp2enc ! mpegaudioparse ! m.";

// A catalogue profile and a device profile of the sample-profile object,
// from FFmpeg's file and from GStreamer's.
const ConversionCase kConversionCases[] = {
    {"avi_to_sony_psp", nullptr, "Sony PSP", "psp.mp4", "mov,mp4,m4a,3gp,3g2,mj2", "mpeg4", "aac", 320, 240},
    {"avi_to_flash_video", nullptr, "Flash Video", "flash.flv", "flv", "flv1", "mp3", 320, 240},
    {"late_audio_mpeg_to_flash_video", kLateAudioProgramStream, "Flash Video", "flash.flv", "flv", "flv1", "mp3",
     320, 240},
};

class ConvertConversionTest : public ConvertProgramTest, public ::testing::WithParamInterface<ConversionCase> {};

// The file the program says it wrote: writers of some containers choose
// the extension themselves.
std::string ReportedFile(const std::string& out)
{
    std::smatch match;
    // The dot doesn't match a newline, so the capture ends with the line. Without such a line the
    // result is empty, and the caller's check of the folder fails.
    return std::regex_search(out, match, std::regex("converted .* into (.*)\n")) ? match[1].str() : std::string();
}

// Takes the source from the shared fixture or makes one with GStreamer, converts it, and probes
// the file the program reports.
TEST_P(ConvertConversionTest, WritesTheProfilesFile)
{
    const ConversionCase& c = GetParam();
    std::string input = TestSupport::FixturePath(TestSupport::Fixture::WriterAviMpeg4Mp3);
    if (c.gstreamerSource) {
        input = File("source.mpg");
        char command[1024];
        // The pipeline text serves as the format string, so it needs exactly one %s and no other
        // percent sign. The path is quoted because std::system hands the command to a shell.
        std::snprintf(command, sizeof command, c.gstreamerSource, TestSupport::Quoted(input).c_str());
        ASSERT_EQ(std::system(command), 0) << command;
    }
    ASSERT_FALSE(input.empty());
    const ProgramRun run = Run({input, File(c.output), "--profile", c.profile});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string written = ReportedFile(run.out);
    // Whatever extension was chosen, the file must lie in the case's own folder, where it is
    // removed with the rest.
    ASSERT_EQ(std::filesystem::path(written).parent_path(), m_folder.Path()) << run.out;

    const TestSupport::ProbedFile probed = TestSupport::ProbeFile(written);
    ASSERT_TRUE(probed.ok) << written;
    EXPECT_EQ(probed.formatName, c.formatName);
    // Both sources last about a second. In the late-audio one, 25 pictures at 25 frames/s take 1
    // s, and the sound starts at 0.5 s and runs 20 * 1152 / 48000 = 0.48 s, ending at 0.98 s.
    EXPECT_NEAR(probed.duration, 1.0, 0.3);
    const TestSupport::ProbedStream* video = probed.Stream("video");
    const TestSupport::ProbedStream* audio = probed.Stream("audio");
    // Has to stop the test here, as the checks below go through both pointers.
    ASSERT_TRUE(video && audio) << written;
    EXPECT_EQ(video->Field("codec_name"), c.videoCodec);
    EXPECT_EQ(video->IntField("width"), c.width);
    EXPECT_EQ(video->IntField("height"), c.height);
    EXPECT_EQ(audio->Field("codec_name"), c.audioCodec);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ConvertConversionTest, ::testing::ValuesIn(kConversionCases),
                         [](const ::testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// Uses the three-second fixture, so a result of 2.5 - 1 = 1.5 s can't come from converting the
// whole file.
TEST_F(ConvertProgramTest, ConvertsOnlyTheRangeAsked)
{
    const std::string input = TestSupport::FixturePath(TestSupport::Fixture::AviMpeg4Mp3);
    ASSERT_FALSE(input.empty());
    const ProgramRun run = Run({input, File("part.flv"), "--profile", "Flash Video", "--start", "1", "--stop", "2.5"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const TestSupport::ProbedFile probed = TestSupport::ProbeFile(File("part.flv"));
    ASSERT_TRUE(probed.ok);
    EXPECT_NEAR(probed.duration, 1.5, 0.2);
}

// The output's folder doesn't exist, so the arguments are accepted and the failure comes from the
// conversion itself: exit code 1, the error code on stderr, no success line and no file left.
TEST_F(ConvertProgramTest, ReportsTheConvertersErrorAndFails)
{
    const std::string input = TestSupport::FixturePath(TestSupport::Fixture::WriterAviMpeg4Mp3);
    ASSERT_FALSE(input.empty());
    const std::string output = File("no-such-folder/flash.flv");
    const ProgramRun run = Run({input, output, "--profile", "Flash Video"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("0x80070003"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("converted"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(output));
}

} // namespace
