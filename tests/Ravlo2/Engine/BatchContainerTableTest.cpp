// Batches through the worker that together cover every container with a
// writer, from files of several producers, one- and two-pass jobs among
// them, and a container without a writer in the middle of each batch:
// ffprobe reads every output against the row of the conversion table.

#include "BatchTableSupport.h"
#include "ConversionCases.h"
#include "WriterTestSupport.h"

#include "Ravlo2/Settings/CPropContainerFormat.h"
#include "tests/Support/FixtureRecipes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <vector>

namespace {

using TestSupport::Fixture;
using TestSupport::FixturePath;
using writertest::ConversionCase;

constexpr int kBatchSeconds = 600;

// One producer's file and its share of the conversion table. The path is a function, so the
// fixture is looked up when the test runs and not while static data is set up.
struct SourceKind {
    const char* name;
    std::string (*path)();
    // The source takes every kSourceKinds-th row of the table from this one on.
    size_t firstRow;
};

// Both the number of sources and the step through the table. With first rows 0 to 3, source 1
// takes rows 1, 5, 9 and so on, and each row falls to exactly one source. A new source needs this
// count raised and the next free first row.
constexpr size_t kSourceKinds = 4;
// The container values skip 6.
constexpr LONG kNoSuchContainer = 6;

std::string Mp4Source() { return FixturePath(Fixture::WriterMp4H264Aac); }
std::string ProgramStreamSource() { return FixturePath(Fixture::WriterMpegMpeg2Mp2); }
std::string GstreamerAviSource() { return FixturePath(Fixture::WriterGstreamerAviMjpegPcm); }

const SourceKind kSources[kSourceKinds] = {
    {"FfmpegAvi", &writertest::AviFixture, 0},
    {"FfmpegMp4", &Mp4Source, 1},
    {"FfmpegProgramStream", &ProgramStreamSource, 2},
    {"GstreamerAvi", &GstreamerAviSource, 3},
};

// GoogleTest finds this by argument type and prints the name in place of raw bytes.
void PrintTo(const SourceKind& kind, std::ostream* out) { *out << kind.name; }

class ContainerBatchTest : public ::testing::TestWithParam<SourceKind> {
protected:
    void SetUp() override
    {
        writertest::RegisterSettingsClasses();
        ASSERT_TRUE(runner.Ready());
    }

    // Turns a table row into settings and queues them under the row's name. The returned path is
    // where the output is expected once the batch has run.
    std::string Queue(const ConversionCase& row, const std::string& input)
    {
        auto settings = writertest::MakeSettings(row.container, row.video, row.audio);
        writertest::SetPicture(*settings, row);
        writertest::SetSound(*settings, row);
        return Queue(row.name, *settings, input);
    }

    std::string Queue(const std::string& name, CRavloBECmFileFormatSettings& settings, const std::string& input)
    {
        // The producer's name keeps batches apart, as each of them queues a job called NoWriter.
        const std::string destination =
            writertest::OutputPath("batch-" + std::string(GetParam().name) + "-" + name + ".out");
        auto job = workertest::MakeConversionJob(workertest::JobSource{input}, destination, settings);
        EXPECT_EQ(S_OK, runner.Engine().AddJob(job.get())) << name;
        return destination;
    }

    workertest::BatchRunner runner;
};

TEST_P(ContainerBatchTest, EveryJobWritesWhatItsSettingsAskFor)
{
    const std::string input = GetParam().path();
    ASSERT_FALSE(input.empty());
    // The length of the source is what every output is measured against.
    const double seconds = writertest::ProbeNumber(input, "format", "duration");
    ASSERT_GT(seconds, 0.5);

    std::vector<const ConversionCase*> rows;
    const auto cases = writertest::ConversionCases();
    for (size_t i = GetParam().firstRow; i < cases.size(); i += kSourceKinds)
        rows.push_back(&cases[i]);
    // With fewer than two rows the refused job would be last, and nothing would show that the
    // batch goes on after it.
    ASSERT_GE(rows.size(), 2u);
    std::vector<std::string> destinations;
    destinations.push_back(Queue(*rows[0], input));
    auto refused = writertest::MakeSettings(CONTAINERFORMAT_AUDIO_MP4, nullptr, "CRavloBECmAudioSettingsAACEncoder");
    // Kept out of destinations so that rows and destinations share their indices.
    const std::string refusedDestination = Queue("NoWriter", *refused, input);
    for (size_t i = 1; i < rows.size(); ++i)
        destinations.push_back(Queue(*rows[i], input));

    ASSERT_TRUE(runner.Run(kBatchSeconds));
    // One job fails, yet the batch as a whole still ends with 0.
    EXPECT_EQ(0, runner.stopResult);
    // Asserted, since the checks below read the first entry.
    ASSERT_EQ(1u, runner.errors.size()) << runner.kinds;
    EXPECT_EQ(E_NOTIMPL, runner.errors[0].hr);
    EXPECT_STREQ("Can't create writer", runner.errors[0].szMessage);
    EXPECT_EQ(refusedDestination, runner.errors[0].szDestFileName);
    // The refused job must leave no output behind.
    EXPECT_TRUE(workertest::WrittenFile(refusedDestination).empty());

    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]->name);
        const std::string file = workertest::WrittenFile(destinations[i]);
        ASSERT_FALSE(file.empty()) << destinations[i];
        writertest::ExpectFileHoldsCase(*rows[i], file, seconds);
    }
}

// The batches above reach every container value that has a writer.
TEST(ContainerBatchTable, HoldsEveryContainerWithAWriter)
{
    std::set<LONG> expected;
    // Walks the values as numbers, so a container added inside either range is expected in the
    // table at once.
    for (LONG value = CONTAINERFORMAT_AVI; value <= CONTAINERFORMAT_VIDEO_MPEG_TS_HD; ++value)
        if (value != kNoSuchContainer)
            expected.insert(value);
    for (LONG value = CONTAINERFORMAT_AUDIO_MP3; value <= CONTAINERFORMAT_AUDIO_WAVE; ++value)
        expected.insert(value);
    std::set<LONG> held;
    for (const ConversionCase& row : writertest::ConversionCases())
        held.insert(row.container);
    // Sets are compared, so several rows for one container count once, while a missing or an
    // unexpected container fails.
    EXPECT_EQ(expected, held);
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sources, ContainerBatchTest, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<SourceKind>& info) { return std::string(info.param.name); });

} // namespace
