// Queued jobs converted by the batch encoder's worker: the files ffprobe
// reads, the progress records of one and two passes, the error reports and
// what the callbacks' answers do to the batch.

#include "BatchWorkerTestSupport.h"
#include "WriterTestSupport.h"

#include "Ravlo2/Settings/CPropContainerFormat.h"
#include "Ravlo2/Settings/SourceTypeGuids.h"

#include "Platform/DirectShow/Interfaces/ErrorText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using workertest::BatchRunner;
using workertest::JobSource;
using workertest::MakeConversionJob;
using writertest::AviFixture;
using writertest::MakeSettings;
using writertest::OutputPath;
using writertest::Probe;
using writertest::ProbeNumber;

constexpr int kBatchSeconds = 120;
const char* const kZrv5 = "CRavloBECmVideoSettingZRV5";
const char* const kLame = "CRavloBECmAudioSettingsLameEncoder";
const char* const kFlv = "CRavloBECmVideoSettingFLV";

// Gives the system's text for a code, so the tests compare with it and hold no wording of their
// own. The zeroed buffer leaves an empty string if nothing is written. Its 160 bytes match the
// room between offsets 4 and 164 of the error record.
std::string ErrorText(HRESULT hr)
{
    char text[160] = {};
    AMGetErrorTextA(hr, text, sizeof(text));
    return text;
}

// Each test gets its own runner, and with it a new engine, queue and set of records.
class BatchWorkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writertest::RegisterSettingsClasses();
        ASSERT_TRUE(runner.Ready());
        input = AviFixture();
        ASSERT_FALSE(input.empty());
    }

    // Queues the fixture clip as one job and returns what AddJob answers. A null video name makes
    // a job with sound only. Call it before Run, in the order in which the jobs should convert.
    HRESULT Queue(LONG container, const char* video, const char* audio, const std::string& output,
                  bool twoPass = false)
    {
        auto settings = MakeSettings(container, video, audio);
        settings->bTwoPassEncoding.value = twoPass;
        // Drops the output of an earlier run, so that a later check for existence speaks of this
        // batch. A file or folder that does not exist is no error here, which the missing-folder
        // row relies on.
        std::filesystem::remove(output);
        auto job = MakeConversionJob(JobSource{input}, output, *settings);
        return runner.Engine().AddJob(job.get());
    }

    BatchRunner runner;
    std::string input;
};

TEST_F(BatchWorkerTest, OnePassJobWritesTheFileAndStopsWithZero)
{
    const std::string output = OutputPath("worker-one-pass.avi");
    ASSERT_EQ(S_OK, Queue(CONTAINERFORMAT_AVI, kZrv5, kLame, output));
    ASSERT_TRUE(runner.Run(kBatchSeconds));
    EXPECT_EQ(0, runner.stopResult);
    EXPECT_TRUE(runner.errors.empty()) << runner.errors.front().szMessage << " " << runner.errors.front().szErrorText;
    EXPECT_EQ("mpeg4", Probe(output, "v", "codec_name"));
    EXPECT_EQ("mp3", Probe(output, "a", "codec_name"));
    EXPECT_NEAR(2.0, ProbeNumber(output, "format", "duration"), 0.1);
    // The end of a batch also empties the queue, so the count is 0 and not 1.
    EXPECT_EQ(CRavloBatchEncoder::kStateStopped, runner.Engine().GetState());
    EXPECT_EQ(0, runner.Engine().GetJobCount());
}

TEST_F(BatchWorkerTest, TwoPassJobReportsFirstThenSecondPass)
{
    // No wait at all: a report after every look at the graph.
    ASSERT_EQ(S_OK, runner.Engine().SetProgressInterval(0));
    const std::string output = OutputPath("worker-two-pass.flv");
    ASSERT_EQ(S_OK, Queue(CONTAINERFORMAT_FLV, kFlv, kLame, output, true));
    ASSERT_TRUE(runner.Run(kBatchSeconds));
    EXPECT_EQ(0, runner.stopResult);
    EXPECT_TRUE(runner.errors.empty());
    EXPECT_EQ("flv1", Probe(output, "v", "codec_name"));
    ASSERT_FALSE(runner.progress.empty());
    EXPECT_EQ(1, runner.progress.front().lPass);
    EXPECT_EQ(2, runner.progress.back().lPass);
    LONG lastPass = 1;
    // Not reset between the passes: the two share one scale, so the second pass goes on from where
    // the first ended.
    LONG lastPerMille = 0;
    for (const BEProgressInfo& info : runner.progress) {
        EXPECT_EQ(2, info.lPassCount);
        EXPECT_GE(info.lPass, lastPass);
        EXPECT_GE(info.lJobPerMille, lastPerMille);
        if (info.lPass == 1) {
            // The halves meet at exactly 500, a value that either pass may report.
            EXPECT_LE(info.lJobPerMille, 500);
        } else {
            EXPECT_GE(info.lJobPerMille, 500);
        }
        lastPass = info.lPass;
        lastPerMille = info.lJobPerMille;
    }
}

