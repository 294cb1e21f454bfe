// What the writer modules share beyond the file types: when files appear
// and are completed, the size limits and counters, the Windows Media mode
// that encodes, abort, chapters and tags, and refused settings.

#include "WriterFixtures.h"
#include "WriterGraph.h"

#include "Media/Filters/MuxInterfaces.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>

using namespace WriterTest;

namespace {

constexpr double FRAME = 1.0 / 25;

// Connects the AVI fixture to a writer that Create has already made: video to input 0, audio to
// input 1, and the file name last. The first failure skips the remaining steps and is returned.
HRESULT ConnectAviFixture(WriterGraph& graph, const std::string& output)
{
    HRESULT hr = graph.AddSource(FixturePath(Fixture::WriterAviMpeg4Mp3));
    if (SUCCEEDED(hr))
        hr = graph.ConnectStream(MEDIATYPE_Video, 0);
    if (SUCCEEDED(hr))
        hr = graph.ConnectStream(MEDIATYPE_Audio, 1);
    if (SUCCEEDED(hr))
        hr = graph.SetFileName(output);
    return hr;
}

// Runs the graph until every filter in it is running, then stops it: a
// writer that makes its file on a state change has made it by then.
void RunThenStop(WriterGraph& graph)
{
    // A failed assertion returns from this helper only; the calling test goes on.
    ASSERT_EQ(S_OK, graph.Control()->Run());
    OAFilterState state = State_Stopped;
    // Run may return before the filters have changed state, so GetState waits up to 10 s for them.
    // Without it, Stop could come before the writer had a chance to make a file, and the tests for
    // an absent file would prove nothing.
    EXPECT_EQ(S_OK, graph.Control()->GetState(10000, &state));
    EXPECT_EQ(State_Running, state);
    EXPECT_EQ(S_OK, graph.Control()->Stop());
}

TEST(WriterFileTest, FileAppearsOnlyWhenTheWriterRunsWithData)
{
    const std::string output = OutputPath("lazy.asf");
    WriterGraph graph;
    ASSERT_EQ(S_OK, graph.Create(CLSID_VxAviWriterMS));
    ASSERT_EQ(S_OK, graph.Query<IWriterFileMode>(IID_IWriterFileMode)->SetFileMode(WRITER_MODE_ASF));
    ASSERT_EQ(S_OK, ConnectAviFixture(graph, output));
    // Naming the file and connecting the inputs must not create it.
    EXPECT_FALSE(FileExists(output));

    // A first pass runs without the writer: its file must not appear.
    ASSERT_EQ(S_OK, graph.RemoveWriter());
    RunThenStop(graph);
    EXPECT_FALSE(FileExists(output));

    // Back in the graph it keeps its name and mode.
    ASSERT_EQ(S_OK, graph.AddWriter());
    // Taking the writer out of the graph broke its connections, so both streams are connected
    // again. The name and mode are deliberately not set again, and the checks below depend on
    // them.
    ASSERT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Video, 0));
    ASSERT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Audio, 1));
    LONG code = 0;
    ASSERT_EQ(S_OK, graph.RunToEnd(&code));
    ASSERT_EQ(S_OK, graph.RemoveWriter());
    const ProbedFile written = ProbeFile(output);
    ASSERT_TRUE(written.ok);
    EXPECT_EQ("asf", written.formatName);
}

TEST(WriterFileTest, AFileThatCannotBeMadeAbortsTheRun)
{
    // The folder does not exist, so the writer cannot create the file.
    const std::string output = OutputPath("missing-folder/unwritable.avi");
    WriterGraph graph;
    ASSERT_EQ(S_OK, graph.Create(CLSID_VxAviWriterMS));
    ASSERT_EQ(S_OK, ConnectAviFixture(graph, output));
    LONG code = 0;
    // RunToEnd itself succeeds here: the failure ends the run as an event, whose code is checked
    // next, and the Win32 error behind it comes out of RemoveWriter.
    ASSERT_EQ(S_OK, graph.RunToEnd(&code));
    EXPECT_EQ(EC_ERRORABORT, code);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), graph.RemoveWriter());
    EXPECT_FALSE(FileExists(output));
}

TEST(WriterFileTest, RunsOfOneFilterFollowEachOtherInOneFile)
{
    const std::string output = OutputPath("segments.avi");
    WriterGraph graph;
    ASSERT_EQ(S_OK, graph.Create(CLSID_VxAviWriterMS));
    ASSERT_EQ(S_OK, ConnectAviFixture(graph, output));
    LONG code = 0;
    ASSERT_EQ(S_OK, graph.RunToEnd(&code));
    // The second run starts with no FinishFile in between, so its packets go after those of the
    // first and the file lasts twice the fixture's length.
    ASSERT_EQ(S_OK, graph.RunToEnd(&code));
    EXPECT_EQ(EC_COMPLETE, code);
    // Completes the file while the writer stays in the graph; a probe before this would read an
    // unfinished AVI.
    ASSERT_EQ(S_OK, graph.Query<IWriterSizeLimit>(IID_IWriterSizeLimit)->FinishFile());
    const ProbedFile written = ProbeFile(output);
    ASSERT_TRUE(written.ok);
    EXPECT_NEAR(2 * FIXTURE_SECONDS, written.duration, 3 * FRAME);
}

