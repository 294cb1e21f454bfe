// The end of MPEG program streams through a graph: file reader, MPEG
// demuxer, MPEG video decoder and a recorder. Program stream muxers stamp
// only the first picture that starts in a packet, so small pictures share
// one time stamp per pack; the last of them must still be decoded and be
// covered by the reported duration. ffprobe's decode is the reference.

#include "DecoderTestCase.h"
#include "MpegDecodeGraph.h"

#include "Media/Filters/DecoderFilter.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"
#include "tests/Support/FfmpegFixture.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace DecoderTest {
namespace {

constexpr REFERENCE_TIME SECOND = 10'000'000;
constexpr REFERENCE_TIME FRAME = SECOND / 25;

struct StreamCase {
    const char* name;
    const char* muxer;
    // Pack size in bytes; 0 keeps the muxer's own.
    int packetSize;
    // The picture source for libavfilter's lavfi input.
    const char* pictures;
    const char* videoCodec;
    // Audio beside the video, or null.
    const char* audio;
    int frames;
};

// Noise that changes every picture makes each coded picture fill packs of its
// own; a flat grey one gives pictures of a few bytes, many to a pack.
constexpr const char* NOISE = "nullsrc=size=176x144:rate=25,geq=lum='random(1)*255':cb=128:cr=128";
constexpr const char* TINY = "color=c=gray:size=32x32:rate=25";
constexpr const char* SMALL = "testsrc=size=64x48:rate=25";

std::string MakeFixture(const StreamCase& stream)
{
    std::ostringstream arguments;
    arguments << "-f lavfi -i \"" << stream.pictures << "\"";
    if (stream.audio)
        arguments << " -f lavfi -i sine=frequency=440:sample_rate=48000 -c:a " << stream.audio << " -ac 2";
    arguments << " -frames:v " << stream.frames << " -c:v " << stream.videoCodec << " -b:v 4M -g 12 -bf 2";
    if (stream.audio)
        arguments << " -shortest";
    if (stream.packetSize > 0)
        arguments << " -packetsize " << stream.packetSize;
    arguments << " -f " << stream.muxer;
    return TestSupport::FfmpegFixture(std::string("end_") + stream.name + ".mpg", arguments.str());
}

bool ProbedSeconds(const std::string& line, const std::string& key, double* value)
{
    if (line.compare(0, key.size(), key) != 0 || line.compare(key.size(), 3, "N/A") == 0)
        return false;
    *value = std::atof(line.c_str() + key.size());
    return true;
}

// The earliest start of the streams ("v:0", or "" for all), in seconds;
// huge when ffprobe knows none.
double ProbedStart(const std::string& path, const std::string& streams)
{
    const std::string selection = streams.empty() ? "" : " -select_streams " + streams;
    double first = 1e30;
    std::istringstream starts(CommandOutput("ffprobe -v error" + selection +
                                            " -show_entries stream=start_time -of default=nw=1 '" + path + "'"));
    for (std::string line; std::getline(starts, line);)
        if (double start = 0; ProbedSeconds(line, "start_time=", &start))
            first = std::min(first, start);
    return first;
}

// Where ffprobe's last decoded frame of a stream ("v:0") ends, counted from
// the earliest start of any stream, in 100 ns. A frame ffprobe gives no
// time (the decoder's last, flushed out) follows on.
REFERENCE_TIME ProbedEnd(const std::string& path, const std::string& stream)
{
    const std::string timeKey = "best_effort_timestamp_time=";
    const double first = ProbedStart(path, "");
    std::istringstream frames(CommandOutput("ffprobe -v error -select_streams " + stream +
                                            " -show_entries frame=best_effort_timestamp_time,pkt_duration_time"
                                            " -of default=nw=1 '" +
                                            path + "'"));
    double end = 0;
    double time = 0;
    double next = 0;
    for (std::string line; std::getline(frames, line);) {
        if (line.rfind(timeKey, 0) == 0 && !ProbedSeconds(line, timeKey, &time))
            time = next;
        else if (double duration = 0; ProbedSeconds(line, "pkt_duration_time=", &duration)) {
            next = time + duration;
            end = std::max(end, next);
        }
    }
    return first < 1e30 ? static_cast<REFERENCE_TIME>((end - first) * SECOND + 0.5) : -1;
}

class ProgramStreamEndTest : public ComTest, public ::testing::WithParamInterface<StreamCase> {
protected:
    void SetUp() override
    {
        ComTest::SetUp();
        Media::DecoderFilter::SetThreadCount(1);
        path = MakeFixture(GetParam());
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                         graph.ReleaseAndGetVoidAddressOf()));
        ASSERT_EQ(S_OK, graph.As(IID_IMediaControl, &control));
        ASSERT_EQ(S_OK, graph.As(IID_IMediaEventEx, &events));
        ASSERT_EQ(S_OK, graph.As(IID_IMediaSeeking, &seeking));
        ComPtr<IBaseFilter> demuxer;
        ComPtr<IBaseFilter> decoder;
        ASSERT_EQ(S_OK, AddMpegDecoding(graph, path, demuxer, decoder));
        videoOut = PinOf(demuxer, PINDIR_OUTPUT, 0);
        recorder = new SampleRecorder(MEDIASUBTYPE_YV12, FORMAT_VideoInfo);
        ASSERT_EQ(S_OK, graph->AddFilter(recorder, u"Pictures"));
        ASSERT_EQ(S_OK, graph->ConnectDirect(PinOf(decoder, PINDIR_OUTPUT).Get(), recorder->In(), nullptr));
    }
    void TearDown() override
    {
        if (control)
            control->Stop();
        recorder.Reset();
        videoOut.Reset();
        seeking.Reset();
        events.Reset();
        control.Reset();
        graph.Reset();
        Media::DecoderFilter::SetThreadCount(0);
        ComTest::TearDown();
    }

    void RunToTheEnd()
    {
        ASSERT_EQ(S_OK, control->Run());
        LONG code = 0;
        ASSERT_EQ(S_OK, events->WaitForCompletion(20000, &code));
        EXPECT_EQ(EC_COMPLETE, code);
        control->Stop();
    }

    std::string path;
    ComPtr<IGraphBuilder> graph;
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEventEx> events;
    ComPtr<IMediaSeeking> seeking;
    ComPtr<IPin> videoOut;
    ComPtr<SampleRecorder> recorder;
};

