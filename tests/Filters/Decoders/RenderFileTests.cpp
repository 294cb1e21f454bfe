// Whole files through RenderFile: the graph picks the file's source and
// splitter and puts in the decoders, which feed renderers already in the
// graph. Counts and positions are compared with ffprobe's.

#include "DecoderTestCase.h"

#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Media/Filters/DecoderFilter.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"

#include <cmath>
#include <string>
#include <vector>

namespace DecoderTest {
namespace {

// Reference times count in units of 100 ns, so ten million of them make a second.
constexpr REFERENCE_TIME SECOND = 10'000'000;

// Turns each char into one UTF-16 unit without decoding anything, so a path has to be plain ASCII
// to come out unchanged.
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// The two flags say which of the recorders' results a test checks. The name ends up in the test's
// name, so it must be unique within a suite and use only letters, digits and underscores.
struct FileCase {
    const char* name;
    Fixture fixture;
    bool video;
    bool audio;
};

// Gives each test a new, empty graph. The tests add their renderers first and render the file
// afterwards, so that RenderFile finds them there to connect to.
class RenderFileTest : public ComTest, public ::testing::WithParamInterface<FileCase> {
protected:
    void SetUp() override
    {
        ComTest::SetUp();
        // libavcodec's own worker threads are not what these tests look at,
        // and the thread checker cannot see their synchronisation.
        Media::DecoderFilter::SetThreadCount(1);
        // GoogleTest skips the test body when an ASSERT fails in SetUp, so the bodies can use all
        // four pointers unchecked.
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                         graph.ReleaseAndGetVoidAddressOf()));
        ASSERT_EQ(S_OK, graph.As(IID_IMediaControl, &control));
        ASSERT_EQ(S_OK, graph.As(IID_IMediaEventEx, &events));
        ASSERT_EQ(S_OK, graph.As(IID_IMediaSeeking, &seeking));
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when there may be no control interface yet. The
        // graph is stopped before its interfaces are let go, so that nothing streams while it is
        // taken apart.
        if (control)
            control->Stop();
        seeking.Reset();
        events.Reset();
        control.Reset();
        graph.Reset();
        // The thread count is a static setting and outlives the test; this takes back the 1 set in
        // SetUp.
        Media::DecoderFilter::SetThreadCount(0);
        ComTest::TearDown();
    }

    // Renders the file into the given renderers and runs it to the end.
    void RenderAndRun(const std::string& path)
    {
        // A failing ASSERT leaves only this helper, and the calling test goes on to its own
        // checks. If the wait fails, the Stop below is skipped and TearDown stops the graph
        // instead.
        ASSERT_EQ(S_OK, graph->RenderFile(Wide(path).c_str(), nullptr));
        ASSERT_EQ(S_OK, control->Run());
        LONG code = 0;
        // Waits at most 20 seconds. A timeout gives a result other than S_OK, so a graph that
        // hangs fails here instead of blocking the run.
        ASSERT_EQ(S_OK, events->WaitForCompletion(20000, &code));
        EXPECT_EQ(EC_COMPLETE, code);
        control->Stop();
    }

    ComPtr<IGraphBuilder> graph;
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEventEx> events;
    ComPtr<IMediaSeeking> seeking;
};

// Measures a recording in the units ffprobe counts: pictures for video, sample frames for audio.
// Sound is counted by bytes because a buffer holds any number of frames: 176400 bytes with a block
// align of 4 are 44100 frames. Without a wave format, or with a block align of 0, the result is
// -1, which no real count matches.
long long RecordedUnits(SampleRecorder& recorder)
{
    const MediaType type = recorder.ConnectedType();
    const Recording record = recorder.Record();
    if (type.majortype == MEDIATYPE_Video)
        return static_cast<long long>(record.samples.size());
    const auto* wave = type.FormatAs<WAVEFORMATEX>();
    return wave && wave->nBlockAlign ? record.bytes / wave->nBlockAlign : -1;
}