TEST(WriterFileTest, AnInputWaitsForNoOther)
{
    const std::string output = OutputPath("late-audio.avi");
    WriterGraph graph;
    ASSERT_EQ(S_OK, graph.Create(CLSID_VxAviWriterMS));
    ASSERT_EQ(S_OK, ConnectAviFixture(graph, output));
    // Audio comes only once all video is in: a writer that held the video
    // thread until audio arrived would never finish.
    // (the source gives up waiting after 10 s, later than this test does).
    graph.Source()->StreamPin(MEDIATYPE_Audio)->StartAfter(graph.Source()->StreamPin(MEDIATYPE_Video));
    // The run is started by hand so that the wait below can be 5 s. It has to stay under the 10 s
    // for which the audio pin waits, or a writer that blocks its video thread would be rescued by
    // the source and pass.
    ASSERT_EQ(S_OK, graph.Control()->Run());
    LONG code = 0;
    EXPECT_EQ(S_OK, graph.Events()->WaitForCompletion(5000, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    graph.Control()->Stop();
    ASSERT_EQ(S_OK, graph.RemoveWriter());
    const ProbedFile written = ProbeFile(output);
    ASSERT_TRUE(written.ok);
    EXPECT_NE(nullptr, written.Stream("video"));
    EXPECT_NE(nullptr, written.Stream("audio"));
    EXPECT_NEAR(FIXTURE_SECONDS, written.duration, 2 * FRAME);
}

TEST(WriterFileTest, PrerollIsNotWritten)
{
    const std::string output = OutputPath("preroll.avi");
    WriterGraph graph;
    ASSERT_EQ(S_OK, graph.Create(CLSID_VxAviWriterMS));
    ASSERT_EQ(S_OK, ConnectAviFixture(graph, output));
    // 4'000'000 units of 100 ns are 0.4 s. At 25 pictures a second the pictures at 0 to 0.36 s are
    // marked, ten in all; the one at 0.4 s is not, as the comparison is strict.
    graph.Source()->StreamPin(MEDIATYPE_Video)->MarkPrerollBefore(4'000'000);
    LONG code = 0;
    ASSERT_EQ(S_OK, graph.RunToEnd(&code));
    ASSERT_EQ(S_OK, graph.RemoveWriter());
    // The pictures before 0.4 s are left out.
    using TestSupport::ProbePacketCount;
    using TestSupport::ProbePacketCountFrom;
    // The expected count comes from the fixture itself, counted from the same time. The mark was
    // set on the video pin alone, so the audio must arrive in full.
    EXPECT_EQ(ProbePacketCountFrom(FixturePath(Fixture::WriterAviMpeg4Mp3), "v", 0.4), ProbePacketCount(output, "v"));
    EXPECT_EQ(ProbePacketCount(FixturePath(Fixture::WriterAviMpeg4Mp3), "a"), ProbePacketCount(output, "a"));
}

TEST(WriterFileTest, FinishCompletesTheFileAndCountsItsBytes)
{
    const std::string output = OutputPath("finish.avi");
    WriterGraph graph;
    ASSERT_EQ(S_OK, graph.Create(CLSID_VxAviWriterMS));
    ASSERT_EQ(S_OK, ConnectAviFixture(graph, output));
    ComPtr<IWriterSizeLimit> finish = graph.Query<IWriterSizeLimit>(IID_IWriterSizeLimit);
    // With no file begun there is nothing to finish, which is S_FALSE and not an error.
    EXPECT_EQ(S_FALSE, finish->FinishFile());
    LONG code = 0;
    ASSERT_EQ(S_OK, graph.RunToEnd(&code));

    ComPtr<IMediaSeeking> seeking = graph.Query<IMediaSeeking>(IID_IMediaSeeking);
    LONGLONG position = 0;
    // The position is read after the run but before FinishFile, so it shows how far the writer got
    // and not what closing the file adds.
    ASSERT_EQ(S_OK, seeking->GetCurrentPosition(&position));
    EXPECT_NEAR(FIXTURE_SECONDS, position / 1e7, 2 * FRAME);

    ASSERT_EQ(S_OK, finish->FinishFile());
    // The first call closed the file, so a second finds none open.
    EXPECT_EQ(S_FALSE, finish->FinishFile());
    LONGLONG bytes = 0;
    ASSERT_EQ(S_OK, graph.Query<IWriterStatistics>(IID_IWriterStatistics)->GetBytesWritten(&bytes));
    // The count is compared only after FinishFile, because completing an AVI still writes to it,
    // for example its index.
    EXPECT_EQ(FileSize(output), bytes);
    EXPECT_TRUE(ProbeFile(output).ok);
}

TEST(WriterFileTest, KilobyteCounterMatchesTheFile)
{
    const std::string output = OutputPath("counter.mpg");
    WriterGraph graph;
    ASSERT_EQ(S_OK, graph.Create(CLSID_VxMpegMuxer));
    ASSERT_EQ(S_OK, graph.AddSource(FixturePath(Fixture::WriterMpegMpeg2Mp2)));
    ASSERT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Video, 0));
    ASSERT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Audio, 1));
    ASSERT_EQ(S_OK, graph.SetFileName(output));
    LONG code = 0;
    ASSERT_EQ(S_OK, graph.RunToEnd(&code));
    // Removing the writer completes the file, so the counter has its final value. WriterGraph
    // still answers queries for the writer after that.
    ASSERT_EQ(S_OK, graph.RemoveWriter());
    UINT kilobytes = 0;
    ASSERT_EQ(S_OK, graph.Query<IMpegMuxerSettings>(IID_IMpegMuxerSettings)->GetKilobytesWritten(&kilobytes));
    // Both sides are whole kilobytes rounded down: a file of 5000 bytes counts as 4.
    EXPECT_EQ(FileSize(output) / 1024, kilobytes);
    // Keeps the comparison above from passing with zero on both sides.
    EXPECT_GT(kilobytes, 0u);
}

