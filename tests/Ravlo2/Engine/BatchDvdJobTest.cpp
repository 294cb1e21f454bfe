// DVD-Video jobs through the worker, from the disc authored with dvdauthor:
// a whole title, single chapters, the chosen audio stream, and
// subpictures mixed into the picture or, since no writer keeps a
// subpicture stream, left out. ffprobe and ffmpeg read the results.

#include "BatchTableSupport.h"
#include "WriterTestSupport.h"

#include "Ravlo2/Settings/CPropContainerFormat.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettingZRV5.h"
#include "Ravlo2/Settings/SourceTypeGuids.h"
#include "tests/Support/CommandOutput.h"
#include "tests/Support/DvdFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <sstream>
#include <vector>

namespace {

using TestSupport::DvdBox;
using writertest::Probe;
using writertest::ProbeNumber;

constexpr int kBatchSeconds = 300;
constexpr double kFrameSeconds = 0.04;
// The output is the disc's picture at half its width and height.
constexpr int kScale = 2;
constexpr int kWidth = TestSupport::DVD_WIDTH / kScale;
constexpr int kHeight = TestSupport::DVD_HEIGHT / kScale;
constexpr double kSubpictureShownAt = 1.0;
constexpr LONG kNone = -1;
// The MP3 encoder's delay and its last frame's padding.
constexpr double kSoundSlackSeconds = 0.13;

struct DvdCase {
    const char* name;
    LONG title;
    LONG chapter;
    LONG audioStream;
    LONG subpicture;
    bool mixSubpicture;
    double seconds;
    double tone;
    // The subpicture whose box the picture shows, or kNone.
    LONG shownBox;
};

void PrintTo(const DvdCase& c, std::ostream* out) { *out << c.name; }

// Title 0 holds 6 s in chapters at 0, 2 and 4 s, AC-3 at 440 Hz and MPEG
// audio at 880 Hz; title 1 3 s, title 2 4 s in chapters at 0 and 2 s.
const DvdCase kCases[] = {
    {"WholeTitle", 1, -1, 0, kNone, false, 3.0, 440, kNone},
    {"MiddleChapter", 0, 1, 0, kNone, false, 2.0, 440, kNone},
    {"LastChapterOfTheSecondTitleSet", 2, 1, 0, kNone, false, 2.0, 440, kNone},
    {"SecondAudioStream", 0, 0, 1, kNone, false, 2.0, 880, kNone},
    {"SecondSubpictureMixedIn", 0, 0, 0, 1, true, 2.0, 440, 1},
    {"SubpictureOfItsOwnIsLeftOut", 0, 0, 0, 0, false, 2.0, 440, kNone},
};

constexpr int kToneRate = 48000;

// The first sound stream decoded to mono 16-bit samples at kToneRate.
std::vector<int16_t> DecodedSound(const std::string& file)
{
    const std::string pcm =
        TestSupport::CommandOutput("ffmpeg -v error -i " + TestSupport::Quoted(file) + " -map 0:a:0 -ac 1 -ar " +
                                   std::to_string(kToneRate) + " -f s16le - 2>/dev/null");
    std::vector<int16_t> samples(pcm.size() / sizeof(int16_t));
    std::memcpy(samples.data(), pcm.data(), samples.size() * sizeof(int16_t));
    return samples;
}

// Sign changes per second, twice the frequency of a tone; the encoder's
// faint noise in the silence at either end does not count.
double CrossingsPerSecond(const std::vector<int16_t>& samples)
{
    constexpr int kFaint = 1000;
    int changes = 0;
    int sign = 0;
    for (const int16_t sample : samples) {
        if (sample > -kFaint && sample < kFaint)
            continue;
        const int now = sample < 0 ? -1 : 1;
        changes += sign != 0 && now != sign;
        sign = now;
    }
    return samples.empty() ? 0 : changes * static_cast<double>(kToneRate) / static_cast<double>(samples.size());
}

// Mean brightness of a box of the disc's picture in the output's picture at a time.
double BoxBrightness(const std::string& file, double at, const DvdBox& box)
{
    std::ostringstream seek;
    seek << at;
    const std::string picture =
        TestSupport::CommandOutput("ffmpeg -v error -ss " + seek.str() + " -i " + TestSupport::Quoted(file) +
                                   " -frames:v 1 -f rawvideo -pix_fmt gray - 2>/dev/null");
    if (picture.size() < static_cast<size_t>(kWidth) * kHeight)
        return 0;
    double sum = 0;
    for (int y = box.y / kScale; y < (box.y + box.height) / kScale; ++y)
        for (int x = box.x / kScale; x < (box.x + box.width) / kScale; ++x)
            sum += static_cast<unsigned char>(picture[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)]);
    return sum / (box.width / kScale * (box.height / kScale));
}

