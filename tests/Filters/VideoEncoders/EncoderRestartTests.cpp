// Encoders across a seek while running (a flush) and across the stop and
// new run with which the batch worker moves to a job's next segment.

#include "EncoderGraph.h"

#include "Filters/ZRV5H263Decoder/FlvEncoderConfig.h"
#include "Filters/ZRV5MJPEGCodec/MjpegEncoderConfig.h"
#include "Filters/ZRV5Mpeg2Codec/MpegVideoEncoderConfig.h"
#include "Filters/ZRV5x2Codec/AvcEncoderConfig.h"
#include "Filters/zrv5_dshow/Zrv5EncoderBlock.h"
#include "Media/Filters/MuxInterfaces.h"
#include "tests/Media/MediaFixtures.h"

#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace VideoEncoderTest {
namespace {

using Media::PictureFormat;

constexpr REFERENCE_TIME SECOND = 10'000'000;
constexpr LONG COMPLETION_TIMEOUT_MS = 60'000;

struct EncoderCase {
    const char* name;
    const CLSID* encoder;
};

// Each encoder at the settings it starts with.
const EncoderCase ENCODERS[] = {
    {"mjpeg", &CLSID_Zrv5MjpegEncoder}, {"mpeg2", &CLSID_Zrv5MpegVideoEncoder}, {"zrv5", &CLSID_Zrv5VideoEncoder},
    {"h264", &CLSID_Zrv5AvcEncoder},    {"flv", &CLSID_Zrv5FlvEncoder},
};

std::string CaseName(const testing::TestParamInfo<EncoderCase>& info)
{
    return info.param.name;
}

HRESULT SetPositions(IGraphBuilder* graph, REFERENCE_TIME start, REFERENCE_TIME stop)
{
    ComPtr<IMediaSeeking> seeking;
    HRESULT hr = graph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking));
    if (FAILED(hr))
        return hr;
    LONGLONG current = start;
    LONGLONG end = stop;
    return seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, stop > 0 ? &end : nullptr,
                                 stop > 0 ? AM_SEEKING_AbsolutePositioning : AM_SEEKING_NoPositioning);
}

HRESULT WaitForCompletion(IGraphBuilder* graph, LONG* code)
{
    ComPtr<IMediaEvent> events;
    HRESULT hr = graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events));
    return FAILED(hr) ? hr : events->WaitForCompletion(COMPLETION_TIMEOUT_MS, code);
}

// Decoded frames' times go up one frame length at a time.
void ExpectEvenFrameTimes(const std::string& path)
{
    const std::vector<double> times = MediaTest::ProbeFrameTimes(path, "v:0");
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 1 / FRAME_RATE, 0.002) << "frame " << i;
}

// The encoder with the pictures connected to its input.
void OpenGraph(EncoderGraph& graph, REFCLSID encoder, const RawPictures& pictures)
{
    ASSERT_EQ(graph.Create(encoder), S_OK);
    ASSERT_EQ(graph.AddSource(pictures, PictureFormat::YV12), S_OK);
    ASSERT_EQ(graph.ConnectInput(), S_OK);
}

class EncoderFlushTest : public testing::TestWithParam<EncoderCase> {};

