// Output faults through the writer modules: a disk that fills at the header,
// in the body or at the last byte, paths that cannot take a file, paths that
// are not this writer's to remove, and a source that gives nothing. Each
// must end with its own HRESULT in the graph's error event and in the
// completion call, and leave either nothing or what was there before, never
// a broken file.

#include "WriterFixtures.h"
#include "WriterGraph.h"

#include "Media/Filters/MuxInterfaces.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/ErrorText.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"
#include "tests/Support/AccessOverride.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace WriterTest;

namespace {

const HRESULT FILE_TOO_LARGE = HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
const HRESULT DISK_FULL = HRESULT_FROM_WIN32(ERROR_DISK_FULL);

// Writes past bytes fail with EFBIG, as on a disk that is full there, for
// as long as the object lives (the file is completed when the writer leaves
// its graph, so that must happen inside).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        applied_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    bool Applied() const { return applied_; }

private:
    rlimit saved_ = {};
    void (*previous_)(int) = SIG_DFL;
    bool applied_ = false;
};

struct RunOutcome {
    // The first EC_ERRORABORT's HRESULT, S_OK without one.
    HRESULT error = S_OK;
    bool completed = false;
    // What FinishFile answered, for the writers that offer it.
    HRESULT finished = S_OK;
    // What removing the writer from its graph answered.
    HRESULT removed = S_OK;
};

// Runs the graph until it completes, then completes the file the two ways a
// caller can: FinishFile where the writer has it, and leaving the graph.
RunOutcome RunAndComplete(WriterGraph& graph)
{
    RunOutcome outcome;
    if (FAILED(graph.Control()->Run()))
        return outcome;
    LONG code = 0;
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
    while (!outcome.completed && graph.Events()->GetEvent(&code, &param1, &param2, 20000) == S_OK) {
        if (code == EC_ERRORABORT && SUCCEEDED(outcome.error))
            outcome.error = static_cast<HRESULT>(param1);
        outcome.completed = code == EC_COMPLETE;
    }
    graph.Control()->Stop();
    if (ComPtr<IWriterSizeLimit> finish = graph.Query<IWriterSizeLimit>(IID_IWriterSizeLimit))
        outcome.finished = finish->FinishFile();
    outcome.removed = graph.RemoveWriter();
    return outcome;
}

std::string ErrorText(HRESULT hr)
{
    char text[160] = {};
    AMGetErrorTextA(hr, text, sizeof text);
    return text;
}

struct WriterCase {
    const char* name;
    CLSID writer;
    Fixture fixture;
    std::function<HRESULT(WriterGraph&)> configure;
    const char* extension;
    bool video;
    int audioInput;
};

template <class T, class F>
std::function<HRESULT(WriterGraph&)> Configure(REFIID iid, F call)
{
    return [iid, call](WriterGraph& graph) {
        ComPtr<T> settings = graph.Query<T>(iid);
        return settings ? call(settings.Get()) : E_NOINTERFACE;
    };
}

const WriterCase WRITERS[] = {
    {"Avi", CLSID_VxAviWriterMS, Fixture::WriterAviMpeg4Mp3,
     Configure<IWriterFileMode>(IID_IWriterFileMode, [](IWriterFileMode* m) { return m->SetFileMode(WRITER_MODE_AVI); }),
     "avi", true, 1},
    {"Asf", CLSID_VxAviWriterMS, Fixture::WriterAsfWmv2Wma2,
     Configure<IWriterFileMode>(IID_IWriterFileMode, [](IWriterFileMode* m) { return m->SetFileMode(WRITER_MODE_ASF); }),
     "asf", true, 1},
    {"Mp4", CLSID_VxMp4Writer, Fixture::WriterMp4H264Aac,
     Configure<IMp4WriterSettings>(IID_IMp4WriterSettings,
                                   [](IMp4WriterSettings* m) { return m->SetFileType(MP4_FILE_TYPE_MP4); }),
     "mp4", true, 1},
    {"Flv", CLSID_VxFlvMuxer, Fixture::WriterFlvFlv1Mp3, [](WriterGraph&) { return S_OK; }, "flv", true, 1},
    {"Mpeg", CLSID_VxMpegMuxer, Fixture::WriterMpegMpeg2Mp2,
     Configure<IMpegMuxerSettings>(IID_IMpegMuxerSettings,
                                   [](IMpegMuxerSettings* m) { return m->SetMultiplexType(MPEG_MUX_MPEG2); }),
     "mpg", true, 1},
    {"AudioMp3", CLSID_VxAudioWriter, Fixture::WriterMp3,
     Configure<IAudioWriterOutputType>(IID_IAudioWriterOutputType,
                                       [](IAudioWriterOutputType* m) { return m->SetOutputType(AUDIO_WRITER_OUTPUT_MPEG); }),
     "mp3", false, 0},
};