TEST_P(RenderFileTest, DecodesEveryStreamAsFfprobeCountsIt)
{
    const FileCase& file = GetParam();
    const std::string path = FixturePath(file.fixture);
    ASSERT_FALSE(path.empty());
    // The major type ties each recorder to one kind of stream; the two GUID_NULLs leave the
    // subtype and format type open, so the decoder may deliver any uncompressed type the recorder
    // knows.
    ComPtr<SampleRecorder> pictures(new SampleRecorder(GUID_NULL, GUID_NULL, MEDIATYPE_Video));
    ComPtr<SampleRecorder> sound(new SampleRecorder(GUID_NULL, GUID_NULL, MEDIATYPE_Audio));
    ASSERT_EQ(S_OK, graph->AddFilter(pictures, u"Pictures"));
    ASSERT_EQ(S_OK, graph->AddFilter(sound, u"Sound"));
    RenderAndRun(path);

    if (file.video) {
        // The count may be off by one picture in either direction.
        EXPECT_NEAR(static_cast<double>(ProbeFrameCount(path, "v:0")), static_cast<double>(RecordedUnits(*pictures)),
                    1.0);
        // Exactly one end of stream has to arrive: 0 means it got lost, 2 that it was sent twice.
        EXPECT_EQ(1, pictures->Record().endOfStream);
    }
    if (file.audio) {
        // Both sides count sample frames, not bytes, so the number of channels does not matter.
        EXPECT_NEAR(static_cast<double>(ProbeAudioSamples(path, "a:0")), static_cast<double>(RecordedUnits(*sound)),
                    static_cast<double>(Tolerance(AVMEDIA_TYPE_AUDIO)));
        EXPECT_EQ(1, sound->Record().endOfStream);
    }
}

using RenderSegmentTest = RenderFileTest;

// The suite's name is an alias of the same fixture class, which lets this test run on a shorter
// list of files than the others.
TEST_P(RenderSegmentTest, SegmentDeliversItsRangeAndNothingElse)
{
    const FileCase& file = GetParam();
    const std::string path = FixturePath(file.fixture);
    ASSERT_FALSE(path.empty());
    ComPtr<SampleRecorder> pictures(new SampleRecorder(GUID_NULL, GUID_NULL, MEDIATYPE_Video));
    ComPtr<SampleRecorder> sound(new SampleRecorder(GUID_NULL, GUID_NULL, MEDIATYPE_Audio));
    ASSERT_EQ(S_OK, graph->AddFilter(pictures, u"Pictures"));
    ASSERT_EQ(S_OK, graph->AddFilter(sound, u"Sound"));
    // The segment is set between rendering and running: seeking needs the connected filters, and
    // the first run must already keep to the range.
    ASSERT_EQ(S_OK, graph->RenderFile(Wide(path).c_str(), nullptr));
    // The range goes from 0.3 s to 0.7 s, or 3,000,000 to 7,000,000 units. Multiplying before
    // dividing keeps the integers exact.
    LONGLONG start = 3 * SECOND / 10;
    LONGLONG stop = 7 * SECOND / 10;
    ASSERT_EQ(S_OK,
              seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning));
    ASSERT_EQ(S_OK, control->Run());
    LONG code = 0;
    ASSERT_EQ(S_OK, events->WaitForCompletion(20000, &code));
    control->Stop();

    for (SampleRecorder* recorder : {pictures.Get(), sound.Get()}) {
        const Recording record = recorder->Record();
        // A recorder that nothing was connected to has no valid type and no samples, so it is
        // passed over.
        if (!recorder->ConnectedType().IsValid())
            continue;
        ASSERT_FALSE(record.samples.empty());
        for (const RecordedSample& sample : record.samples) {
            // Sample times count from the start of the segment, not of the file: they have to lie
            // from 0 up to, but not including, 4,000,000. A picture from before the segment,
            // decoded only to reach its start, would show up as a negative time.
            EXPECT_GE(sample.start, 0);
            EXPECT_LT(sample.start, stop - start);
        }
    }
    if (file.video) {
        // 0.4 s of 25 frames a second.
        EXPECT_NEAR(10.0, static_cast<double>(RecordedUnits(*pictures)), 1.0);
    }
    if (file.audio) {
        const MediaType type = sound->ConnectedType();
        const auto* wave = type.FormatAs<WAVEFORMATEX>();
        ASSERT_NE(nullptr, wave);
        // At 44100 Hz, 0.4 s are 17640 sample frames.
        EXPECT_NEAR(0.4 * wave->nSamplesPerSec, static_cast<double>(RecordedUnits(*sound)),
                    static_cast<double>(Tolerance(AVMEDIA_TYPE_AUDIO)));
    }
}