int StreamCount(const std::string& file)
{
    std::istringstream lines(TestSupport::CommandOutput("ffprobe -v error -show_entries stream=index -of csv=p=0 " +
                                                        TestSupport::Quoted(file) + " 2>/dev/null"));
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += !line.empty();
    return count;
}

class DvdJobTest : public ::testing::TestWithParam<DvdCase> {
protected:
    void SetUp() override
    {
        writertest::RegisterSettingsClasses();
        ASSERT_TRUE(runner.Ready());
        root = TestSupport::SharedDvdFixture();
        ASSERT_FALSE(root.empty());
    }

    workertest::BatchRunner runner;
    std::string root;
};

TEST_P(DvdJobTest, OutputHoldsTheChosenPartOfTheDisc)
{
    const DvdCase& c = GetParam();
    auto settings = writertest::MakeSettings(CONTAINERFORMAT_AVI, "CRavloBECmVideoSettingZRV5",
                                             "CRavloBECmAudioSettingsLameEncoder");
    auto* zrv5 = writertest::ChosenCodec<CRavloBECmVideoSettingZRV5>(settings->m_CmVideo);
    ASSERT_NE(nullptr, zrv5);
    zrv5->bKeepAspectRatio.value = false;
    zrv5->iResize_width.value = kWidth;
    zrv5->iResize_height.value = kHeight;
    const std::string destination = writertest::OutputPath(std::string("dvd-") + c.name + ".avi");
    auto job =
        workertest::MakeConversionJob({root, GUID_SourceTypeDVDVideo, c.title, c.chapter}, destination, *settings);
    job->GetAudioStream(0)->lStreamID = c.audioStream;
    if (c.subpicture != kNone) {
        CRavloBEDestStream subpicture;
        subpicture.lStreamID = c.subpicture;
        subpicture.bMixIntoVideoStream = c.mixSubpicture;
        ASSERT_EQ(S_OK, job->AddSubpictureStream(&subpicture));
    }
    ASSERT_EQ(S_OK, runner.Engine().AddJob(job.get()));
    ASSERT_TRUE(runner.Run(kBatchSeconds));
    EXPECT_EQ(0, runner.stopResult);
    EXPECT_TRUE(runner.errors.empty()) << runner.kinds;

    const std::string file = workertest::WrittenFile(destination);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ("mpeg4", Probe(file, "v", "codec_name"));
    EXPECT_EQ(std::to_string(kWidth), Probe(file, "v", "width"));
    EXPECT_EQ("mp3", Probe(file, "a", "codec_name"));
    // Video and sound only: a subpicture never becomes a stream of the file.
    EXPECT_EQ(2, StreamCount(file));
    EXPECT_NEAR(c.seconds / kFrameSeconds, writertest::CountVideoFrames(file), 1.0);
    EXPECT_NEAR(c.seconds, ProbeNumber(file, "v", "duration"), 1.5 * kFrameSeconds);
    const std::vector<int16_t> sound = DecodedSound(file);
    EXPECT_NEAR(c.seconds, static_cast<double>(sound.size()) / kToneRate, kSoundSlackSeconds);
    EXPECT_NEAR(2 * c.tone, CrossingsPerSecond(sound), 0.1 * c.tone);
    const DvdBox boxes[] = {TestSupport::DVD_BOX_0, TestSupport::DVD_BOX_1};
    if (c.chapter == 0 && c.title == 0) {
        for (LONG box = 0; box < 2; ++box) {
            const double brightness = BoxBrightness(file, kSubpictureShownAt, boxes[box]);
            if (box == c.shownBox) {
                EXPECT_GT(brightness, 200) << box;
            } else {
                EXPECT_LT(brightness, 170) << box;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, DvdJobTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DvdCase>& info) { return std::string(info.param.name); });

} // namespace