void PrintTo(const WriterCase& test, std::ostream* out)
{
    *out << test.name;
}

// A writer graph for the case, named and connected, not yet run.
void Assemble(const WriterCase& test, const std::string& output, WriterGraph& graph)
{
    ASSERT_FALSE(FixturePath(test.fixture).empty());
    ASSERT_EQ(S_OK, graph.Create(test.writer));
    ASSERT_EQ(S_OK, test.configure(graph));
    ASSERT_EQ(S_OK, graph.AddSource(FixturePath(test.fixture)));
    if (test.video) {
        ASSERT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Video, 0));
    }
    ASSERT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Audio, test.audioInput));
    ASSERT_EQ(S_OK, graph.SetFileName(output));
}

// Where the disk fills: before the header is out, halfway, at the last byte.
enum class FullAt { Header, Body, LastByte };

const char* FullAtName(FullAt where)
{
    switch (where) {
    case FullAt::Header:
        return "Header";
    case FullAt::Body:
        return "Body";
    case FullAt::LastByte:
        return "LastByte";
    }
    return "";
}

class DiskFullTest : public testing::TestWithParam<std::tuple<WriterCase, FullAt>> {};

TEST_P(DiskFullTest, FailsWithFileTooLargeAndLeavesNoFile)
{
    const WriterCase& test = std::get<0>(GetParam());
    const FullAt where = std::get<1>(GetParam());
    const std::string prefix = std::string("full-") + test.name + "-" + FullAtName(where);

    // The same conversion without a limit is a sound file, and gives its size.
    const std::string whole = OutputPath(prefix + "-whole." + test.extension);
    {
        WriterGraph graph;
        Assemble(test, whole, graph);
        const RunOutcome outcome = RunAndComplete(graph);
        ASSERT_TRUE(outcome.completed);
        ASSERT_EQ(S_OK, outcome.error);
        ASSERT_EQ(S_OK, outcome.removed);
    }
    ASSERT_TRUE(ProbeFile(whole).ok);
    const long long size = FileSize(whole);
    ASSERT_GT(size, 0);

    const rlim_t limit = where == FullAt::Header ? 0 : where == FullAt::Body ? size / 2 : size - 1;
    const std::string output = OutputPath(prefix + "." + test.extension);
    WriterGraph graph;
    Assemble(test, output, graph);
    RunOutcome outcome;
    {
        const FileSizeLimit full(limit);
        ASSERT_TRUE(full.Applied());
        outcome = RunAndComplete(graph);
    }
    EXPECT_TRUE(outcome.completed);
    // Header and body fail while the graph runs; the last byte may go with the trailer.
    if (where != FullAt::LastByte || FAILED(outcome.error)) {
        EXPECT_EQ(FILE_TOO_LARGE, outcome.error);
    }
    if (test.writer == CLSID_VxAviWriterMS) {
        EXPECT_EQ(FILE_TOO_LARGE, outcome.finished);
    }
    EXPECT_EQ(FILE_TOO_LARGE, outcome.removed);
    EXPECT_FALSE(FileExists(output));
}

INSTANTIATE_TEST_SUITE_P(Writers, DiskFullTest,
                         testing::Combine(testing::ValuesIn(WRITERS),
                                          testing::Values(FullAt::Header, FullAt::Body, FullAt::LastByte)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + FullAtName(std::get<1>(info.param));
                         });

