// The test renderer in graphs: which types its input takes, streaming to
// completion with its relative position, removal, and trial renderings.

#include "../../Media/MediaFixtures.h"
#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "Platform/DirectShow/Mapper/SourceRule.h"
#include "tests/Support/PushSource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// 40 ms in 100 ns units, so 25 frames last exactly one second.
constexpr REFERENCE_TIME FrameLength = 400'000;

// Sets the three GUIDs and a sample size but adds no format block. The size matters to Frames,
// which takes the length of its buffers from it.
MediaType Type(REFGUID major, REFGUID sub, REFGUID format)
{
    MediaType mt(major, sub, format);
    mt.lSampleSize = 64;
    return mt;
}

// Frame n spans [n * FrameLength, (n + 1) * FrameLength), a sample size of zeros.
std::vector<TestSupport::TimedSample> Frames(const MediaType& type, LONG frames)
{
    std::vector<TestSupport::TimedSample> samples;
    for (LONG n = 0; n < frames; ++n)
        samples.push_back({std::vector<BYTE>(type.lSampleSize), n * FrameLength, (n + 1) * FrameLength});
    return samples;
}

// Widens each byte to one UTF-16 unit, which gives the right text for ASCII input.
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Gives each test an empty filter graph together with its control, event and seeking interfaces.
// The helpers create filters, add them to that graph and hand back a reference, so a filter stays
// usable even after the graph has let go of it.
class TestRendererGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                         graph.ReleaseAndGetVoidAddressOf()));
        ASSERT_EQ(S_OK, graph.As(IID_IMediaControl, &control));
        ASSERT_EQ(S_OK, graph.As(IID_IMediaEventEx, &events));
        ASSERT_EQ(S_OK, graph.As(IID_IMediaSeeking, &graphSeeking));
    }
    void TearDown() override
    {
        // SetUp may have failed before control was set. Filters held in a test's local variables
        // are already released here, as its body has returned; the graph's interfaces must follow
        // before CoUninitialize.
        if (control)
            control->Stop();
        graphSeeking.Reset();
        events.Reset();
        control.Reset();
        graph.Reset();
        CoUninitialize();
    }

    // Returns an empty pointer if the renderer can't be created, after recording the failure. The
    // name matters to tests that add several instances and look one up again.
    ComPtr<IBaseFilter> AddRenderer(const char16_t* name = u"VX TRnd")
    {
        ComPtr<IBaseFilter> renderer;
        EXPECT_EQ(S_OK, CoCreateInstance(CLSID_VxTestRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         renderer.ReleaseAndGetVoidAddressOf()));
        if (renderer) {
            EXPECT_EQ(S_OK, graph->AddFilter(renderer, name));
        }
        return renderer;
    }
    // The source sends frames of the given type from time 0 and can seek, which the position test
    // needs for its second run.
    ComPtr<IBaseFilter> AddSource(const MediaType& type, LONG frames)
    {
        ComPtr<IBaseFilter> source(
            new TestSupport::PushSource(type, Frames(type, frames), TestSupport::Seeking::ToNextSample));
        EXPECT_EQ(S_OK, graph->AddFilter(source, u"Source"));
        return source;
    }
    // Returns the first pin of the direction, or an empty pointer if there is none.
    static ComPtr<IPin> Pin(IBaseFilter* filter, PIN_DIRECTION direction)
    {
        const std::vector<ComPtr<IPin>> pins = FilterPins(filter, direction);
        return pins.empty() ? ComPtr<IPin>() : pins.front();
    }
    static ComPtr<TestRendererTypes> Types(IBaseFilter* renderer)
    {
        ComPtr<TestRendererTypes> types;
        // The raw pointer is wrapped for the length of the call because As belongs to ComPtr.
        EXPECT_EQ(S_OK, ComPtr<IBaseFilter>(renderer).As(IID_TestRendererTypes, &types));
        return types;
    }

    ComPtr<IGraphBuilder> graph;
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEventEx> events;
    ComPtr<IMediaSeeking> graphSeeking;
};