// One writer with its own way of setting a size limit. The limit function always takes bytes and
// converts them where the interface counts in another unit.
struct LimitCase {
    const char* name;
    CLSID writer;
    Fixture fixture;
    const char* extension;
    std::function<HRESULT(WriterGraph&, LONGLONG)> limit;
};

const LimitCase LIMIT_CASES[] = {
    {"Avi", CLSID_VxAviWriterMS, Fixture::WriterAviMpeg4Mp3, "avi",
     [](WriterGraph& graph, LONGLONG bytes) {
         return graph.Query<IWriterSizeLimit>(IID_IWriterSizeLimit)->SetSizeLimit(bytes);
     }},
    {"Mp4", CLSID_VxMp4Writer, Fixture::WriterMp4H264Aac, "mp4",
     [](WriterGraph& graph, LONGLONG bytes) {
         return graph.Query<IMp4WriterSettings>(IID_IMp4WriterSettings)->SetSizeLimit(bytes);
     }},
    {"Mpeg", CLSID_VxMpegMuxer, Fixture::WriterMpegMpeg2Mp2, "mpg",
     [](WriterGraph& graph, LONGLONG bytes) {
         // The division rounds down, so the limit set is never above the one asked for: 100'000
         // bytes become 97 KB, which is 99'328 bytes.
         return graph.Query<IMpegMuxerSettings>(IID_IMpegMuxerSettings)
             ->SetSizeLimitKilobytes(static_cast<int>(bytes / 1024));
     }},
};

void PrintTo(const LimitCase& test, std::ostream* out)
{
    *out << test.name;
}

// Write runs the same graph with and without a limit, so the two files differ only because of the
// limit.
class SizeLimitTest : public testing::TestWithParam<LimitCase> {
protected:
    // The whole fixture written without a limit, then limit bytes of it.
    std::string Write(const std::string& name, LONGLONG limit)
    {
        const LimitCase& test = GetParam();
        // The case and the pass are both in the name, so the limited file does not replace the
        // full one, which is probed again at the end.
        const std::string output = OutputPath(std::string("limit-") + test.name + "-" + name + "." + test.extension);
        WriterGraph graph;
        // These checks are EXPECT and not ASSERT because the function returns a string, and ASSERT
        // works only in functions that return void.
        EXPECT_EQ(S_OK, graph.Create(test.writer));
        // Zero leaves the writer's limit untouched; no setter is called.
        if (limit > 0) {
            EXPECT_EQ(S_OK, test.limit(graph, limit));
        }
        EXPECT_EQ(S_OK, graph.AddSource(FixturePath(test.fixture)));
        EXPECT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Video, 0));
        EXPECT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Audio, 1));
        EXPECT_EQ(S_OK, graph.SetFileName(output));
        LONG code = 0;
        EXPECT_EQ(S_OK, graph.RunToEnd(&code));
        // Reaching the limit counts as a normal end of the run, not as an error.
        EXPECT_EQ(EC_COMPLETE, code);
        EXPECT_EQ(S_OK, graph.RemoveWriter());
        return output;
    }
};

TEST_P(SizeLimitTest, StopsBeforeTheLimitWithAValidFile)
{
    const std::string full = Write("full", 0);
    const long long fullSize = FileSize(full);
    ASSERT_GT(fullSize, 0);
    // Measured from the full file, so the limit is sure to be reached whatever the fixture's size:
    // 900'000 bytes give 600'000. Multiplying first keeps the division from losing more than a
    // fraction of a byte.
    const LONGLONG limit = fullSize * 2 / 3;
    const std::string limited = Write("limited", limit);
    EXPECT_LE(FileSize(limited), limit);
    const ProbedFile written = ProbeFile(limited);
    ASSERT_TRUE(written.ok);
    // A shorter duration shows that the limit cut the stream, and the valid probe that the file
    // was still completed after the cut.
    EXPECT_LT(written.duration, ProbeFile(full).duration);
    EXPECT_NE(nullptr, written.Stream("video"));
}

