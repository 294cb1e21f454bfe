// The progress records of one batch of three jobs: a plain file, a DVD
// chapter and a two-pass job, reported at every look at the graph. The
// per-mille values follow the elapsed time of the job and of the batch,
// the passes split each job in halves, the names and flags describe the
// job and its source, and the byte counts grow up to the file's size.

#include "BatchTableSupport.h"
#include "ConversionCases.h"
#include "WriterTestSupport.h"

#include "Ravlo2/Settings/CPropContainerFormat.h"
#include "Ravlo2/Settings/SourceTypeGuids.h"
#include "tests/Support/DvdFixture.h"
#include "tests/Support/FixtureRecipes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace {

using workertest::JobSource;

constexpr int kBatchSeconds = 300;
// Where the first pass of a two-pass job ends and the second begins, on a job scale of 1000.
constexpr LONG kHalf = 500;
// Positions come from the graph and the writer while the graph runs: a
// report may read a little past the middle of a two-pass job.
constexpr LONG kPerMilleSlack = 10;

// One row serves twice: RunBatch builds the job from it, and the tests take their expected values
// from it.
struct QueuedJob {
    JobSource source;
    std::string destination;
    LONG container;
    bool twoPass;
    bool dvd;
    // The length of the converted part, not of the whole source. It is the job's weight in the
    // batch.
    double seconds;
};

struct BatchRecords {
    // The defaults describe a batch that did not finish, so an early return from RunBatch makes
    // SetUp fail.
    bool ran = false;
    LONG stopResult = -1;
    std::vector<QueuedJob> jobs;
    std::vector<BEProgressInfo> progress;
};

// The batch runs once per process; every test reads its records.
const BatchRecords& RunBatch()
{
    // A static local is initialised once, even after an early return. A setup that failed is
    // therefore not tried again, and each test stops at its first SetUp assertion.
    static const std::unique_ptr<BatchRecords> records = [] {
        auto result = std::make_unique<BatchRecords>();
        writertest::RegisterSettingsClasses();
        const std::string& disc = TestSupport::SharedDvdFixture();
        const std::string mp4 = TestSupport::FixturePath(TestSupport::Fixture::WriterMp4H264Aac);
        const std::string avi = writertest::AviFixture();
        if (disc.empty() || mp4.empty() || avi.empty())
            return result;
        // The same title that the DVD job names with its 2. The job's length runs from
        // chapterMarks[1] to the title's end: a title of 10 seconds with that mark at 6 would
        // count as 4.
        const TestSupport::DvdFixtureTitle& title = TestSupport::DvdFixtureTitles()[2];
        result->jobs = {
            {JobSource{avi}, writertest::OutputPath("progress-file.avi"), CONTAINERFORMAT_AVI, false, false,
             writertest::ProbeNumber(avi, "format", "duration")},
            {JobSource{disc, GUID_SourceTypeDVDVideo, 2, 1}, writertest::OutputPath("progress-dvd.mpg"),
             CONTAINERFORMAT_MPEG1, false, true, title.seconds - title.chapterMarks[1]},
            {JobSource{mp4}, writertest::OutputPath("progress-two-pass.avi"), CONTAINERFORMAT_AVI, true, false,
             writertest::ProbeNumber(mp4, "format", "duration")},
        };
        workertest::BatchRunner runner;
        // The interval is set before Start, and 0 means no wait between reports. The tests need
        // many records to see order and limits.
        if (!runner.Ready() || FAILED(runner.Engine().SetProgressInterval(0)))
            return result;
        for (const QueuedJob& queued : result->jobs) {
            // The MPEG-1 container gets MPEG-1 video with Layer II sound; both AVI jobs share the
            // other pair of codecs.
            const bool mpeg = queued.container == CONTAINERFORMAT_MPEG1;
            auto settings = writertest::MakeSettings(
                queued.container, mpeg ? "CRavloBECmVideoSettingMPEG1" : "CRavloBECmVideoSettingZRV5",
                mpeg ? "CRavloBECmAudioSettingsMpegLayer2Encoder" : "CRavloBECmAudioSettingsLameEncoder");
            settings->bTwoPassEncoding.value = queued.twoPass;
            auto job = workertest::MakeConversionJob(queued.source, queued.destination, *settings);
            if (FAILED(runner.Engine().AddJob(job.get())))
                return result;
        }
        // A reported error counts as a batch that did not run, even if the worker came to its end.
        result->ran = runner.Run(kBatchSeconds) && runner.errors.empty();
        result->stopResult = runner.stopResult;
        // Copied out here, because the runner is destroyed when the lambda returns.
        result->progress = runner.progress;
        return result;
    }();
    return *records;
}

class BatchProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the stop result and the records mean something only once the batch
        // has run.
        ASSERT_TRUE(batch.ran);
        ASSERT_EQ(0, batch.stopResult);
        ASSERT_FALSE(batch.progress.empty());
    }

    // The records of one job, in order.
    std::vector<BEProgressInfo> JobRecords(size_t job) const
    {
        // lJobIndex counts from 0 in queue order, so it equals the position in batch.jobs. The
        // result is empty if the job never reported.
        std::vector<BEProgressInfo> records;
        for (const BEProgressInfo& info : batch.progress)
            if (info.lJobIndex == static_cast<LONG>(job))
                records.push_back(info);
        return records;
    }

    // Initialised with the fixture, so the first test to be built pays for the whole conversion
    // and the later ones share its result.
    const BatchRecords& batch = RunBatch();
};

TEST_F(BatchProgressTest, PerMilleNeverFallsWithinAJobOrTheBatch)
{
    LONG job = 0;
    LONG jobPerMille = 0;
    LONG batchPerMille = 0;
    for (const BEProgressInfo& info : batch.progress) {
        // Fatal, since the comparisons below assume that a job's records stand together.
        ASSERT_GE(info.lJobIndex, job) << "the job index went back";
        // Only the job's value starts again with a new job; the batch's value has to keep rising
        // across the change.
        if (info.lJobIndex != job)
            jobPerMille = 0;
        job = info.lJobIndex;
        EXPECT_GE(info.lJobPerMille, jobPerMille) << "job " << job;
        EXPECT_GE(info.lBatchPerMille, batchPerMille) << "job " << job;
        // The end may be overshot a little: 1009 passes and 1010 does not.
        EXPECT_LT(info.lJobPerMille, 1000 + kPerMilleSlack);
        jobPerMille = info.lJobPerMille;
        batchPerMille = info.lBatchPerMille;
    }
}

// Each job's share of the batch is its length over the batch's length.
TEST_F(BatchProgressTest, BatchPerMilleCountsTheJobsBefore)
{
    double total = 0;
    for (const QueuedJob& job : batch.jobs)
        total += job.seconds;
    double before = 0;
    for (size_t j = 0; j < batch.jobs.size(); ++j) {
        SCOPED_TRACE(batch.jobs[j].destination);
        const std::vector<BEProgressInfo> records = JobRecords(j);
        ASSERT_FALSE(records.empty());
        for (const BEProgressInfo& info : records) {
            // With jobs of 2, 3 and 5 seconds, the second job at 500 gives (2 + 0.5 * 3) / 10 *
            // 1000 = 350.
            const double expected = (before + info.lJobPerMille / 1000.0 * batch.jobs[j].seconds) / total * 1000;
            EXPECT_NEAR(expected, info.lBatchPerMille, kPerMilleSlack);
        }
        // Added after the job's own records are checked, so that "before" holds only the finished
        // jobs.
        before += batch.jobs[j].seconds;
    }
}