// One type with the answers expected from the input pin before and after the two accepted types
// are added. Some cases differ from an added type in the format GUID alone, which shows that major
// type and subtype are not enough for a match.
struct AcceptCase {
    const char* name;
    GUID major;
    GUID sub;
    GUID format;
    bool withoutTypes;
    bool withTypes;
};

// The types added: 16-bit PCM with a wave format, YUY2 with VIDEOINFOHEADER.
const AcceptCase acceptCases[] = {
    {"pcm_wave", MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, true, true},
    {"yuy2_videoinfo", MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_VideoInfo, true, true},
    {"yuy2_videoinfo2", MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_VideoInfo2, true, false},
    {"pcm_without_format", MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_None, true, false},
    {"yv12_videoinfo", MEDIATYPE_Video, MEDIASUBTYPE_YV12, FORMAT_VideoInfo, true, false},
    {"mp3_wave", MEDIATYPE_Audio, MEDIASUBTYPE_MP3, FORMAT_WaveFormatEx, true, false},
    {"avi_byte_stream", MEDIATYPE_Stream, MEDIASUBTYPE_Avi, GUID_NULL, false, false},
    {"untyped_byte_stream", MEDIATYPE_Stream, GUID_NULL, GUID_NULL, false, false},
};

TEST_F(TestRendererGraphTest, InputTakesAnythingButByteStreamsUntilTypesAreAdded)
{
    ComPtr<IBaseFilter> renderer = AddRenderer();
    // The same pin is asked in both rounds, so types added later have to take effect on a pin that
    // already exists.
    ComPtr<IPin> input = Pin(renderer, PINDIR_INPUT);
    ASSERT_TRUE(input);
    for (const AcceptCase& c : acceptCases) {
        const MediaType mt = Type(c.major, c.sub, c.format);
        // A refused type is answered with S_FALSE, a success code, so the exact value is compared.
        EXPECT_EQ(c.withoutTypes ? S_OK : S_FALSE, input->QueryAccept(&mt)) << c.name;
    }

    ComPtr<TestRendererTypes> types = Types(renderer);
    const MediaType pcm = Type(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx);
    const MediaType yuy2 = Type(MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_VideoInfo);
    ASSERT_EQ(S_OK, types->AddAcceptedType(&pcm));
    ASSERT_EQ(S_OK, types->AddAcceptedType(&yuy2));
    // The first added type turns the input from taking nearly anything into taking only what is on
    // its list: MP3 audio passes the first round and fails this one.
    for (const AcceptCase& c : acceptCases) {
        const MediaType mt = Type(c.major, c.sub, c.format);
        EXPECT_EQ(c.withTypes ? S_OK : S_FALSE, input->QueryAccept(&mt)) << c.name;
    }
}

// A byte stream and a type without a major type are both invalid as entries, while a null pointer
// gets an error of its own.
TEST_F(TestRendererGraphTest, AddAcceptedTypeRefusesWhatTheInputCanNeverTake)
{
    ComPtr<TestRendererTypes> types = Types(AddRenderer());
    const MediaType stream = Type(MEDIATYPE_Stream, MEDIASUBTYPE_Avi, GUID_NULL);
    const MediaType untyped = Type(GUID_NULL, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx);
    EXPECT_EQ(E_POINTER, types->AddAcceptedType(nullptr));
    EXPECT_EQ(E_INVALIDARG, types->AddAcceptedType(&stream));
    EXPECT_EQ(E_INVALIDARG, types->AddAcceptedType(&untyped));
}