INSTANTIATE_TEST_SUITE_P(Writers, SizeLimitTest, testing::ValuesIn(LIMIT_CASES),
                         [](const testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

// Builds a record the writer accepts for a subtype it can encode and an even picture size. The
// refusal cases start from it and spoil one thing each, so their results point to that one thing.
// Fields not set here are zero.
WriterVideoStreamRecord VideoRecord(const GUID& subtype, int width, int height)
{
    WriterVideoStreamRecord record{};
    // The writer checks this size: the ShortVideoRecord case lowers it and is refused.
    record.cbSize = sizeof(record);
    record.bEncode = 1;
    record.subtype = subtype;
    record.dwBitrate = 300'000;
    record.dwBufferWindow = 3000;
    record.dwQuality = 100;
    record.dFrameRate = 25;
    record.lWidth = width;
    record.lHeight = height;
    record.lKeyFrameInterval = 10;
    return record;
}

// The braces zero the structure first, so cbSize is 0 and no extra format bytes are announced
// behind it.
WAVEFORMATEX WmaFormat(WORD channels, DWORD rate)
{
    WAVEFORMATEX format{};
    format.wFormatTag = 0x162;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.nAvgBytesPerSec = 4000;
    format.nBlockAlign = 5945;
    format.wBitsPerSample = 16;
    return format;
}

// The record only borrows format, which has to live at least as long as the record is in use.
WriterAudioStreamRecord AudioRecord(const GUID& subtype, const WAVEFORMATEX* format)
{
    WriterAudioStreamRecord record{};
    record.cbSize = sizeof(record);
    record.bEncode = 1;
    record.subtype = subtype;
    record.dwBufferWindow = 3000;
    // Set even for a null format, so the AudioRecordWithoutFormat case fails on the missing
    // pointer and not on a size of zero.
    record.cbFormat = sizeof(WAVEFORMATEX);
    record.pFormat = format;
    return record;
}

// Audio subtypes are built like FourCC ones, with the wave format tag in place of the four
// characters.
const GUID WMA2 = MediaSubtypeFromFourCC(0x161);

// Puts the writer into its encoding mode and describes one video and one audio stream: 160 by 120
// pictures and mono sound at 22'050 Hz. It is called before the streams are connected, and the
// tests read the same numbers back from the file.
HRESULT DescribeWmv(WriterGraph& graph, double frameRate = 25)
{
    ComPtr<IWriterStreamDescription> description =
        graph.Query<IWriterStreamDescription>(IID_IWriterStreamDescription);
    WriterVideoStreamRecord video = VideoRecord(MEDIASUBTYPE_WMV3, 160, 120);
    video.dFrameRate = frameRate;
    // A local that the audio record points to, so that record must not leave this function.
    const WAVEFORMATEX format = WmaFormat(1, 22050);
    const WriterAudioStreamRecord audio = AudioRecord(WMA2, &format);
    // The mode is set first, then the description is begun, and the records follow; a failure at
    // any step skips the rest.
    HRESULT hr = graph.Query<IWriterFileMode>(IID_IWriterFileMode)->SetFileMode(WRITER_MODE_WMV);
    if (SUCCEEDED(hr))
        hr = description->BeginDescription();
    if (SUCCEEDED(hr))
        hr = description->DescribeVideoStream(&video);
    if (SUCCEEDED(hr))
        hr = description->DescribeAudioStream(&audio);
    return hr;
}

// At the fixture's own rate and below it: a lower rate leaves pictures out
// and keeps the times of the others.
class WmvModeRateTest : public testing::TestWithParam<double> {};

TEST_P(WmvModeRateTest, EncodesUncompressedInputAsTheRecordsDescribe)
{
    const double rate = GetParam();
    // The rate is part of the name, so the runs at 25 and 15 write encoded-25.wmv and
    // encoded-15.wmv and do not overwrite each other.
    const std::string output = OutputPath("encoded-" + std::to_string(static_cast<int>(rate)) + ".wmv");
    WriterGraph graph;
    ASSERT_EQ(S_OK, graph.Create(CLSID_VxAviWriterMS));
    ASSERT_EQ(S_OK, DescribeWmv(graph, rate));
    // The fixture is uncompressed, so both streams in the result must come from the writer's own
    // encoders.
    ASSERT_EQ(S_OK, graph.AddSource(FixturePath(Fixture::WriterAviRawPcm)));
    ASSERT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Video, 0));
    ASSERT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Audio, 1));
    ASSERT_EQ(S_OK, graph.SetFileName(output));
    LONG code = 0;
    ASSERT_EQ(S_OK, graph.RunToEnd(&code));
    EXPECT_EQ(EC_COMPLETE, code);
    ASSERT_EQ(S_OK, graph.RemoveWriter());

    const ProbedFile written = ProbeFile(output);
    ASSERT_TRUE(written.ok);
    EXPECT_EQ("asf", written.formatName);
    EXPECT_NEAR(FIXTURE_SECONDS, written.duration, 3 * FRAME);
    const ProbedStream* video = written.Stream("video");
    ASSERT_NE(nullptr, video);
    // The description asks for the WMV3 subtype, while the stream in the file is expected to read
    // back as wmv2.
    EXPECT_EQ("wmv2", video->Field("codec_name"));
    EXPECT_EQ(160, video->IntField("width"));
    EXPECT_EQ(120, video->IntField("height"));
    // At 15 pictures a second only 15 of each 25 input pictures may be left. One picture more or
    // less is allowed for rounding at the ends.
    EXPECT_NEAR(FIXTURE_SECONDS * rate, static_cast<double>(TestSupport::ProbePacketCount(output, "v")), 1.0);
    const std::vector<double> times = TestSupport::ProbeFrameTimes(output, "v:0");
    ASSERT_FALSE(times.empty());
    // The last picture starts one period before the end: 0.04 s at rate 25, about 0.067 s at rate
    // 15. If dropping pictures had moved the others together, the last time would fall well short
    // of this.
    EXPECT_NEAR(FIXTURE_SECONDS - 1 / rate, times.back(), 3 * FRAME);
    const ProbedStream* audio = written.Stream("audio");
    ASSERT_NE(nullptr, audio);
    EXPECT_EQ("wmav2", audio->Field("codec_name"));
    EXPECT_EQ(22050, audio->IntField("sample_rate"));
    EXPECT_EQ(1, audio->IntField("channels"));
}

INSTANTIATE_TEST_SUITE_P(Rates, WmvModeRateTest, testing::Values(25.0, 15.0));