// Checks that the graph's position arrives at its duration when the renderers take only listed
// types. Both renderers are added for each file, also when it has just one kind of stream.
TEST_P(RenderFileTest, TestRenderersReachTheEndOfTheFile)
{
    const FileCase& file = GetParam();
    const std::string path = FixturePath(file.fixture);
    ASSERT_FALSE(path.empty());
    // As the engine sets them up: one renderer takes the decoded picture
    // types, the other PCM, so that decoders have to come in.
    const std::vector<MediaType> video = {
        {MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_VideoInfo},
        {MEDIATYPE_Video, MEDIASUBTYPE_RGB24, FORMAT_VideoInfo},
        {MEDIATYPE_Video, MEDIASUBTYPE_RGB32, FORMAT_VideoInfo},
        {MEDIATYPE_Video, MEDIASUBTYPE_YV12, FORMAT_VideoInfo},
        {MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_VideoInfo2},
        {MEDIATYPE_Video, MEDIASUBTYPE_RGB24, FORMAT_VideoInfo2},
        {MEDIATYPE_Video, MEDIASUBTYPE_RGB32, FORMAT_VideoInfo2},
        {MEDIATYPE_Video, MEDIASUBTYPE_YV12, FORMAT_VideoInfo2},
    };
    const std::vector<MediaType> audio = {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx}};
    int index = 0;
    for (const std::vector<MediaType>* accepted : {&video, &audio}) {
        ComPtr<IBaseFilter> renderer;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxTestRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         renderer.ReleaseAndGetVoidAddressOf()));
        ComPtr<TestRendererTypes> types;
        ASSERT_EQ(S_OK, renderer.As(IID_TestRendererTypes, &types));
        // The list is filled before the renderer joins the graph, so it is complete when
        // RenderFile tries to connect.
        for (const MediaType& type : *accepted)
            ASSERT_EQ(S_OK, types->AddAcceptedType(&type));
        // The video renderer comes first and gets the name ending in 0, the audio renderer the one
        // ending in 1.
        const std::u16string name = index++ == 0 ? u"TRND00000000" : u"TRND00000001";
        ASSERT_EQ(S_OK, graph->AddFilter(renderer, name.c_str()));
    }
    RenderAndRun(path);
    LONGLONG duration = 0;
    LONGLONG position = 0;
    ASSERT_EQ(S_OK, seeking->GetDuration(&duration));
    // RenderAndRun has stopped the graph by now, so the position must still be at the end after
    // Stop. A tenth of a second, 1,000,000 units, is allowed between the two.
    ASSERT_EQ(S_OK, seeking->GetCurrentPosition(&position));
    EXPECT_NEAR(static_cast<double>(duration), static_cast<double>(position), 0.1 * SECOND);
}

// The flags have to match the streams in the file: three files have sound only and one has
// pictures only. A flag wrongly set to false would just skip its checks.
INSTANTIATE_TEST_SUITE_P(Files, RenderFileTest,
                         ::testing::Values(FileCase{"mpeg4_mp3_avi", Fixture::AviXvidMp3, true, true},
                                           FileCase{"mjpeg_pcm_avi", Fixture::AviMjpegPcm, true, true},
                                           FileCase{"h264_aac_mp4", Fixture::Mp4H264AacShort, true, true},
                                           FileCase{"mpeg2_ac3_vob", Fixture::MpegProgramMpeg2Ac3, true, true},
                                           FileCase{"flv1_mp3_flv", Fixture::FlvFlv1Mp3Short, true, true},
                                           FileCase{"wmv2_wma2_asf", Fixture::AsfWmv2Wma2Short, true, true},
                                           FileCase{"mp3_avi", Fixture::AviMp3, false, true},
                                           FileCase{"aac_mp4", Fixture::Mp4Aac, false, true},
                                           FileCase{"dts_vob", Fixture::MpegProgramDts, false, true},
                                           FileCase{"msmpeg4v3_avi", Fixture::AviMsmpeg4v3, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both flags are true for each of these files, so the picture count and the sound count are both
// checked.
INSTANTIATE_TEST_SUITE_P(Files, RenderSegmentTest,
                         ::testing::Values(FileCase{"mpeg4_mp3_avi", Fixture::AviXvidMp3, true, true},
                                           FileCase{"mjpeg_pcm_avi", Fixture::AviMjpegPcm, true, true},
                                           FileCase{"h264_aac_mp4", Fixture::Mp4H264AacShort, true, true},
                                           FileCase{"mpeg2_ac3_vob", Fixture::MpegProgramMpeg2Ac3, true, true},
                                           FileCase{"flv1_mp3_flv", Fixture::FlvFlv1Mp3Short, true, true},
                                           FileCase{"wmv2_wma2_asf", Fixture::AsfWmv2Wma2Short, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace DecoderTest