TEST_F(TestRendererGraphTest, AddedTypesDecideWhetherAConnectionIsMade)
{
    ComPtr<IBaseFilter> source = AddSource(Type(MEDIATYPE_Video, MEDIASUBTYPE_YV12, FORMAT_VideoInfo), 1);
    ComPtr<IBaseFilter> renderer = AddRenderer();
    const MediaType yuy2 = Type(MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_VideoInfo);
    ASSERT_EQ(S_OK, Types(renderer)->AddAcceptedType(&yuy2));
    ComPtr<IPin> out = Pin(source, PINDIR_OUTPUT);
    ComPtr<IPin> in = Pin(renderer, PINDIR_INPUT);
    // Connect may also try to put other filters in between, so this failure means that no such
    // chain was found either.
    EXPECT_TRUE(FAILED(graph->Connect(out, in)));
    EXPECT_FALSE(ConnectedPeer(in));

    // The empty format GUID works as a wildcard: the source offers VIDEOINFOHEADER and still
    // matches. The second entry adds to the YUY2 one, and the same pins that failed before now
    // connect.
    const MediaType yv12 = Type(MEDIATYPE_Video, MEDIASUBTYPE_YV12, GUID_NULL);
    ASSERT_EQ(S_OK, Types(renderer)->AddAcceptedType(&yv12));
    EXPECT_EQ(S_OK, graph->Connect(out, in));
    EXPECT_EQ(out.Get(), ConnectedPeer(in).Get());
}