TEST(WmvModeTest, AbortEndsTheRunAndLeavesAClosedFile)
{
    const std::string output = OutputPath("aborted.wmv");
    WriterGraph graph;
    ASSERT_EQ(S_OK, graph.Create(CLSID_VxAviWriterMS));
    ASSERT_EQ(S_OK, DescribeWmv(graph));
    ASSERT_EQ(S_OK, graph.AddSource(FixturePath(Fixture::WriterAviRawPcm)));
    ASSERT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Video, 0));
    ASSERT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Audio, 1));
    ASSERT_EQ(S_OK, graph.SetFileName(output));
    // Both streams stop after three samples, so that the abort meets a writer
    // in the middle of its file; the rest follows the abort.
    PacketPin* video = graph.Source()->StreamPin(MEDIATYPE_Video);
    PacketPin* audio = graph.Source()->StreamPin(MEDIATYPE_Audio);
    // The holds are set before Run, as the pins could otherwise push more than three samples
    // before the test gets to them.
    video->HoldAfter(3);
    audio->HoldAfter(3);
    ASSERT_EQ(S_OK, graph.Control()->Run());
    // Waiting on both pins makes sure that three samples of each stream have gone downstream, and
    // that neither stream has been let past them when Abort is called.
    ASSERT_TRUE(video->WaitUntilDelivered(3, std::chrono::seconds(10)));
    ASSERT_TRUE(audio->WaitUntilDelivered(3, std::chrono::seconds(10)));
    ASSERT_EQ(S_OK, graph.Query<IWriterAbort>(IID_IWriterAbort)->Abort());
    // The held threads must be let go, or the streams would never reach their end and the wait
    // below would run out.
    video->EndHold();
    audio->EndHold();
    LONG code = 0;
    EXPECT_EQ(S_OK, graph.Events()->WaitForCompletion(10000, &code));
    // An aborted run still ends as complete; the abort shows only in the shorter file.
    EXPECT_EQ(EC_COMPLETE, code);
    // The writer is not removed in this test, so the file has to be readable after the stop alone.
    graph.Control()->Stop();

    const ProbedFile written = ProbeFile(output);
    ASSERT_TRUE(written.ok);
    // Only three samples of each stream came before the abort, so a file near full length would
    // mean that the later ones were written too.
    EXPECT_LT(written.duration, 0.8 * FIXTURE_SECONDS);
    // Later runs add nothing to an aborted file.
    const long long size = FileSize(output);
    // The holds are off by now, so this run offers the writer the whole fixture; the unchanged
    // size shows that none of it was taken.
    ASSERT_EQ(S_OK, graph.RunToEnd(&code));
    EXPECT_EQ(size, FileSize(output));
}

TEST(Mp4WriterTest, ChaptersTagsAndHintTracksReachTheFile)
{
    const std::string output = OutputPath("chapters.mp4");
    WriterGraph graph;
    ASSERT_EQ(S_OK, graph.Create(CLSID_VxMp4Writer));
    ComPtr<IMp4WriterSettings> settings = graph.Query<IMp4WriterSettings>(IID_IMp4WriterSettings);
    ComPtr<IMp4WriterMetadata> tags = graph.Query<IMp4WriterMetadata>(IID_IMp4WriterMetadata);
    ASSERT_EQ(S_OK, settings->SetFileType(MP4_FILE_TYPE_MP4));
    ASSERT_EQ(S_OK, settings->SetHintTracks(TRUE));
    // The marks are 0.5 s and 0, added out of order on purpose: both must arrive as chapters.
    ASSERT_EQ(S_OK, settings->AddChapterMark(5'000'000));
    ASSERT_EQ(S_OK, settings->AddChapterMark(0));
    ASSERT_EQ(S_OK, tags->SetArtist("Test Artist"));
    ASSERT_EQ(S_OK, tags->SetTitle("Test Title"));
    ASSERT_EQ(S_OK, tags->SetComment("Test Comment"));
    ASSERT_EQ(S_OK, graph.AddSource(FixturePath(Fixture::WriterMp4H264Aac)));
    ASSERT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Video, 0));
    ASSERT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Audio, 1));
    ASSERT_EQ(S_OK, graph.SetFileName(output));
    LONG code = 0;
    ASSERT_EQ(S_OK, graph.RunToEnd(&code));
    ASSERT_EQ(S_OK, graph.RemoveWriter());

    const ProbedFile written = ProbeFile(output);
    ASSERT_TRUE(written.ok);
    EXPECT_EQ(2, written.chapters);
    EXPECT_EQ("Test Artist", written.tags.count("artist") ? written.tags.at("artist") : "");
    EXPECT_EQ("Test Title", written.tags.count("title") ? written.tags.at("title") : "");
    EXPECT_EQ("Test Comment", written.tags.count("comment") ? written.tags.at("comment") : "");
    // ffprobe lists a hint track as a data stream, and the fixture's video and audio account for
    // no such stream.
    EXPECT_NE(nullptr, written.Stream("data"));
}