TEST_F(BatchWorkerTest, DvdVrSourceIsReportedOncePerPass)
{
    auto settings = MakeSettings(CONTAINERFORMAT_AVI, kZrv5, kLame);
    settings->bTwoPassEncoding.value = true;
    // The file does not exist, yet AddJob has to accept the job, so the failure comes from the
    // worker. The range of 10'000'000 units of 100 ns is one second.
    JobSource source{"/nonexistent/DVD_RTAV/VR_MANGR.IFO", GUID_SourceTypeDVDVR, 0, -1, 0, 10'000'000};
    const std::string output = OutputPath("worker-dvdvr.avi");
    auto job = MakeConversionJob(source, output, *settings);
    ASSERT_EQ(S_OK, runner.Engine().AddJob(job.get()));
    ASSERT_TRUE(runner.Run(kBatchSeconds));
    // One E for each of the two passes, between the S of the batch and its closing P. The first
    // failure does not cancel the second pass.
    EXPECT_EQ("SEEP", runner.kinds);
    for (const BEErrorInfo& error : runner.errors) {
        EXPECT_EQ(E_NOTIMPL, error.hr);
        // Here the message itself is the system's text, unlike the writer failures further down,
        // which carry a message of their own.
        EXPECT_EQ(ErrorText(E_NOTIMPL), error.szMessage);
    }
}

TEST_F(BatchWorkerTest, RefusedProgressEndsTheBatchWithOneAndFinishesTheFile)
{
    // No wait at all: a report after every look at the graph.
    ASSERT_EQ(S_OK, runner.Engine().SetProgressInterval(0));
    // Refusing from 300 on leaves enough of the clip unconverted for the shortened file to be told
    // from a whole one.
    runner.refuseFromPerMille = 300;
    const std::string first = OutputPath("worker-refused-progress.avi");
    const std::string second = OutputPath("worker-never-started.avi");
    ASSERT_EQ(S_OK, Queue(CONTAINERFORMAT_AVI, kZrv5, kLame, first));
    ASSERT_EQ(S_OK, Queue(CONTAINERFORMAT_AVI, kZrv5, kLame, second));
    ASSERT_TRUE(runner.Run(kBatchSeconds));
    ASSERT_FALSE(runner.progress.empty());
    EXPECT_EQ(1, runner.stopResult);
    EXPECT_TRUE(runner.errors.empty());
    EXPECT_EQ("mpeg4", Probe(first, "v", "codec_name"));
    // The whole clip lasts 2 seconds. A shorter duration shows the early end, and ffprobe reading
    // it at all shows that the file was finished.
    EXPECT_LT(ProbeNumber(first, "format", "duration"), 1.9);
    EXPECT_FALSE(std::filesystem::exists(second));
}

// Reads a value by its byte offset, whatever the member there is called. memcpy avoids the
// alignment and aliasing trouble of a cast pointer. The offset plus the value's size must stay
// within the record.
template <class Value, class Record>
Value At(const Record& record, size_t offset)
{
    Value value{};
    std::memcpy(&value, reinterpret_cast<const char*>(&record) + offset, sizeof(value));
    return value;
}

