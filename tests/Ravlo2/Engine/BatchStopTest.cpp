// Stop at any moment of a running batch, from the host's side and from
// inside the progress callback, Stop before Start, and the engine released
// while its batch runs. Whatever the moment, Stop returns, the stop callback
// comes once, the engine is left stopped and empty, and every destination is
// either a completed (perhaps shorter) file or not there at all.

#include "BatchFaultTestSupport.h"
#include "BatchWorkerTestSupport.h"
#include "WriterTestSupport.h"

#include "Ravlo2/Settings/CPropContainerFormat.h"

#include "Media/Filters/DecoderFilter.h"
#include "Media/Filters/EncoderFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <random>
#include <thread>

namespace {

using faulttest::ContainerSettings;
using faulttest::FileLeft;
using faulttest::WhatIsLeft;
using workertest::BatchRunner;
using workertest::JobSource;
using workertest::MakeConversionJob;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kBatchSeconds = 120;
// A Stop that takes this long is taken for a deadlock.
constexpr auto kStopLimit = 10s;
// Each job converts the first second of the two-second fixture.
constexpr LONGLONG kOneSecond = 10'000'000;

// The sanitizers slow the conversions several times over.
#if defined(__SANITIZE_THREAD__)
constexpr int kStopRounds = 20;
#elif defined(__SANITIZE_ADDRESS__)
constexpr int kStopRounds = 30;
#else
constexpr int kStopRounds = 200;
#endif

// One second of the fixture into the container; the range is set, so
// AddJob measures nothing.
HRESULT QueueJob(CRavloBatchEncoder& engine, const std::string& source, LONG container,
                 const std::string& destination, LONGLONG length = kOneSecond)
{
    std::filesystem::remove(destination);
    auto settings = ContainerSettings(container);
    JobSource range{source};
    range.rtStart = 0;
    range.rtStop = length;
    auto job = MakeConversionJob(range, destination, *settings);
    return engine.AddJob(job.get());
}

// Each file is completed or gone, checked a few at a time.
void ExpectCompletedOrGone(const std::vector<std::string>& files)
{
    constexpr size_t kAtOnce = 8;
    for (size_t first = 0; first < files.size(); first += kAtOnce) {
        std::vector<std::future<faulttest::LeftFile>> checks;
        for (size_t i = first; i < std::min(files.size(), first + kAtOnce); ++i)
            checks.push_back(std::async(std::launch::async, WhatIsLeft, files[i]));
        for (size_t i = 0; i < checks.size(); ++i) {
            const FileLeft left = checks[i].get().state;
            EXPECT_TRUE(left == FileLeft::Gone || left == FileLeft::Sound) << files[first + i];
        }
    }
}

// libavcodec's own worker threads are not under test, and the thread
// checker cannot see their synchronisation.
class SingleThreadedCodecs {
public:
    SingleThreadedCodecs()
    {
        Media::DecoderFilter::SetThreadCount(1);
        Media::EncoderFilter::SetThreadCount(1);
    }
    ~SingleThreadedCodecs()
    {
        Media::DecoderFilter::SetThreadCount(0);
        Media::EncoderFilter::SetThreadCount(0);
    }
    SingleThreadedCodecs(const SingleThreadedCodecs&) = delete;
    SingleThreadedCodecs& operator=(const SingleThreadedCodecs&) = delete;
};

class BatchStopThreads : public testing::Test {
protected:
    void SetUp() override
    {
        writertest::RegisterSettingsClasses();
        input = writertest::AviFixture();
        ASSERT_FALSE(input.empty());
    }

    // Two jobs, an AVI and an MP4 file, in an order that changes with the round.
    void QueueTwoJobs(CRavloBatchEncoder& engine, int round, std::vector<std::string>* outputs)
    {
        const std::string stem = writertest::OutputPath("stop-" + std::to_string(round));
        const bool aviFirst = round % 2 == 0;
        const std::string avi = stem + ".avi";
        const std::string mp4 = stem + ".mp4";
        ASSERT_EQ(S_OK, QueueJob(engine, input, aviFirst ? CONTAINERFORMAT_AVI : CONTAINERFORMAT_MP4,
                                 aviFirst ? avi : mp4));
        ASSERT_EQ(S_OK, QueueJob(engine, input, aviFirst ? CONTAINERFORMAT_MP4 : CONTAINERFORMAT_AVI,
                                 aviFirst ? mp4 : avi));
        outputs->push_back(avi);
        outputs->push_back(mp4);
    }