TEST(DiskFullTrailerTest, FinishingWhileTheGraphRunsPostsTheErrorEvent)
{
    const WriterCase& avi = WRITERS[0];
    const std::string whole = OutputPath("trailer-whole.avi");
    {
        WriterGraph graph;
        Assemble(avi, whole, graph);
        ASSERT_EQ(S_OK, RunAndComplete(graph).removed);
    }
    const long long size = FileSize(whole);
    ASSERT_GT(size, 0);

    // The index goes last: one byte short, only the trailer can fail.
    const std::string output = OutputPath("trailer.avi");
    WriterGraph graph;
    Assemble(avi, output, graph);
    const FileSizeLimit full(static_cast<rlim_t>(size - 1));
    ASSERT_TRUE(full.Applied());
    ASSERT_EQ(S_OK, graph.Control()->Run());
    LONG code = 0;
    ASSERT_EQ(S_OK, graph.Events()->WaitForCompletion(20000, &code));
    ASSERT_EQ(EC_COMPLETE, code);
    EXPECT_EQ(FILE_TOO_LARGE, graph.Query<IWriterSizeLimit>(IID_IWriterSizeLimit)->FinishFile());
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
    ASSERT_EQ(S_OK, graph.Events()->GetEvent(&code, &param1, &param2, 0));
    EXPECT_EQ(EC_ERRORABORT, code);
    EXPECT_EQ(FILE_TOO_LARGE, static_cast<HRESULT>(param1));
    graph.Control()->Stop();
    EXPECT_EQ(FILE_TOO_LARGE, graph.RemoveWriter());
    EXPECT_FALSE(FileExists(output));
}

// The writer's file system sees what was at the path before and after.
struct PathFaultCase {
    const char* name;
    // Makes what the output path names, in the folder; returns the path.
    std::function<std::string(const std::filesystem::path& folder)> prepare;
    HRESULT expected;
    // Checks what is left at the path.
    std::function<void(const std::string& path)> check;
    // The file system takes no byte at all (a file-size limit of 0).
    bool fullAtOnce = false;
    bool readOnlyFolder = false;
};

// A private copy of /dev/full: writing to it fails with ENOSPC.
std::string MakeFullDevice(const std::filesystem::path& folder)
{
    const std::string path = (folder / "full-device").string();
    return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0 ? path : std::string();
}

bool IsCharacterDevice(const std::string& path)
{
    struct stat status = {};
    return lstat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

std::string LinkTarget(const std::string& path)
{
    std::error_code error;
    return std::filesystem::read_symlink(path, error).string();
}

const PathFaultCase PATH_FAULTS[] = {
    {"MissingFolder", [](const std::filesystem::path& folder) { return (folder / "absent" / "out.avi").string(); },
     HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND),
     [](const std::string& path) { EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path).parent_path())); }},
    {"FolderAsOutput",
     [](const std::filesystem::path& folder) {
         std::filesystem::create_directory(folder / "taken.avi");
         return (folder / "taken.avi").string();
     },
     HRESULT_FROM_WIN32(ERROR_DIRECTORY_NOT_SUPPORTED),
     [](const std::string& path) {
         EXPECT_TRUE(std::filesystem::is_directory(path));
         EXPECT_TRUE(std::filesystem::is_empty(path));
     }},
    {"ReadOnlyFolder",
     [](const std::filesystem::path& folder) {
         std::filesystem::create_directory(folder / "locked");
         chmod((folder / "locked").c_str(), 0555);
         return (folder / "locked" / "out.avi").string();
     },
     E_ACCESSDENIED,
     [](const std::string& path) { EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(path).parent_path())); },
     false, true},
    {"DeviceNode", [](const std::filesystem::path& folder) { return MakeFullDevice(folder); }, DISK_FULL,
     [](const std::string& path) { EXPECT_TRUE(IsCharacterDevice(path)); }},
    {"LinkToDevice",
     [](const std::filesystem::path& folder) {
         const std::string device = MakeFullDevice(folder);
         if (device.empty())
             return device;
         std::filesystem::create_symlink(device, folder / "link.avi");
         return (folder / "link.avi").string();
     },
     DISK_FULL,
     [](const std::string& path) {
         EXPECT_TRUE(std::filesystem::is_symlink(path));
         EXPECT_TRUE(IsCharacterDevice(LinkTarget(path)));
     }},
    {"LinkToFile",
     [](const std::filesystem::path& folder) {
         std::ofstream(folder / "target.avi") << "kept";
         std::filesystem::create_symlink(folder / "target.avi", folder / "link.avi");
         return (folder / "link.avi").string();
     },
     FILE_TOO_LARGE,
     [](const std::string& path) {
         EXPECT_TRUE(std::filesystem::is_symlink(path));
         EXPECT_TRUE(std::filesystem::is_regular_file(LinkTarget(path)));
     },
     true},
    {"FileThatWasThere",
     [](const std::filesystem::path& folder) {
         std::ofstream(folder / "old.avi") << "kept";
         return (folder / "old.avi").string();
     },
     FILE_TOO_LARGE, [](const std::string& path) { EXPECT_TRUE(std::filesystem::is_regular_file(path)); }, true},
};