// Pins the layout of both records: a member added, removed or resized shifts those behind it and
// fails here, even if the code still compiles.
TEST_F(BatchWorkerTest, RecordsHoldTheirFieldsAtTheirOffsets)
{
    ASSERT_EQ(S_OK, runner.Engine().SetProgressInterval(0));
    const std::string output = OutputPath("worker-offsets.avi");
    const std::string refused = OutputPath("worker-offsets.m4a");
    ASSERT_EQ(S_OK, Queue(CONTAINERFORMAT_AVI, kZrv5, kLame, output));
    // The second job is there to fail, which gives the test an error record besides the progress
    // records of the first.
    ASSERT_EQ(S_OK, Queue(CONTAINERFORMAT_AUDIO_MP4, nullptr, "CRavloBECmAudioSettingsAACEncoder", refused));
    ASSERT_TRUE(runner.Run(kBatchSeconds));
    ASSERT_FALSE(runner.progress.empty());
    const BEProgressInfo& progress = runner.progress.back();
    EXPECT_EQ(0, At<LONG>(progress, 8));
    EXPECT_EQ(0, At<LONG>(progress, 12));
    EXPECT_EQ(0, At<LONG>(progress, 16));
    // Both queued jobs are counted, also the one that will fail.
    EXPECT_EQ(2, At<LONG>(progress, 20));
    EXPECT_GT(At<LONGLONG>(progress, 24), 0);
    // The first job has no others before it, so its bytes and those of the batch are equal.
    EXPECT_EQ(At<LONGLONG>(progress, 24), At<LONGLONG>(progress, 32));
    // Each path has 260 bytes: the first runs from 40 to 300, the second from 300 to 560.
    EXPECT_EQ(output, reinterpret_cast<const char*>(&progress) + 40);
    EXPECT_EQ(input, reinterpret_cast<const char*>(&progress) + 300);
    EXPECT_EQ(1, At<LONG>(progress, 560));
    EXPECT_EQ(0, At<LONG>(progress, 564));
    EXPECT_EQ(0, At<LONG>(progress, 568));
    EXPECT_EQ(-1, At<LONG>(progress, 572));
    EXPECT_EQ(-1, At<LONG>(progress, 576));
    EXPECT_EQ(-1, At<LONG>(progress, 580));
    EXPECT_EQ(-1, At<LONG>(progress, 596));
    EXPECT_EQ(1, At<LONG>(progress, 600));
    // Two jobs of the same length: the batch is half as far as the first job.
    EXPECT_LE(At<LONG>(progress, 4), 1000);
    // The tolerance covers rounding to whole numbers: a job at 901 gives 450.5, and the batch may
    // say 450 or 451.
    EXPECT_NEAR(At<LONG>(progress, 4) / 2.0, At<LONG>(progress, 0), 1.0);

    ASSERT_EQ(1u, runner.errors.size());
    const BEErrorInfo& error = runner.errors[0];
    EXPECT_EQ(E_NOTIMPL, At<HRESULT>(error, 0));
    EXPECT_EQ(ErrorText(E_NOTIMPL), reinterpret_cast<const char*>(&error) + 4);
    // The message takes the 80 bytes from 164 to 244, and the destination path the 260 bytes from
    // there to 504.
    EXPECT_STREQ("Can't create writer", reinterpret_cast<const char*>(&error) + 164);
    EXPECT_EQ(refused, reinterpret_cast<const char*>(&error) + 244);
    // The rest of the record must be zero. The fatal check stops at the first byte that is not,
    // and names its offset.
    for (size_t offset = 504; offset < sizeof(error); ++offset)
        ASSERT_EQ(0, reinterpret_cast<const char*>(&error)[offset]) << offset;
}

// A job that fails is reported with its destination, and the next one converts.
struct FailingJob {
    // Used both as the test's name suffix and in the name of the second job's output, so it has to
    // be unique and fit for a file name.
    const char* name;
    LONG container;
    const char* video;
    const char* audio;
    const char* destination;
    HRESULT hr;
    const char* message;
};

// The rows fail at different points, one when the writer is created and one when the file is
// finished. ERROR_PATH_NOT_FOUND is 3, so the second expects 0x80070003.
const FailingJob kFailingJobs[] = {
    {"ContainerWithoutWriter", CONTAINERFORMAT_AUDIO_MP4, nullptr, "CRavloBECmAudioSettingsAACEncoder",
     "worker-refused.m4a", E_NOTIMPL, "Can't create writer"},
    {"DestinationInAMissingFolder", CONTAINERFORMAT_MP4, kZrv5, "CRavloBECmAudioSettingsAACEncoder",
     "no-such-folder/worker.mp4", HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), "Can't finish file"},
};

// Takes SetUp, Queue and the runner from the plain fixture and adds only the parameter.
class BatchWorkerFailingJobTest : public BatchWorkerTest, public ::testing::WithParamInterface<FailingJob> {};

TEST_P(BatchWorkerFailingJobTest, IsReportedAndTheBatchGoesOn)
{
    const FailingJob& row = GetParam();
    const std::string failing = OutputPath(row.destination);
    const std::string output = OutputPath(std::string("worker-after-") + row.name + ".mp3");
    ASSERT_EQ(S_OK, Queue(row.container, row.video, row.audio, failing));
    ASSERT_EQ(S_OK, Queue(CONTAINERFORMAT_AUDIO_MP3, nullptr, kLame, output));
    ASSERT_TRUE(runner.Run(kBatchSeconds));
    // A failed job does not change the batch's result: 0 still means that it ran to its end.
    EXPECT_EQ(0, runner.stopResult);
    ASSERT_EQ(1u, runner.errors.size()) << runner.kinds;
    const BEErrorInfo& error = runner.errors[0];
    EXPECT_EQ(row.hr, error.hr);
    EXPECT_STREQ(row.message, error.szMessage);
    EXPECT_EQ(ErrorText(row.hr), error.szErrorText);
    EXPECT_EQ(failing, error.szDestFileName);
    // Nothing may be left under the failed job's name. Queue has removed any older file, so one
    // found here would come from this batch.
    EXPECT_FALSE(std::filesystem::exists(failing));
    // Shows that the worker went on to the job behind the failed one.
    EXPECT_EQ("mp3", Probe(output, "a", "codec_name"));
}

INSTANTIATE_TEST_SUITE_P(Jobs, BatchWorkerFailingJobTest, ::testing::ValuesIn(kFailingJobs),
                         [](const ::testing::TestParamInfo<FailingJob>& info) { return std::string(info.param.name); });

} // namespace