TEST_P(ProgramStreamEndTest, EveryPictureArrivesUpToTheLast)
{
    const long long probed = ProbeFrameCount(path, "v:0");
    ASSERT_EQ(GetParam().frames, probed);
    RunToTheEnd();
    const Recording record = recorder->Record();
    EXPECT_NEAR(static_cast<double>(probed), static_cast<double>(record.samples.size()), 1.0);
    EXPECT_EQ(1, record.endOfStream);
}

TEST_P(ProgramStreamEndTest, DurationCoversTheLastPicture)
{
    const REFERENCE_TIME videoEnd = ProbedEnd(path, "v:0");
    const REFERENCE_TIME fileEnd = GetParam().audio ? std::max(videoEnd, ProbedEnd(path, "a:0")) : videoEnd;
    ASSERT_GT(videoEnd, 0);
    LONGLONG duration = 0;
    ComPtr<IMediaSeeking> pinSeeking;
    ASSERT_EQ(S_OK, videoOut.As(IID_IMediaSeeking, &pinSeeking));
    ASSERT_EQ(S_OK, pinSeeking->GetDuration(&duration));
    EXPECT_NEAR(static_cast<double>(videoEnd), static_cast<double>(duration), static_cast<double>(FRAME));
    ASSERT_EQ(S_OK, seeking->GetDuration(&duration));
    EXPECT_NEAR(static_cast<double>(fileEnd), static_cast<double>(duration), static_cast<double>(FRAME));

    // The last picture the graph delivers lies inside the duration.
    RunToTheEnd();
    const Recording record = recorder->Record();
    ASSERT_FALSE(record.samples.empty());
    EXPECT_LT(record.samples.back().start, duration);
}

// A segment the caller sets still ends exactly at its stop, also near the
// end of the file where pictures share a time stamp.
TEST_P(ProgramStreamEndTest, SegmentDeliversExactlyItsRange)
{
    // Packet times count from the earliest stream, which may be the sound.
    const auto offset =
        static_cast<REFERENCE_TIME>((ProbedStart(path, "v:0") - ProbedStart(path, "")) * SECOND + 0.5);
    const REFERENCE_TIME length = GetParam().frames * FRAME;
    struct Range {
        REFERENCE_TIME start;
        REFERENCE_TIME stop;
    };
    for (const Range range : {Range{4 * FRAME, 9 * FRAME}, Range{length - 7 * FRAME, length - 2 * FRAME}}) {
        recorder->Clear();
        LONGLONG start = offset + range.start;
        LONGLONG stop = offset + range.stop;
        ASSERT_EQ(S_OK,
                  seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning));
        RunToTheEnd();
        const Recording record = recorder->Record();
        ASSERT_EQ(5u, record.samples.size()) << "segment at " << range.start;
        for (size_t i = 0; i < record.samples.size(); ++i) {
            EXPECT_TRUE(record.samples[i].timed);
            // ffprobe gives the start in microseconds.
            EXPECT_NEAR(static_cast<double>(i * FRAME), static_cast<double>(record.samples[i].start), 10.0)
                << "picture " << i << " of the segment at " << range.start;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProgramStreamEndTest,
    ::testing::Values(StreamCase{"vob_noise", "vob", 0, NOISE, "mpeg2video", nullptr, 25},
                      StreamCase{"vob_tiny", "vob", 0, TINY, "mpeg2video", nullptr, 25},
                      StreamCase{"vob_tiny_ac3", "vob", 0, TINY, "mpeg2video", "ac3", 25},
                      StreamCase{"vob_small_pack_4096", "vob", 4096, SMALL, "mpeg2video", nullptr, 25},
                      StreamCase{"mpeg2_tiny_pack_16384", "mpeg", 16384, TINY, "mpeg2video", nullptr, 30},
                      StreamCase{"mpeg1_noise_pack_800", "mpeg", 800, NOISE, "mpeg1video", "mp2", 25},
                      StreamCase{"vcd_tiny", "vcd", 0, TINY, "mpeg1video", "mp2", 25},
                      StreamCase{"svcd_small", "svcd", 0, SMALL, "mpeg2video", nullptr, 25}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace DecoderTest