TEST(AudioWriterTest, MetadataItemsBecomeTags)
{
    const std::string output = OutputPath("tagged.mp3");
    WriterGraph graph;
    ASSERT_EQ(S_OK, graph.Create(CLSID_VxAudioWriter));
    ASSERT_EQ(S_OK, graph.Query<IAudioWriterOutputType>(IID_IAudioWriterOutputType)->SetOutputType(AUDIO_WRITER_OUTPUT_MPEG));
    ComPtr<IAudioWriterMetadata> tags = graph.Query<IAudioWriterMetadata>(IID_IAudioWriterMetadata);
    ASSERT_EQ(S_OK, tags->SetMetadataItem("title", "Tone"));
    ASSERT_EQ(S_OK, tags->SetMetadataItem("artist", "Generator"));
    // The title is set a second time; the later value replaces the earlier one and leaves the
    // artist alone.
    ASSERT_EQ(S_OK, tags->SetMetadataItem("title", "Sine Tone"));
    ASSERT_EQ(S_OK, graph.AddSource(FixturePath(Fixture::WriterMp3)));
    ASSERT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Audio, 0));
    ASSERT_EQ(S_OK, graph.SetFileName(output));
    LONG code = 0;
    ASSERT_EQ(S_OK, graph.RunToEnd(&code));
    ASSERT_EQ(S_OK, graph.RemoveWriter());
    const ProbedFile written = ProbeFile(output);
    ASSERT_TRUE(written.ok);
    EXPECT_EQ("Sine Tone", written.tags.count("title") ? written.tags.at("title") : "");
    EXPECT_EQ("Generator", written.tags.count("artist") ? written.tags.at("artist") : "");
}

TEST(WriterPinsTest, InputsGrowWhenTheHighestIsConnected)
{
    WriterGraph graph;
    ASSERT_EQ(S_OK, graph.Create(CLSID_VxAviWriterMS));
    // The writer starts with two inputs. Connecting input 1, the highest, adds a third, so there
    // is always a free one for another stream.
    EXPECT_EQ(2, PinCount(graph.Writer()));
    ASSERT_EQ(S_OK, graph.AddSource(FixturePath(Fixture::WriterAviMpeg4Mp3)));
    ASSERT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Audio, 1));
    EXPECT_EQ(3, PinCount(graph.Writer()));
    // Input 0 takes video only.
    EXPECT_TRUE(FAILED(graph.ConnectStream(MEDIATYPE_Audio, 0)));
}

// The fixture also has video, but only its audio is connected.
TEST(WriterPinsTest, AudioWriterTakesOneStreamOnEitherInput)
{
    WriterGraph graph;
    ASSERT_EQ(S_OK, graph.Create(CLSID_VxAudioWriter));
    ASSERT_EQ(S_OK, graph.Query<IAudioWriterOutputType>(IID_IAudioWriterOutputType)->SetOutputType(AUDIO_WRITER_OUTPUT_MPEG));
    ASSERT_EQ(S_OK, graph.AddSource(FixturePath(Fixture::WriterAviMpeg4Mp3)));
    // Input 1 is used while input 0 stays free, so neither has to be connected first.
    ASSERT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Audio, 1));
    // Unlike the AVI writer, connecting the highest input adds no further one.
    EXPECT_EQ(2, PinCount(graph.Writer()));
}

// One call that a writer must refuse, with the exact result it must give.
struct RefusalCase {
    const char* name;
    CLSID writer;
    std::function<HRESULT(WriterGraph&)> call;
    HRESULT expected;
};

// Callers name T themselves, since it cannot be deduced from a lambda passed as std::function.
// E_NOINTERFACE is not an expected result of any row in the table, so a writer that lacks the
// interface fails its case and cannot pass by accident.
template <class T>
std::function<HRESULT(WriterGraph&)> Call(REFIID iid, std::function<HRESULT(T*)> call)
{
    return [iid, call](WriterGraph& graph) {
        ComPtr<T> settings = graph.Query<T>(iid);
        return settings ? call(settings.Get()) : E_NOINTERFACE;
    };
}

// Asks a writer for its file name before one is set. The call is expected to fail, so there is no
// name to free.
HRESULT CurFile(WriterGraph& graph)
{
    LPOLESTR name = nullptr;
    return graph.Query<IFileSinkFilter>(IID_IFileSinkFilter)->GetCurFile(&name, nullptr);
}

