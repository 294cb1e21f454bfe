// A batch of a job that meets a fault and a sound job after it: the fault's
// report (message, HRESULT, destination), whether the batch goes on, and
// what is left at the destination. A fault never leaves a file that looks
// complete: ffprobe cannot read it, or it is gone.

#include "BatchFaultTestSupport.h"
#include "BatchWorkerTestSupport.h"
#include "WriterTestSupport.h"

#include "Ravlo2/Settings/CPropContainerFormat.h"
#include "tests/Support/AccessOverride.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/ErrorText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

using faulttest::ContainerSettings;
using faulttest::FileLeft;
using faulttest::WhatIsLeft;
using workertest::BatchRunner;
using workertest::JobSource;
using workertest::MakeConversionJob;

namespace fs = std::filesystem;

constexpr int kBatchSeconds = 120;
constexpr LONGLONG kTwoSeconds = 20'000'000;
const HRESULT kDiskFull = HRESULT_FROM_WIN32(ERROR_DISK_FULL);
// What the writers are told for a splitting size of 1 MB.
constexpr long long kOneMegabyteLimit = 741'376;

std::string ErrorText(HRESULT hr)
{
    char text[160] = {};
    AMGetErrorTextA(hr, text, sizeof(text));
    return text;
}

// A tmpfs of a few pages, smaller than any converted file; only root with
// CAP_SYS_ADMIN may mount one.
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& folder) : folder_(folder)
    {
        fs::create_directory(folder_);
        mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }

private:
    fs::path folder_;
    bool mounted_ = false;
};

// Where the fault job writes, and what happens to it before the batch starts.
enum class Place { Folder, SourceRemovedBeforeStart, ReadOnlyFolder, SmallDisk };

struct FaultCase {
    const char* name;
    LONG container;
    // Makes the job's source in the case's folder.
    std::function<std::string(const fs::path& folder)> source;
    Place place = Place::Folder;
    // AddJob's answer when it measures the source. After a refusal the job
    // is queued again with its range set, as a host that knows it does.
    HRESULT measured = S_OK;
    LONGLONG splittingMegabytes = 0;
    // The one error report, S_OK for none; a null message stands for
    // DirectShow's text of the HRESULT.
    HRESULT reported = S_OK;
    const char* message = nullptr;
    // 0: the batch goes on to the next job; else the result it ends with.
    LONG stopResult = 0;
    FileLeft left = FileLeft::Gone;
    // For a file that is left: at most this long and this large (0: unchecked).
    double maxSeconds = 0;
    long long maxBytes = 0;
};

void PrintTo(const FaultCase& test, std::ostream* out)
{
    *out << test.name;
}

std::string CopyOfFixture(const fs::path& folder)
{
    const fs::path copy = folder / "source.avi";
    fs::copy_file(writertest::AviFixture(), copy);
    return copy.string();
}

// The fixture with its second half cut off.
std::string CutInTheMiddle(const std::string& fixture, const fs::path& copy)
{
    fs::copy_file(fixture, copy);
    fs::resize_file(copy, fs::file_size(fixture) / 2);
    return copy.string();
}

std::string Mp4Fixture()
{
    return writertest::Fixture("fault-source.mp4", "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i "
                                                   "sine=frequency=440:sample_rate=44100 -ac 2 -t 2 -c:v mpeg4 -c:a aac");
}

std::string Garbage(const fs::path& folder)
{
    const fs::path path = folder / "garbage.avi";
    std::ofstream out(path, std::ios::binary);
    unsigned value = 12345;
    for (int i = 0; i < 65536; ++i) {
        value = value * 1103515245u + 12345u;
        out.put(static_cast<char>(value >> 24));
    }
    return path.string();
}