// Plays the stream twice and compares two positions after each run. From the start both are 25 *
// 400,000 = 10,000,000. After a seek to frames 10 to 20, the renderer gives the length played,
// 4,000,000, while the graph gives the place in the stream, 8,000,000.
TEST_F(TestRendererGraphTest, RunsToCompletionAndReportsItsPositionRelativeToTheSegment)
{
    constexpr LONG frames = 25;
    ComPtr<IBaseFilter> source = AddSource(Type(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx), frames);
    ComPtr<IBaseFilter> renderer = AddRenderer();
    ASSERT_EQ(S_OK, graph->Connect(Pin(source, PINDIR_OUTPUT), Pin(renderer, PINDIR_INPUT)));
    ComPtr<IMediaSeeking> rendererSeeking;
    ASSERT_EQ(S_OK, renderer.As(IID_IMediaSeeking, &rendererSeeking));

    ASSERT_EQ(S_OK, control->Run());
    LONG code = 0;
    ASSERT_EQ(S_OK, events->WaitForCompletion(10'000, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    // The start value of -1 can't be mistaken for a real position if the call leaves it untouched.
    LONGLONG position = -1;
    EXPECT_EQ(S_OK, rendererSeeking->GetCurrentPosition(&position));
    EXPECT_EQ(frames * FrameLength, position);
    EXPECT_EQ(S_OK, graphSeeking->GetCurrentPosition(&position));
    EXPECT_EQ(frames * FrameLength, position);
    LONGLONG duration = 0;
    EXPECT_EQ(S_OK, rendererSeeking->GetDuration(&duration));
    EXPECT_EQ(frames * FrameLength, duration);

    // The graph is stopped before the new start and stop are set, so the second run plays only
    // that segment.
    ASSERT_EQ(S_OK, control->Stop());
    LONGLONG start = 10 * FrameLength;
    LONGLONG stop = 20 * FrameLength;
    ASSERT_EQ(S_OK, graphSeeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop,
                                               AM_SEEKING_AbsolutePositioning));
    ASSERT_EQ(S_OK, control->Run());
    ASSERT_EQ(S_OK, events->WaitForCompletion(10'000, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    EXPECT_EQ(S_OK, rendererSeeking->GetCurrentPosition(&position));
    EXPECT_EQ(10 * FrameLength, position);
    EXPECT_EQ(S_OK, graphSeeking->GetCurrentPosition(&position));
    EXPECT_EQ(20 * FrameLength, position);
}

TEST_F(TestRendererGraphTest, UnconnectedInstanceLeavesTheGraphConnectedOneNamesItsPeer)
{
    ComPtr<IBaseFilter> source = AddSource(Type(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx), 1);
    ComPtr<IBaseFilter> used = AddRenderer(u"TRND00000000");
    ComPtr<IBaseFilter> spare = AddRenderer(u"TRND00000001");
    // Render may use filters already waiting in the graph. The instance added first has to get the
    // stream, and the other stays unconnected.
    ASSERT_EQ(S_OK, graph->Render(Pin(source, PINDIR_OUTPUT)));

    ComPtr<IPin> peer;
    EXPECT_EQ(S_OK, Pin(used, PINDIR_INPUT)->ConnectedTo(&peer));
    EXPECT_EQ(Pin(source, PINDIR_OUTPUT).Get(), peer.Get());
    EXPECT_EQ(VFW_E_NOT_CONNECTED, Pin(spare, PINDIR_INPUT)->ConnectedTo(&peer));
    EXPECT_EQ(S_OK, graph->RemoveFilter(spare));
    ComPtr<IBaseFilter> found;
    EXPECT_TRUE(FAILED(graph->FindFilterByName(u"TRND00000001", &found)));
    FILTER_INFO info = {};
    // The test's own reference keeps the removed filter alive, so it can still be asked. A null
    // graph pointer shows that it has forgotten the graph, and it also leaves no reference to
    // release.
    EXPECT_EQ(S_OK, spare->QueryFilterInfo(&info));
    EXPECT_EQ(nullptr, info.pGraph);
}

// An instance without added types takes nearly anything, so this checks that Render still doesn't
// end an unparsed byte stream in it.
TEST_F(TestRendererGraphTest, ByteStreamIsNeverRenderedIntoIt)
{
    ComPtr<IBaseFilter> source = AddSource(Type(MEDIATYPE_Stream, MEDIASUBTYPE_Avi, GUID_NULL), 1);
    ComPtr<IBaseFilter> renderer = AddRenderer(u"TRND00000000");
    EXPECT_TRUE(FAILED(graph->Render(Pin(source, PINDIR_OUTPUT))));
    EXPECT_FALSE(ConnectedPeer(Pin(renderer, PINDIR_INPUT)));
}

// The trial rendering of a file: instances wait in the graph, RenderFile
// adds the file reader and a parser, and the streams end in the instances.
TEST_F(TestRendererGraphTest, TrialRenderFileEndsTheAudioStreamInAnInstance)
{
    ComPtr<IBaseFilter> reader;
    // The reader is created only to see whether its class is registered, and is never added to the
    // graph. Where it isn't registered the test is skipped, as RenderFile would have nothing to
    // read the file with.
    if (CoCreateInstance(CLSID_AsyncReader, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                         reader.ReleaseAndGetVoidAddressOf()) == REGDB_E_CLASSNOTREG)
        GTEST_SKIP() << "no file reader in the platform yet";
    const std::string wave = MediaTest::FixturePath(MediaTest::Fixture::WavePcm);
    ASSERT_FALSE(wave.empty());

    std::vector<ComPtr<IBaseFilter>> renderers;
    for (int i = 0; i < 3; ++i) {
        char name[16];
        // Gives TRND00000000 to TRND00000002, 12 characters and a terminator in a buffer of 16.
        std::snprintf(name, sizeof name, "TRND%08d", i);
        renderers.push_back(AddRenderer(Wide(name).c_str()));
    }
    // Any success code will do, since RenderFile can also report a partial success.
    ASSERT_TRUE(SUCCEEDED(graph->RenderFile(Wide(wave).c_str(), nullptr)));

    int connected = 0;
    for (const ComPtr<IBaseFilter>& renderer : renderers) {
        ComPtr<IPin> input = Pin(renderer, PINDIR_INPUT);
        // Instances left over from the trial are expected, so an unconnected one is no failure.
        if (!ConnectedPeer(input))
            continue;
        ++connected;
        AM_MEDIA_TYPE mt = {};
        ASSERT_EQ(S_OK, input->ConnectionMediaType(&mt));
        EXPECT_EQ(MEDIATYPE_Audio, mt.majortype);
        // ConnectionMediaType returns a copy whose format block belongs to the caller and has to
        // be freed here.
        FreeMediaType(mt);
    }
    // The file has a single audio stream, so exactly one of the three instances may be in use.
    EXPECT_EQ(1, connected);

    // The two idle instances are still in the graph and must not keep it from completing.
    ASSERT_EQ(S_OK, control->Run());
    LONG code = 0;
    ASSERT_EQ(S_OK, events->WaitForCompletion(10'000, &code));
    EXPECT_EQ(EC_COMPLETE, code);
}

} // namespace