TEST_F(BatchProgressTest, TwoPassJobReportsItsHalvesInTurn)
{
    for (size_t j = 0; j < batch.jobs.size(); ++j) {
        SCOPED_TRACE(batch.jobs[j].destination);
        const std::vector<BEProgressInfo> records = JobRecords(j);
        ASSERT_FALSE(records.empty());
        // A job without a second pass reports -1 as its pass, not 1, though its pass count is 1.
        if (!batch.jobs[j].twoPass) {
            for (const BEProgressInfo& info : records) {
                EXPECT_EQ(-1, info.lPass);
                EXPECT_EQ(1, info.lPassCount);
            }
            continue;
        }
        // Both ends are checked because the loop below would also accept records of one pass
        // alone.
        EXPECT_EQ(1, records.front().lPass);
        EXPECT_EQ(2, records.back().lPass);
        LONG pass = 1;
        for (const BEProgressInfo& info : records) {
            EXPECT_EQ(2, info.lPassCount);
            EXPECT_GE(info.lPass, pass);
            pass = info.lPass;
            // With the slack, the first pass may read up to 510 and the second may start from 490.
            if (info.lPass == 1) {
                EXPECT_LE(info.lJobPerMille, kHalf + kPerMilleSlack);
            } else {
                EXPECT_GE(info.lJobPerMille, kHalf - kPerMilleSlack);
            }
        }
    }
}

TEST_F(BatchProgressTest, RecordsDescribeTheJobAndItsSource)
{
    for (size_t j = 0; j < batch.jobs.size(); ++j) {
        const QueuedJob& job = batch.jobs[j];
        SCOPED_TRACE(job.destination);
        const std::string written = workertest::WrittenFile(job.destination);
        ASSERT_FALSE(written.empty());
        for (const BEProgressInfo& info : JobRecords(j)) {
            EXPECT_EQ(static_cast<LONG>(batch.jobs.size()), info.lJobCount);
            EXPECT_EQ(0, info.lSourceIndex);
            // The record names the file really written, which may carry the writer's extension and
            // not the requested one.
            EXPECT_EQ(written, info.szDestFileName);
            EXPECT_EQ(job.source.fileName, info.szSourceFileName);
            EXPECT_EQ(job.dvd ? 0 : 1, info.lIsPlainFile);
            EXPECT_EQ(job.dvd ? 1 : 0, info.lIsDVD);
            // For the two plain files this compares with the defaults of JobSource.
            EXPECT_EQ(job.source.title, info.lTitle);
            EXPECT_EQ(job.source.chapter, info.lChapter);
            EXPECT_EQ(-1, info.lReserved2);
            EXPECT_EQ(-1, info.lReserved3);
            EXPECT_EQ(0, info.lReserved);
        }
    }
}

TEST_F(BatchProgressTest, BytesGrowUpToTheFileSize)
{
    // Sum of the last byte counts reported by the jobs before. If the first job ends at 1000, a
    // record of 200 bytes in the second must show 1200 for the batch.
    LONGLONG earlierJobs = 0;
    for (size_t j = 0; j < batch.jobs.size(); ++j) {
        SCOPED_TRACE(batch.jobs[j].destination);
        const std::vector<BEProgressInfo> records = JobRecords(j);
        ASSERT_FALSE(records.empty());
        LONGLONG bytes = 0;
        for (const BEProgressInfo& info : records) {
            EXPECT_GE(info.llJobBytes, bytes);
            bytes = info.llJobBytes;
            EXPECT_EQ(earlierJobs + info.llJobBytes, info.llBatchBytes);
        }
        EXPECT_GT(bytes, 0);
        const std::string written = workertest::WrittenFile(batch.jobs[j].destination);
        // A limit and not an equality, since bytes written after the last report are not in any
        // record.
        EXPECT_LE(bytes, static_cast<LONGLONG>(std::filesystem::file_size(written)));
        // Adds the reported count, not the file size, because the batch total is checked against
        // the reports.
        earlierJobs += bytes;
    }
}

} // namespace