// Each row runs on a new writer with no source and nothing connected, so a refusal cannot come
// from an earlier setting or from a stream. Bad values expect E_INVALIDARG, null pointers
// E_POINTER, and well-formed requests that no encoder can serve the VFW_E_UNSUPPORTED codes.
const RefusalCase REFUSALS[] = {
    {"UnknownFileMode", CLSID_VxAviWriterMS,
     Call<IWriterFileMode>(IID_IWriterFileMode, [](IWriterFileMode* m) { return m->SetFileMode(2); }), E_INVALIDARG},
    {"NegativeSizeLimit", CLSID_VxAviWriterMS,
     Call<IWriterSizeLimit>(IID_IWriterSizeLimit, [](IWriterSizeLimit* m) { return m->SetSizeLimit(-1); }),
     E_INVALIDARG},
    {"UnknownCounter", CLSID_VxAviWriterMS,
     Call<IWriterSecondCounter>(IID_IWriterSecondCounter,
                                [](IWriterSecondCounter* m) {
                                    LONGLONG value = 0;
                                    // The out pointer is valid, so only the counter number can be
                                    // what is refused.
                                    return m->GetCounter(&value, 1);
                                }),
     E_INVALIDARG},
    {"NoVideoRecord", CLSID_VxAviWriterMS,
     Call<IWriterStreamDescription>(IID_IWriterStreamDescription,
                                    [](IWriterStreamDescription* m) { return m->DescribeVideoStream(nullptr); }),
     E_POINTER},
    {"ShortVideoRecord", CLSID_VxAviWriterMS,
     Call<IWriterStreamDescription>(IID_IWriterStreamDescription,
                                    [](IWriterStreamDescription* m) {
                                        WriterVideoStreamRecord record = VideoRecord(MEDIASUBTYPE_WMV3, 160, 120);
                                        // The rest of the record is valid; the size alone is wrong
                                        // and must be caught before the fields are believed.
                                        record.cbSize = 400;
                                        return m->DescribeVideoStream(&record);
                                    }),
     E_INVALIDARG},
    {"OddPictureSize", CLSID_VxAviWriterMS,
     Call<IWriterStreamDescription>(IID_IWriterStreamDescription,
                                    [](IWriterStreamDescription* m) {
                                        // Only the odd width differs from the 160 by 120 record
                                        // that DescribeWmv uses with success.
                                        const WriterVideoStreamRecord record = VideoRecord(MEDIASUBTYPE_WMV3, 161, 120);
                                        return m->DescribeVideoStream(&record);
                                    }),
     E_INVALIDARG},
    {"VideoEncoderMissing", CLSID_VxAviWriterMS,
     Call<IWriterStreamDescription>(IID_IWriterStreamDescription,
                                    [](IWriterStreamDescription* m) {
                                        // The record is well formed but names a codec the writer
                                        // does not encode, hence the result for unsupported video
                                        // and not E_INVALIDARG.
                                        const WriterVideoStreamRecord record =
                                            VideoRecord(MediaSubtypeFromFourCC(MAKEFOURCC('M', 'P', '4', 'S')), 160, 120);
                                        return m->DescribeVideoStream(&record);
                                    }),
     VFW_E_UNSUPPORTED_VIDEO},
    {"AudioEncoderMissing", CLSID_VxAviWriterMS,
     Call<IWriterStreamDescription>(IID_IWriterStreamDescription,
                                    [](IWriterStreamDescription* m) {
                                        // The counterpart for audio: a plain stereo format with a
                                        // subtype the writer has no encoder for.
                                        const WAVEFORMATEX format = WmaFormat(2, 44100);
                                        const WriterAudioStreamRecord record =
                                            AudioRecord(MediaSubtypeFromFourCC(0x55), &format);
                                        return m->DescribeAudioStream(&record);
                                    }),
     VFW_E_UNSUPPORTED_AUDIO},
    {"TooManyWmaChannels", CLSID_VxAviWriterMS,
     Call<IWriterStreamDescription>(IID_IWriterStreamDescription,
                                    [](IWriterStreamDescription* m) {
                                        // DescribeWmv shows the WMA2 subtype accepted with one
                                        // channel. Six channels give the same result as a missing
                                        // encoder, although the subtype is known.
                                        const WAVEFORMATEX format = WmaFormat(6, 44100);
                                        const WriterAudioStreamRecord record = AudioRecord(WMA2, &format);
                                        return m->DescribeAudioStream(&record);
                                    }),
     VFW_E_UNSUPPORTED_AUDIO},
    {"AudioRecordWithoutFormat", CLSID_VxAviWriterMS,
     Call<IWriterStreamDescription>(IID_IWriterStreamDescription,
                                    [](IWriterStreamDescription* m) {
                                        const WriterAudioStreamRecord record = AudioRecord(WMA2, nullptr);
                                        return m->DescribeAudioStream(&record);
                                    }),
     E_POINTER},
    {"AviNameBeforeSet", CLSID_VxAviWriterMS, CurFile, E_FAIL},
    {"UnknownMp4Type", CLSID_VxMp4Writer,
     Call<IMp4WriterSettings>(IID_IMp4WriterSettings, [](IMp4WriterSettings* m) { return m->SetFileType(7); }),
     E_INVALIDARG},
    {"NegativeChapter", CLSID_VxMp4Writer,
     Call<IMp4WriterSettings>(IID_IMp4WriterSettings, [](IMp4WriterSettings* m) { return m->AddChapterMark(-1); }),
     E_INVALIDARG},
    {"NoTitle", CLSID_VxMp4Writer,
     Call<IMp4WriterMetadata>(IID_IMp4WriterMetadata, [](IMp4WriterMetadata* m) { return m->SetTitle(nullptr); }),
     E_POINTER},
    {"Mp4ReservedSlot", CLSID_VxMp4Writer,
     Call<IMp4WriterSettings>(IID_IMp4WriterSettings, [](IMp4WriterSettings* m) { return m->Reserved3(); }),
     E_NOTIMPL},
    {"Mp4NameBeforeSet", CLSID_VxMp4Writer, CurFile, E_FAIL},
    {"FlvNameBeforeSet", CLSID_VxFlvMuxer, CurFile, E_FAIL},
    {"UnknownMultiplexType", CLSID_VxMpegMuxer,
     Call<IMpegMuxerSettings>(IID_IMpegMuxerSettings, [](IMpegMuxerSettings* m) { return m->SetMultiplexType(8); }),
     E_INVALIDARG},
    {"NoMultiplexType", CLSID_VxMpegMuxer,
     Call<IMpegMuxerSettings>(IID_IMpegMuxerSettings, [](IMpegMuxerSettings* m) { return m->SetMultiplexType(0); }),
     E_INVALIDARG},
    {"ResetFlags", CLSID_VxMpegMuxer,
     Call<IMpegMuxerSettings>(IID_IMpegMuxerSettings, [](IMpegMuxerSettings* m) { return m->ResetSettings(1); }),
     E_INVALIDARG},
    {"NegativeKilobytes", CLSID_VxMpegMuxer,
     Call<IMpegMuxerSettings>(IID_IMpegMuxerSettings,
                              [](IMpegMuxerSettings* m) { return m->SetSizeLimitKilobytes(-5); }),
     E_INVALIDARG},
    {"UnknownAudioType", CLSID_VxAudioWriter,
     Call<IAudioWriterOutputType>(IID_IAudioWriterOutputType,
                                  [](IAudioWriterOutputType* m) { return m->SetOutputType(MEDIATYPE_Audio); }),
     E_INVALIDARG},
    {"EmptyTagName", CLSID_VxAudioWriter,
     Call<IAudioWriterMetadata>(IID_IAudioWriterMetadata,
                                [](IAudioWriterMetadata* m) { return m->SetMetadataItem("", "value"); }),
     E_INVALIDARG},
    {"LongTagName", CLSID_VxAudioWriter,
     Call<IAudioWriterMetadata>(IID_IAudioWriterMetadata,
                                [](IAudioWriterMetadata* m) {
                                    // The name has 20 characters, and the value is short so that
                                    // it cannot be the cause. The temporary string lives until the
                                    // call returns, so the pointer stays valid for it.
                                    return m->SetMetadataItem(std::string(20, 'n').c_str(), "value");
                                }),
     E_INVALIDARG},
    {"LongTagValue", CLSID_VxAudioWriter,
     Call<IAudioWriterMetadata>(IID_IAudioWriterMetadata,
                                [](IAudioWriterMetadata* m) {
                                    // Here the name is one that is accepted elsewhere, and the 160
                                    // characters of the value are the reason for the refusal.
                                    return m->SetMetadataItem("title", std::string(160, 'v').c_str());
                                }),
     E_INVALIDARG},
    {"NoTagValue", CLSID_VxAudioWriter,
     Call<IAudioWriterMetadata>(IID_IAudioWriterMetadata,
                                [](IAudioWriterMetadata* m) { return m->SetMetadataItem("title", nullptr); }),
     E_POINTER},
};