void PrintTo(const PathFaultCase& test, std::ostream* out)
{
    *out << test.name;
}

class OutputPathFaultTest : public testing::TestWithParam<PathFaultCase> {};

TEST_P(OutputPathFaultTest, FailsWithItsOwnResultAndTouchesNothingElse)
{
    const PathFaultCase& test = GetParam();
    const std::filesystem::path folder = OutputPath(std::string("path-") + test.name);
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string output = test.prepare(folder);
    if (output.empty())
        GTEST_SKIP() << "no device node can be made here (mknod refused)";

    WriterGraph graph;
    Assemble(WRITERS[0], output, graph);
    RunOutcome outcome;
    {
        std::optional<FileSizeLimit> full;
        if (test.fullAtOnce) {
            full.emplace(0);
            ASSERT_TRUE(full->Applied());
        }
        const TestSupport::WithoutAccessOverride plainUser;
        if (test.readOnlyFolder && !plainUser.Dropped())
            GTEST_SKIP() << "the folder mode binds no one here: CAP_DAC_OVERRIDE could not be dropped";
        outcome = RunAndComplete(graph);
    }
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(test.expected, outcome.error) << ErrorText(outcome.error);
    EXPECT_EQ(test.expected, outcome.finished);
    EXPECT_EQ(test.expected, outcome.removed);
    EXPECT_EQ(std::string::npos, ErrorText(test.expected).find("Unknown"));
    test.check(output);
    std::error_code ignored;
    std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all, ignored);
}

INSTANTIATE_TEST_SUITE_P(Paths, OutputPathFaultTest, testing::ValuesIn(PATH_FAULTS),
                         [](const testing::TestParamInfo<PathFaultCase>& info) { return info.param.name; });

class EmptySourceTest : public testing::TestWithParam<WriterCase> {};

TEST_P(EmptySourceTest, ANothingConversionFailsAndLeavesNoFile)
{
    const WriterCase& test = GetParam();
    const std::string output = OutputPath(std::string("empty-") + test.name + "." + test.extension);
    WriterGraph graph;
    Assemble(test, output, graph);
    // A segment after the end of the one-second fixture: every stream ends at once.
    ComPtr<IMediaSeeking> seeking;
    ASSERT_EQ(S_OK, graph.Graph()->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)));
    LONGLONG start = 50'000'000;
    LONGLONG stop = 60'000'000;
    ASSERT_EQ(S_OK,
              seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning));
    const RunOutcome outcome = RunAndComplete(graph);
    const HRESULT nothing = HRESULT_FROM_WIN32(ERROR_NO_DATA);
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(nothing, outcome.error);
    if (test.writer == CLSID_VxAviWriterMS) {
        EXPECT_EQ(nothing, outcome.finished);
    }
    EXPECT_EQ(nothing, outcome.removed);
    EXPECT_FALSE(FileExists(output));
}

INSTANTIATE_TEST_SUITE_P(Writers, EmptySourceTest, testing::ValuesIn(WRITERS),
                         [](const testing::TestParamInfo<WriterCase>& info) { return info.param.name; });

} // namespace