const FaultCase FAULTS[] = {
    {.name = "SourceGoneBeforeStart",
     .container = CONTAINERFORMAT_AVI,
     .source = CopyOfFixture,
     .place = Place::SourceRemovedBeforeStart,
     .reported = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
    // A file that cannot be written fails when the writer completes it,
    // which ends the batch with that failure.
    {.name = "ReadOnlyFolderAvi",
     .container = CONTAINERFORMAT_AVI,
     .source = [](const fs::path&) { return writertest::AviFixture(); },
     .place = Place::ReadOnlyFolder,
     .stopResult = E_ACCESSDENIED},
    {.name = "ReadOnlyFolderMp4",
     .container = CONTAINERFORMAT_MP4,
     .source = [](const fs::path&) { return writertest::AviFixture(); },
     .place = Place::ReadOnlyFolder,
     .stopResult = E_ACCESSDENIED},
    {.name = "FullDiskAvi",
     .container = CONTAINERFORMAT_AVI,
     .source = [](const fs::path&) { return writertest::AviFixture(); },
     .place = Place::SmallDisk,
     .stopResult = kDiskFull},
    {.name = "FullDiskMp4",
     .container = CONTAINERFORMAT_MP4,
     .source = [](const fs::path&) { return writertest::AviFixture(); },
     .place = Place::SmallDisk,
     .stopResult = kDiskFull},
    // At the size limit the file is completed early: a shorter sound file.
    {.name = "SizeLimitAvi",
     .container = CONTAINERFORMAT_AVI,
     .source = [](const fs::path&) { return writertest::LongAviFixture(); },
     .splittingMegabytes = 1,
     .left = FileLeft::Sound,
     .maxSeconds = 19,
     .maxBytes = kOneMegabyteLimit},
    {.name = "SizeLimitMp4",
     .container = CONTAINERFORMAT_MP4,
     .source = [](const fs::path&) { return writertest::LongAviFixture(); },
     .splittingMegabytes = 1,
     .left = FileLeft::Sound,
     .maxSeconds = 19,
     .maxBytes = kOneMegabyteLimit},
    // The splitter reads up to the cut: the readable half is converted.
    {.name = "TruncatedAvi",
     .container = CONTAINERFORMAT_AVI,
     .source = [](const fs::path& folder) { return CutInTheMiddle(writertest::AviFixture(), folder / "cut.avi"); },
     .left = FileLeft::Sound,
     .maxSeconds = 1.5},
    // Cut in the middle, an MP4 file loses its index at the end.
    {.name = "TruncatedMp4",
     .container = CONTAINERFORMAT_AVI,
     .source = [](const fs::path& folder) { return CutInTheMiddle(Mp4Fixture(), folder / "cut.mp4"); },
     .measured = VFW_E_INVALID_FILE_FORMAT,
     .reported = VFW_E_CANNOT_LOAD_SOURCE_FILTER},
    {.name = "GarbageSource",
     .container = CONTAINERFORMAT_AVI,
     .source = Garbage,
     .measured = VFW_E_INVALID_FILE_FORMAT,
     .reported = VFW_E_CANNOT_LOAD_SOURCE_FILTER},
};

class BatchFaultTest : public testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override
    {
        writertest::RegisterSettingsClasses();
        ASSERT_TRUE(runner.Ready());
        ASSERT_FALSE(writertest::AviFixture().empty());
        folder = writertest::OutputPath(std::string("fault-") + GetParam().name);
        fs::remove_all(folder);
        ASSERT_TRUE(fs::create_directory(folder));
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(folder / "locked", fs::perms::owner_all, ignored);
    }

    // Queues the job, measured by AddJob or, after its refusal, with its range set.
    void QueueFaultJob(const std::string& source, const std::string& destination)
    {
        const FaultCase& test = GetParam();
        auto settings = ContainerSettings(test.container);
        settings->llSplittingSize.value = test.splittingMegabytes;
        auto job = MakeConversionJob(JobSource{source}, destination, *settings);
        ASSERT_EQ(test.measured, runner.Engine().AddJob(job.get()));
        if (SUCCEEDED(test.measured))
            return;
        JobSource ranged{source};
        ranged.rtStart = 0;
        ranged.rtStop = kTwoSeconds;
        job = MakeConversionJob(ranged, destination, *settings);
        ASSERT_EQ(S_OK, runner.Engine().AddJob(job.get()));
    }

    BatchRunner runner;
    fs::path folder;
};