    SingleThreadedCodecs codecs;
    std::string input;
};

TEST_F(BatchStopThreads, StopAtAnyMomentEndsTheBatchAndLeavesCompletedFiles)
{
    // A batch left to its end: the time the stops are spread over. The
    // first batch of the process loads the modules, so later ones are
    // quicker and some stops still come after the end.
    std::vector<std::string> whole;
    Clock::duration span{};
    {
        BatchRunner runner;
        ASSERT_TRUE(runner.Ready());
        ASSERT_NO_FATAL_FAILURE(QueueTwoJobs(runner.Engine(), -1, &whole));
        const auto started = Clock::now();
        ASSERT_TRUE(runner.Run(kBatchSeconds));
        span = Clock::now() - started;
        ASSERT_EQ(0, runner.stopResult);
    }
    for (const std::string& file : whole) {
        const faulttest::LeftFile left = WhatIsLeft(file);
        EXPECT_EQ(FileLeft::Sound, left.state) << file;
        EXPECT_NEAR(1.0, left.seconds, 0.1) << file;
    }

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(span).count());
    std::vector<std::string> outputs;
    Clock::duration slowest{};
    for (int round = 0; round < kStopRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        BatchRunner runner;
        ASSERT_TRUE(runner.Ready());
        CRavloBatchEncoder& engine = runner.Engine();
        ASSERT_EQ(S_OK, engine.SetProgressInterval(1));
        ASSERT_NO_FATAL_FAILURE(QueueTwoJobs(engine, round, &outputs));
        ASSERT_EQ(S_OK, engine.Start());
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));

        const auto asked = Clock::now();
        auto stopping = std::async(std::launch::async, [&engine] { return engine.Stop(); });
        if (stopping.wait_for(kStopLimit) != std::future_status::ready) {
            ADD_FAILURE() << "Stop has not returned";
            // The engine cannot be released while its worker hangs.
            std::abort();
        }
        const HRESULT stopped = stopping.get();
        slowest = std::max(slowest, Clock::now() - asked);

        // S_FALSE: the batch had ended on its own, and said so with 0.
        EXPECT_TRUE(stopped == S_OK || stopped == S_FALSE) << stopped;
        EXPECT_EQ(1, std::count(runner.kinds.begin(), runner.kinds.end(), 'P')) << runner.kinds;
        if (stopped == S_FALSE) {
            EXPECT_EQ(0, runner.stopResult);
        } else {
            EXPECT_TRUE(runner.stopResult == 1 || runner.stopResult == 0) << runner.stopResult;
        }
        EXPECT_TRUE(runner.errors.empty()) << runner.errors.front().szMessage;
        EXPECT_EQ(CRavloBatchEncoder::kStateStopped, engine.GetState());
        EXPECT_EQ(0, engine.GetJobCount());
    }
    RecordProperty("SlowestStopMs",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()));
    ExpectCompletedOrGone(outputs);
}

// Stops the batch from inside its first progress report.
struct StopOnProgress {
    CRavloBatchEncoder* engine = nullptr;
    int reports = 0;
    HRESULT answer = E_FAIL;

    static LONG OnProgress(BEProgressInfo, void* context)
    {
        auto* self = static_cast<StopOnProgress*>(context);
        if (self->reports++ == 0)
            self->answer = self->engine->Stop();
        return 0;
    }
};

TEST_F(BatchStopThreads, StopFromTheProgressCallbackEndsTheBatchWithOne)
{
    BatchRunner runner;
    ASSERT_TRUE(runner.Ready());
    CRavloBatchEncoder& engine = runner.Engine();
    ASSERT_EQ(S_OK, engine.SetProgressInterval(1));
    const std::string stopped = writertest::OutputPath("stop-in-callback.avi");
    const std::string never = writertest::OutputPath("stop-in-callback-next.avi");
    // Twenty seconds: the first report comes long before the end.
    ASSERT_EQ(S_OK, QueueJob(engine, writertest::LongAviFixture(), CONTAINERFORMAT_AVI, stopped, 20 * kOneSecond));
    ASSERT_EQ(S_OK, QueueJob(engine, input, CONTAINERFORMAT_AVI, never));
    StopOnProgress stopper{&engine};
    ASSERT_EQ(S_OK, engine.SetOnProgressCallback(&StopOnProgress::OnProgress, &stopper));

    ASSERT_TRUE(runner.Run(kBatchSeconds));
    EXPECT_EQ(S_OK, stopper.answer);
    EXPECT_EQ(1, runner.stopResult);
    EXPECT_EQ("SP", runner.kinds);
    const faulttest::LeftFile left = WhatIsLeft(stopped);
    EXPECT_EQ(FileLeft::Sound, left.state);
    EXPECT_LT(left.seconds, 19.0);
    EXPECT_EQ(FileLeft::Gone, WhatIsLeft(never).state);
}