// A seek while running flushes the encoder: what follows is a fresh stream
// from the new position that starts with a key frame and misses nothing.
TEST_P(EncoderFlushTest, SeekWhileRunningRestartsTheStream)
{
    EncoderGraph graph;
    ASSERT_NO_FATAL_FAILURE(OpenGraph(graph, *GetParam().encoder, TestPictures(20)));
    const std::string path = MediaTest::TemporaryPath(std::string("flush-") + GetParam().name + ".avi");
    ASSERT_EQ(graph.ConnectOutput("avi", path), S_OK);

    ASSERT_EQ(graph.Control()->Run(), S_OK);
    ASSERT_TRUE(graph.Sink()->WaitForSamples(10, std::chrono::seconds(20)));
    ASSERT_EQ(SetPositions(graph.Graph(), 15 * SECOND, 0), S_OK);
    LONG code = 0;
    EXPECT_EQ(WaitForCompletion(graph.Graph(), &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    graph.Control()->Stop();
    EXPECT_GE(graph.Sink()->Flushes(), 1);
    EXPECT_EQ(graph.Sink()->Result(), S_OK);

    const VideoProbe probe = ProbeVideo(path);
    EXPECT_EQ(probe.frames, 125);
    ASSERT_FALSE(probe.pictureTypes.empty());
    EXPECT_EQ(probe.pictureTypes[0], 'I');
    EXPECT_NEAR(probe.duration, 5.0, 1 / FRAME_RATE);
    ExpectEvenFrameTimes(path);
}

INSTANTIATE_TEST_SUITE_P(Encoders, EncoderFlushTest, testing::ValuesIn(ENCODERS), CaseName);

class EncoderSegmentTest : public testing::TestWithParam<EncoderCase> {};

// Two segments of one job into one AVI writer: the graph stops after the
// first, the source is moved on, the graph runs again, and the file is
// completed when the writer leaves the graph.
TEST_P(EncoderSegmentTest, StopAndRunAgainContinuesTheFile)
{
    EncoderGraph graph;
    ASSERT_NO_FATAL_FAILURE(OpenGraph(graph, *GetParam().encoder, TestPictures(2)));
    ComPtr<IBaseFilter> writer;
    ASSERT_EQ(CoCreateInstance(CLSID_VxAviWriterMS, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&writer)),
              S_OK);
    ASSERT_EQ(graph.Graph()->AddFilter(writer.Get(), u"Writer"), S_OK);
    ComPtr<IEnumPins> pins;
    ComPtr<IPin> writerInput;
    ASSERT_EQ(writer->EnumPins(&pins), S_OK);
    ASSERT_EQ(pins->Next(1, &writerInput, nullptr), S_OK);
    ASSERT_EQ(graph.Graph()->Connect(graph.EncoderPin(PINDIR_OUTPUT), writerInput.Get()), S_OK);
    ComPtr<IFileSinkFilter> file;
    ASSERT_EQ(writer->QueryInterface(IID_IFileSinkFilter, reinterpret_cast<void**>(&file)), S_OK);
    const std::string path = MediaTest::TemporaryPath(std::string("segments-") + GetParam().name + ".avi");
    const std::u16string name(path.begin(), path.end());
    ASSERT_EQ(file->SetFileName(name.c_str(), nullptr), S_OK);

    // Pictures 0-24, then 30-49.
    const REFERENCE_TIME segments[][2] = {{0, SECOND}, {SECOND * 6 / 5, 2 * SECOND}};
    for (const auto& segment : segments) {
        ASSERT_EQ(SetPositions(graph.Graph(), segment[0], segment[1]), S_OK);
        ASSERT_EQ(graph.Control()->Run(), S_OK);
        LONG code = 0;
        EXPECT_EQ(WaitForCompletion(graph.Graph(), &code), S_OK);
        EXPECT_EQ(code, EC_COMPLETE);
        ASSERT_EQ(graph.Control()->Stop(), S_OK);
    }
    ASSERT_EQ(graph.Graph()->RemoveFilter(writer.Get()), S_OK);

    const VideoProbe probe = ProbeVideo(path);
    EXPECT_EQ(probe.frames, 45);
    EXPECT_NEAR(probe.duration, 1.8, 1 / FRAME_RATE);
    ASSERT_FALSE(probe.pictureTypes.empty());
    EXPECT_EQ(probe.pictureTypes[0], 'I');
    // The second segment starts with a key frame of its own.
    EXPECT_EQ(probe.pictureTypes.substr(25, 1), "I");
    ExpectEvenFrameTimes(path);
}

INSTANTIATE_TEST_SUITE_P(Encoders, EncoderSegmentTest, testing::ValuesIn(ENCODERS), CaseName);

} // namespace
} // namespace VideoEncoderTest