TEST_P(BatchFaultTest, ReportsTheFaultAndLeavesNoHalfFile)
{
    const FaultCase& test = GetParam();
    const std::string extension = test.container == CONTAINERFORMAT_MP4 ? ".mp4" : ".avi";
    fs::path target = folder;
    std::optional<SmallDisk> disk;
    if (test.place == Place::ReadOnlyFolder) {
        target = folder / "locked";
        fs::create_directory(target);
        chmod(target.c_str(), 0555);
    } else if (test.place == Place::SmallDisk) {
        target = folder / "disk";
        disk.emplace(target);
        if (!disk->Mounted()) {
            GTEST_SKIP() << "no tmpfs can be mounted here";
        }
    }
    const std::string source = test.source(folder);
    ASSERT_FALSE(source.empty());
    const std::string destination = (target / ("out" + extension)).string();
    const std::string next = (folder / "next.avi").string();
    ASSERT_NO_FATAL_FAILURE(QueueFaultJob(source, destination));
    auto nextSettings = ContainerSettings(CONTAINERFORMAT_AVI);
    auto nextJob = MakeConversionJob(JobSource{writertest::AviFixture()}, next, *nextSettings);
    ASSERT_EQ(S_OK, runner.Engine().AddJob(nextJob.get()));
    if (test.place == Place::SourceRemovedBeforeStart) {
        ASSERT_TRUE(fs::remove(source));
    }

    {
        const TestSupport::WithoutAccessOverride plainUser;
        if (test.place == Place::ReadOnlyFolder && !plainUser.Dropped()) {
            GTEST_SKIP() << "the folder mode binds no one here: CAP_DAC_OVERRIDE could not be dropped";
        }
        ASSERT_TRUE(runner.Run(kBatchSeconds));
    }

    EXPECT_EQ(test.stopResult, runner.stopResult) << runner.kinds;
    EXPECT_EQ(CRavloBatchEncoder::kStateStopped, runner.Engine().GetState());
    EXPECT_EQ(0, runner.Engine().GetJobCount());
    if (test.reported == S_OK) {
        EXPECT_EQ(0u, runner.errors.size()) << runner.kinds;
    } else {
        ASSERT_EQ(1u, runner.errors.size()) << runner.kinds;
        const BEErrorInfo& error = runner.errors[0];
        EXPECT_EQ(test.reported, error.hr) << ErrorText(error.hr);
        EXPECT_EQ(ErrorText(test.reported), error.szErrorText);
        EXPECT_EQ(test.message ? test.message : ErrorText(test.reported), error.szMessage);
        EXPECT_EQ(destination, error.szDestFileName);
    }

    const faulttest::LeftFile left = WhatIsLeft(destination);
    EXPECT_EQ(test.left, left.state);
    if (test.maxSeconds > 0) {
        EXPECT_LT(left.seconds, test.maxSeconds);
    }
    if (test.maxBytes > 0) {
        EXPECT_LE(left.bytes, test.maxBytes);
    }
    // The batch either went on to the next job or ended before it.
    const faulttest::LeftFile after = WhatIsLeft(next);
    if (test.stopResult == 0) {
        EXPECT_EQ(FileLeft::Sound, after.state);
        EXPECT_NEAR(2.0, after.seconds, 0.1);
    } else {
        EXPECT_EQ(FileLeft::Gone, after.state);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, BatchFaultTest, testing::ValuesIn(FAULTS),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// The check above holds only if it tells a cut file from a completed one.
TEST(LeftFileTest, ACutFileIsNeverTakenForACompletedOne)
{
    const fs::path folder = writertest::OutputPath("left-file");
    fs::remove_all(folder);
    ASSERT_TRUE(fs::create_directory(folder));
    EXPECT_EQ(FileLeft::Sound, WhatIsLeft(writertest::AviFixture()).state);
    EXPECT_EQ(FileLeft::Sound, WhatIsLeft(Mp4Fixture()).state);
    EXPECT_EQ(FileLeft::Broken, WhatIsLeft(CutInTheMiddle(writertest::AviFixture(), folder / "cut.avi")).state);
    EXPECT_EQ(FileLeft::Unreadable, WhatIsLeft(CutInTheMiddle(Mp4Fixture(), folder / "cut.mp4")).state);
    EXPECT_EQ(FileLeft::Unreadable, WhatIsLeft(Garbage(folder)).state);
    EXPECT_EQ(FileLeft::Gone, WhatIsLeft((folder / "none.avi").string()).state);
}

} // namespace