TEST(BatchStopTest, StopBeforeStartAnswersSFalseAndTheBatchStillRuns)
{
    writertest::RegisterSettingsClasses();
    BatchRunner runner;
    ASSERT_TRUE(runner.Ready());
    const std::string output = writertest::OutputPath("stop-before-start.avi");
    ASSERT_EQ(S_OK, QueueJob(runner.Engine(), writertest::AviFixture(), CONTAINERFORMAT_AVI, output));

    EXPECT_EQ(S_FALSE, runner.Engine().Stop());
    EXPECT_EQ(CRavloBatchEncoder::kStateNeverStarted, runner.Engine().GetState());
    EXPECT_EQ(1, runner.Engine().GetJobCount());
    EXPECT_TRUE(runner.kinds.empty());

    ASSERT_TRUE(runner.Run(kBatchSeconds));
    EXPECT_EQ(0, runner.stopResult);
    const faulttest::LeftFile left = WhatIsLeft(output);
    EXPECT_EQ(FileLeft::Sound, left.state);
    EXPECT_NEAR(1.0, left.seconds, 0.1);
}

// When the engine goes while its batch runs.
enum class Moment { RightAfterStart, AtFirstReport, InTheSecondJob };

struct ReleaseCase {
    const char* name;
    Moment moment;
};

void PrintTo(const ReleaseCase& test, std::ostream* out)
{
    *out << test.name;
}

// What the callbacks of an engine that is released saw; it outlives the engine.
struct ReleaseWatch {
    std::mutex lock;
    std::condition_variable changed;
    int reports = 0;
    LONG lastJob = -1;
    int stops = 0;
    LONG stopResult = -1;

    static LONG OnProgress(BEProgressInfo info, void* context)
    {
        auto* self = static_cast<ReleaseWatch*>(context);
        std::lock_guard guard(self->lock);
        ++self->reports;
        self->lastJob = info.lJobIndex;
        self->changed.notify_all();
        return 0;
    }

    static LONG OnStop(LONG result, void* context)
    {
        auto* self = static_cast<ReleaseWatch*>(context);
        std::lock_guard guard(self->lock);
        ++self->stops;
        self->stopResult = result;
        return 0;
    }

    // False when the moment did not come within the seconds.
    bool WaitFor(Moment moment, int seconds)
    {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(seconds), [&] {
            return moment == Moment::RightAfterStart || (moment == Moment::AtFirstReport && reports > 0) ||
                   (moment == Moment::InTheSecondJob && lastJob == 1);
        });
    }
};

class BatchReleaseThreads : public testing::TestWithParam<ReleaseCase> {
protected:
    SingleThreadedCodecs codecs;
};

TEST_P(BatchReleaseThreads, ReleasingTheEngineEndsTheBatchAndCompletesTheFile)
{
    writertest::RegisterSettingsClasses();
    const std::string name = std::string("release-") + GetParam().name;
    const std::string first = writertest::OutputPath(name + ".mp4");
    const std::string second = writertest::OutputPath(name + ".avi");
    ReleaseWatch watch;
    {
        HRESULT created = E_FAIL;
        auto engine = std::make_unique<CRavloBatchEncoder>(&created);
        ASSERT_EQ(S_OK, created);
        ASSERT_EQ(S_OK, engine->SetOnProgressCallback(&ReleaseWatch::OnProgress, &watch));
        ASSERT_EQ(S_OK, engine->SetOnStopCallback(&ReleaseWatch::OnStop, &watch));
        ASSERT_EQ(S_OK, engine->SetProgressInterval(1));
        ASSERT_EQ(S_OK, QueueJob(*engine, writertest::AviFixture(), CONTAINERFORMAT_MP4, first, 2 * kOneSecond));
        ASSERT_EQ(S_OK,
                  QueueJob(*engine, writertest::LongAviFixture(), CONTAINERFORMAT_AVI, second, 20 * kOneSecond));
        ASSERT_EQ(S_OK, engine->Start());
        ASSERT_TRUE(watch.WaitFor(GetParam().moment, kBatchSeconds));
    }
    EXPECT_EQ(1, watch.stops);
    EXPECT_EQ(1, watch.stopResult);
    for (const std::string& file : {first, second}) {
        const FileLeft left = WhatIsLeft(file).state;
        EXPECT_TRUE(left == FileLeft::Gone || left == FileLeft::Sound) << file;
    }
    if (GetParam().moment == Moment::InTheSecondJob) {
        EXPECT_EQ(FileLeft::Sound, WhatIsLeft(first).state);
        EXPECT_LT(WhatIsLeft(second).seconds, 19.0);
    }
}

const ReleaseCase RELEASES[] = {
    {"RightAfterStart", Moment::RightAfterStart},
    {"AtFirstReport", Moment::AtFirstReport},
    {"InTheSecondJob", Moment::InTheSecondJob},
};

INSTANTIATE_TEST_SUITE_P(Moments, BatchReleaseThreads, testing::ValuesIn(RELEASES),
                         [](const testing::TestParamInfo<ReleaseCase>& info) { return info.param.name; });

} // namespace