void PrintTo(const RefusalCase& test, std::ostream* out)
{
    *out << test.name;
}

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, FailsWithAClearResult)
{
    WriterGraph graph;
    ASSERT_EQ(S_OK, graph.Create(GetParam().writer));
    // The call comes straight after Create, and the exact code is compared: another failure code
    // is a failed test.
    EXPECT_EQ(GetParam().expected, GetParam().call(graph));
}

INSTANTIATE_TEST_SUITE_P(Writers, RefusalTest, testing::ValuesIn(REFUSALS),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// A stream that the configured writer cannot store, together with the input it is offered to.
struct UnfitStreamCase {
    const char* name;
    CLSID writer;
    Fixture fixture;
    GUID majorType;
    int input;
    std::function<HRESULT(WriterGraph&)> configure;
};

// The audio rows pair a compressed stream with an output type that cannot take it: the WMA output
// is fed from PCM in the container tests, and wave from PCM as well. The last row offers FLV1
// video to the MP4 writer.
const UnfitStreamCase UNFIT_STREAMS[] = {
    {"WmaFromMp3", CLSID_VxAudioWriter, Fixture::WriterMp3, MEDIATYPE_Audio, 0,
     Call<IAudioWriterOutputType>(IID_IAudioWriterOutputType,
                                  [](IAudioWriterOutputType* m) { return m->SetOutputType(AUDIO_WRITER_OUTPUT_WMA); })},
    {"WaveFromVorbis", CLSID_VxAudioWriter, Fixture::WriterOggVorbis, MEDIATYPE_Audio, 0,
     Call<IAudioWriterOutputType>(IID_IAudioWriterOutputType,
                                  [](IAudioWriterOutputType* m) { return m->SetOutputType(AUDIO_WRITER_OUTPUT_WAVE); })},
    {"Mp4FromFlv1", CLSID_VxMp4Writer, Fixture::WriterFlvFlv1Mp3, MEDIATYPE_Video, 0,
     Call<IMp4WriterSettings>(IID_IMp4WriterSettings, [](IMp4WriterSettings* m) { return m->SetFileType(1); })},
};

void PrintTo(const UnfitStreamCase& test, std::ostream* out)
{
    *out << test.name;
}

class UnfitStreamTest : public testing::TestWithParam<UnfitStreamCase> {};

TEST_P(UnfitStreamTest, IsRefusedAtConnectionAndNothingIsWritten)
{
    const UnfitStreamCase& test = GetParam();
    // The name carries no extension, as no file is expected under it.
    const std::string output = OutputPath(std::string("unfit-") + test.name);
    WriterGraph graph;
    ASSERT_EQ(S_OK, graph.Create(test.writer));
    // The output type has to be set before connecting, because the refusal depends on it.
    ASSERT_EQ(S_OK, test.configure(graph));
    ASSERT_EQ(S_OK, graph.AddSource(FixturePath(test.fixture)));
    // Any failure code will do, since the graph and the pins may each give their own.
    EXPECT_TRUE(FAILED(graph.ConnectStream(test.majorType, test.input)));
    // The name is set although the connection failed; without one, the absence of a file would
    // show nothing.
    ASSERT_EQ(S_OK, graph.SetFileName(output));
    // No stream reaches the writer, so the graph is only taken to running and back, which is when
    // a writer might make its file.
    RunThenStop(graph);
    // Running without an input is no error for the writer, so its removal reports success.
    ASSERT_EQ(S_OK, graph.RemoveWriter());
    EXPECT_FALSE(FileExists(output));
}

INSTANTIATE_TEST_SUITE_P(Writers, UnfitStreamTest, testing::ValuesIn(UNFIT_STREAMS),
                         [](const testing::TestParamInfo<UnfitStreamCase>& info) { return info.param.name; });

} // namespace
