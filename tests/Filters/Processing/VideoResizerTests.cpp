// The resizer in the place the video chain gives it: linked after the
// source, configured in the chain's order (enhance mode, size, resize mode,
// 1, and the MPEG aspect code), its output linked on.

#include "PictureFixtures.h"
#include "ProcessingGraph.h"

#include "../../Media/MediaFixtures.h"
#include "Filters/ZRV5VideoResizer/VideoResizerConfig.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Media::PictureFormat;
using namespace processingtest;

// Runs the resizer inside small graphs and inspects the type it negotiates and the pictures it
// delivers. A test picks values in a Configuration, Configure turns them into the callback that
// RunChain calls once the module's input is linked, and GreyFrames supplies the input. The result
// then holds the output type, the samples and the modules. Tests that only need the negotiated
// type pass no samples and do not run the graph. Since most input is flat grey, a pixel away from
// that level shows a bar or a scaling error.
struct Configuration {
    INT enhance = RESIZER_ENHANCE_FAST;
    INT width = 176;
    INT height = 144;
    INT mode = RESIZER_MODE_STRETCH;
    // Negative means that Configure leaves the aspect interface alone; the module itself refuses
    // -1.
    INT aspectCode = -1;
};

// The configuration is captured by value, so the callback can outlive the caller's object. The
// calls run in order, and the first failure skips the rest and becomes the result that RunChain
// reports.
std::function<HRESULT(IBaseFilter*)> Configure(Configuration c)
{
    return [c](IBaseFilter* filter) {
        ComPtr<IBaseFilter> module(filter);
        ComPtr<IVideoResizer> resizer;
        HRESULT hr = module.As(IID_IVideoResizer, &resizer);
        if (SUCCEEDED(hr))
            hr = resizer->SetEnhanceMode(c.enhance);
        if (SUCCEEDED(hr))
            hr = resizer->SetOutputSize(c.width, c.height);
        if (SUCCEEDED(hr))
            hr = resizer->SetResizeMode(c.mode);
        if (SUCCEEDED(hr))
            hr = resizer->SetResizing(1);
        // Only this step needs the second interface, so tests without an aspect code never ask for
        // it.
        if (SUCCEEDED(hr) && c.aspectCode >= 0) {
            ComPtr<IVideoResizerAspect> aspect;
            hr = module.As(IID_IVideoResizerAspect, &aspect);
            if (SUCCEEDED(hr))
                hr = aspect->SetMpegAspectCode(c.aspectCode);
        }
        return hr;
    };
}

// Times are in units of 100 ns, so each frame lasts 40 ms and starts where the one before it
// stops: frame 2 runs from 800,000 to 1,200,000.
std::vector<TimedSample> GreyFrames(PictureFormat format, int width, int height, BYTE level, int count)
{
    std::vector<TimedSample> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back({GreyPicture(format, width, height, level), i * 400'000LL, (i + 1) * 400'000LL});
    return frames;
}

Media::PictureLayout LayoutOf(const MediaType& type)
{
    Media::PictureLayout layout;
    Media::LayoutFromMediaType(type, &layout);
    return layout;
}

// A ChainResult local to a test body is destroyed before TearDown runs, so the graph and modules
// are released while COM is still initialised.
class VideoResizerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

struct FormatCase {
    PictureFormat format;
    // Chooses a VIDEOINFOHEADER2 format block for the source instead of VIDEOINFOHEADER.
    bool videoInfo2;
};

// Adds parameters to the plain fixture, so the same COM set-up serves both kinds of test.
class ResizerFormatTest : public VideoResizerTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ResizerFormatTest, ScalesToTheTargetSizeInTheSameSubtype)
{
    const FormatCase& c = GetParam();
    const MediaType type = PictureType(c.format, 320, 240, 400'000, c.videoInfo2);
    // The empty last member leaves the output type open, so the subtype and format type compared
    // below are the ones the link settled on by itself.
    ChainResult result = RunChain(type, GreyFrames(c.format, 320, 240, 120, 5),
                                  {{CLSID_VxVideoResizer, Configure({}), {}}});
    ASSERT_EQ(S_OK, result.hr);
    EXPECT_EQ(type.subtype, result.outputType.subtype);
    EXPECT_EQ(type.formattype, result.outputType.formattype);
    const Media::PictureLayout layout = LayoutOf(result.outputType);
    EXPECT_EQ(176, layout.width);
    EXPECT_EQ(144, layout.height);
    // The count and the buffer sizes are asserted before any sample is indexed.
    ASSERT_EQ(5u, result.samples.size());
    for (size_t i = 0; i < result.samples.size(); ++i) {
        // Scaling must not touch the time stamps.
        EXPECT_EQ(static_cast<REFERENCE_TIME>(i) * 400'000, result.samples[i].start);
        ASSERT_EQ(Media::ImageSize(layout), result.samples[i].data.size());
        // The centre of 176x144. Flat grey should survive scaling, with 2 levels allowed for
        // rounding.
        EXPECT_NEAR(120, LevelAt(result.outputType, result.samples[i].data, 88, 72), 2);
    }
    // Writing the frames to a file and probing it checks size, pixel format and frame count with a
    // reader that knows nothing of the media type.
    const std::string path = MediaTest::TemporaryPath("resized_" + ProbeName(c.format) + ".nut");
    ASSERT_EQ(S_OK, WriteRawVideo(path, c.format, layout.width, layout.height, result.samples));
    EXPECT_EQ("176\n144\n" + ProbeName(c.format), MediaTest::ProbeEntry(path, "stream=width,height,pix_fmt", "v:0"));
    EXPECT_EQ(5, MediaTest::ProbeFrameCount(path, "v:0"));
}

INSTANTIATE_TEST_SUITE_P(Formats, ResizerFormatTest,
                         ::testing::Values(FormatCase{PictureFormat::YV12, false},
                                           FormatCase{PictureFormat::YV12, true},
                                           FormatCase{PictureFormat::YUY2, false},
                                           FormatCase{PictureFormat::YUY2, true},
                                           FormatCase{PictureFormat::RGB32, false},
                                           FormatCase{PictureFormat::RGB24, true}),
                         [](const auto& info) {
                             // The suffix keeps the names apart where a format appears with both
                             // format blocks; GoogleTest requires unique parameter names.
                             return ProbeName(info.param.format) + (info.param.videoInfo2 ? "_vih2" : "_vih");
                         });

struct FramingCase {
    const char* name;
    PictureFormat format;
    INT mode;
    int sourceWidth;
    int sourceHeight;
    INT aspectCode;
    // Level of the top left pixel and of the left middle pixel; the centre is the picture.
    int corner;
    // Together with the corner this tells the bars apart: a black corner with a lit left edge
    // means bars above and below, and black in both means a bar at the left.
    int leftMiddle;
};

class ResizerFramingTest : public VideoResizerTest, public ::testing::WithParamInterface<FramingCase> {};

// Source frames are level 200 and the target is always 320x240, so the probe points are fixed: the
// centre, two opposite corners and the middle of the left edge.
TEST_P(ResizerFramingTest, FillsTheBarsAsTheModeSays)
{
    const FramingCase& c = GetParam();
    const MediaType type = PictureType(c.format, c.sourceWidth, c.sourceHeight, 400'000);
    Configuration configuration;
    configuration.width = 320;
    configuration.height = 240;
    configuration.mode = c.mode;
    configuration.aspectCode = c.aspectCode;
    ChainResult result = RunChain(type, GreyFrames(c.format, c.sourceWidth, c.sourceHeight, 200, 2),
                                  {{CLSID_VxVideoResizer, Configure(configuration), {}}});
    ASSERT_EQ(S_OK, result.hr);
    ASSERT_EQ(2u, result.samples.size());
    const std::vector<BYTE>& picture = result.samples.back().data;
    EXPECT_NEAR(200, LevelAt(result.outputType, picture, 160, 120), 2);
    // The fast kernel is a little off at the very edges.
    EXPECT_NEAR(c.corner, LevelAt(result.outputType, picture, 0, 0), 4);
    EXPECT_NEAR(c.leftMiddle, LevelAt(result.outputType, picture, 0, 120), 4);
    // The opposite corner must match the first one, which catches a picture that is not centred or
    // a bar missing at one end.
    EXPECT_NEAR(c.corner, LevelAt(result.outputType, picture, 319, 239), 4);
}

// A 320x180 picture in 240 rows leaves bars of 30, so row 0 is black and row 120 is picture. Black
// is 16 in the YUV formats and 0 in RGB. With the 16:9 code a 320x240 picture fills only 240
// columns, leaving 40 at each side, so both probes read 16. The 160x120 cut sits at 80, 60 and has
// bars all round.
INSTANTIATE_TEST_SUITE_P(
    Modes, ResizerFramingTest,
    ::testing::Values(FramingCase{"letterbox_yv12", PictureFormat::YV12, RESIZER_MODE_LETTERBOX, 320, 180, -1, 16, 200},
                      FramingCase{"letterbox_rgb32", PictureFormat::RGB32, RESIZER_MODE_LETTERBOX, 320, 180, -1, 0,
                                  200},
                      FramingCase{"letterbox_yuy2", PictureFormat::YUY2, RESIZER_MODE_LETTERBOX, 320, 180, -1, 16, 200},
                      FramingCase{"stretch_borders", PictureFormat::YV12, RESIZER_MODE_STRETCH_BORDERS, 320, 180, -1,
                                  200, 200},
                      FramingCase{"stretch_borders_rgb24", PictureFormat::RGB24, RESIZER_MODE_STRETCH_BORDERS, 320,
                                  180, -1, 200, 200},
                      FramingCase{"stretch_borders_yuy2", PictureFormat::YUY2, RESIZER_MODE_STRETCH_BORDERS, 320,
                                  240, RESIZER_ASPECT_16_9, 200, 200},
                      FramingCase{"pillarbox_for_16_9", PictureFormat::YV12, RESIZER_MODE_LETTERBOX, 320, 240,
                                  RESIZER_ASPECT_16_9, 16, 16},
                      FramingCase{"pan_scan", PictureFormat::YV12, RESIZER_MODE_PAN_SCAN, 320, 180, -1, 200, 200},
                      FramingCase{"cut_smaller", PictureFormat::YUY2, RESIZER_MODE_CUT, 160, 120, -1, 16, 16},
                      FramingCase{"stretch", PictureFormat::RGB32, RESIZER_MODE_STRETCH, 320, 180, -1, 200, 200}),
    [](const auto& info) { return std::string(info.param.name); });

// Columns of a 4:3 picture in four quarters of levels 50, 200, 200, 100,
// framed for a 16:9 display: the middle half keeps its aspect, so the first
// quarter covers 100 of the 320 columns where stretching would give it 80.
TEST_F(VideoResizerTest, StretchBordersWidensOnlyTheSides)
{
    // The luma plane comes first in YV12 with 320 bytes per row here, so the loop changes
    // brightness only and the chroma stays as GreyPicture made it.
    std::vector<BYTE> picture = GreyPicture(PictureFormat::YV12, 320, 240, 200);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (x < 80 || x >= 240)
                picture[static_cast<size_t>(y) * 320 + x] = x < 80 ? 50 : 100;
    Configuration configuration;
    configuration.width = 320;
    configuration.height = 240;
    configuration.mode = RESIZER_MODE_STRETCH_BORDERS;
    // Without this code source and target would have the same shape, and the mode would stretch
    // the picture in one piece.
    configuration.aspectCode = RESIZER_ASPECT_16_9;
    // Nearest neighbour copies pixels without blending, which is why the levels below can be
    // compared exactly.
    configuration.enhance = RESIZER_ENHANCE_NEAREST;
    const MediaType type = PictureType(PictureFormat::YV12, 320, 240, 400'000);
    ChainResult result =
        RunChain(type, {{picture, 0, 400'000}}, {{CLSID_VxVideoResizer, Configure(configuration), {}}});
    ASSERT_EQ(S_OK, result.hr);
    ASSERT_EQ(1u, result.samples.size());
    const std::vector<BYTE>& out = result.samples[0].data;
    EXPECT_EQ(50, LevelAt(result.outputType, out, 10, 120));
    // Column 95 comes from source column 95 * 80 / 100 = 76, still in the first quarter. A plain
    // stretch would show the middle's 200 here.
    EXPECT_EQ(50, LevelAt(result.outputType, out, 95, 120));
    EXPECT_EQ(200, LevelAt(result.outputType, out, 105, 120));
    EXPECT_EQ(200, LevelAt(result.outputType, out, 214, 120));
    // Column 225 is 5 into the last piece, which starts at 220, and so comes from source column
    // 240 + 4 = 244. A plain stretch would still show 200.
    EXPECT_EQ(100, LevelAt(result.outputType, out, 225, 120));
    EXPECT_EQ(100, LevelAt(result.outputType, out, 319, 120));
}

TEST_F(VideoResizerTest, EveryEnhanceModeScales)
{
    // Counts through the mode numbers, so a mode numbered outside these two ends would go
    // untested.
    for (INT enhance = RESIZER_ENHANCE_FAST; enhance <= RESIZER_ENHANCE_ODU; ++enhance) {
        Configuration configuration;
        configuration.enhance = enhance;
        const MediaType type = PictureType(PictureFormat::YV12, 320, 240, 400'000);
        ChainResult result = RunChain(type, GreyFrames(PictureFormat::YV12, 320, 240, 90, 2),
                                      {{CLSID_VxVideoResizer, Configure(configuration), {}}});
        ASSERT_EQ(S_OK, result.hr) << "mode " << enhance;
        ASSERT_EQ(2u, result.samples.size()) << "mode " << enhance;
        // A flat picture shows that the mode runs and keeps the level, not how sharp its kernel
        // is.
        EXPECT_NEAR(90, LevelAt(result.outputType, result.samples[0].data, 50, 50), 2) << "mode " << enhance;
    }
}

// The aspect is settled when the output is linked, so no frame is sent and the graph is not run.
TEST_F(VideoResizerTest, OutputCarriesTheDisplayAspect)
{
    // Square pixels give the shape of the output size, not of the input: 176:144 reduces to 11:9,
    // though the source is 4:3. The other codes are passed on as their own ratios.
    struct {
        INT code;
        DWORD x;
        DWORD y;
    } cases[] = {{RESIZER_ASPECT_SQUARE, 11, 9}, {RESIZER_ASPECT_4_3, 4, 3}, {RESIZER_ASPECT_16_9, 16, 9},
                 {RESIZER_ASPECT_221_100, 221, 100}};
    for (const auto& c : cases) {
        Configuration configuration;
        configuration.aspectCode = c.code;
        // The source needs the second format block, because VIDEOINFOHEADER has no aspect fields.
        const MediaType type = PictureType(PictureFormat::YV12, 320, 240, 400'000, true);
        ChainResult result = RunChain(type, {}, {{CLSID_VxVideoResizer, Configure(configuration), {}}}, false);
        ASSERT_EQ(S_OK, result.hr);
        const auto* info = result.outputType.FormatAs<VIDEOINFOHEADER2>();
        ASSERT_NE(nullptr, info);
        EXPECT_EQ(c.x, info->dwPictAspectRatioX) << "code " << c.code;
        EXPECT_EQ(c.y, info->dwPictAspectRatioY) << "code " << c.code;
    }
}

// At the input's own size, stretched, the pictures leave as they came (the
// chain puts a resizer in front of a DVD encoder for the aspect code alone).
TEST_F(VideoResizerTest, SameSizeKeepsEveryByteAndTakesTheAspectCode)
{
    for (PictureFormat format : {PictureFormat::YV12, PictureFormat::YUY2, PictureFormat::RGB24}) {
        // The size equals the defaults in Configuration, so no scaling is called for.
        const MediaType type = PictureType(format, 176, 144, 400'000, true);
        std::vector<TimedSample> frames = GreyFrames(format, 176, 144, 0, 3);
        // The grey is overwritten with a pattern that shows shifted bytes, and that differs from
        // frame to frame: start / 1000 is 0, 400 and 800, which adds 0, 144 and 32 once cut to a
        // byte. A repeated or swapped frame therefore fails the comparison.
        for (TimedSample& frame : frames)
            for (size_t i = 0; i < frame.data.size(); ++i)
                frame.data[i] = static_cast<BYTE>(i * 7 + static_cast<size_t>(frame.start / 1000));
        Configuration configuration;
        configuration.aspectCode = RESIZER_ASPECT_4_3;
        ChainResult result = RunChain(type, frames, {{CLSID_VxVideoResizer, Configure(configuration), {}}});
        ASSERT_EQ(S_OK, result.hr);
        ASSERT_EQ(frames.size(), result.samples.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].start, result.samples[i].start);
            EXPECT_TRUE(frames[i].data == result.samples[i].data) << ProbeName(format) << " frame " << i;
        }
        // The bytes stay the same, but the output type must still carry the new aspect.
        const auto* info = result.outputType.FormatAs<VIDEOINFOHEADER2>();
        ASSERT_NE(nullptr, info);
        EXPECT_EQ(4u, info->dwPictAspectRatioX);
        EXPECT_EQ(3u, info->dwPictAspectRatioY);
    }
}

TEST_F(VideoResizerTest, ZeroSizeOrResizingOffKeepsTheInputSize)
{
    const MediaType type = PictureType(PictureFormat::RGB24, 160, 120, 400'000);
    // Resizing stays switched on here; the zero size alone asks for the input's own size.
    Configuration zero;
    zero.width = 0;
    zero.height = 0;
    ChainResult result = RunChain(type, {}, {{CLSID_VxVideoResizer, Configure(zero), {}}}, false);
    ASSERT_EQ(S_OK, result.hr);
    EXPECT_EQ(160, LayoutOf(result.outputType).width);
    EXPECT_EQ(120, LayoutOf(result.outputType).height);

    // Sets a real size first and then switches resizing off, so the 160 expected below shows that
    // the switch wins over the size. Enhance and resize modes are left at the module's defaults.
    auto off = [](IBaseFilter* filter) {
        ComPtr<IVideoResizer> resizer;
        HRESULT hr = ComPtr<IBaseFilter>(filter).As(IID_IVideoResizer, &resizer);
        if (SUCCEEDED(hr))
            hr = resizer->SetOutputSize(320, 240);
        return SUCCEEDED(hr) ? resizer->SetResizing(0) : hr;
    };
    result = RunChain(type, {}, {{CLSID_VxVideoResizer, off, {}}}, false);
    ASSERT_EQ(S_OK, result.hr);
    EXPECT_EQ(160, LayoutOf(result.outputType).width);
}

TEST_F(VideoResizerTest, RefusesValuesOutOfRange)
{
    // No link is made, so each refusal comes from the value and not from the state of the pins.
    ComPtr<IBaseFilter> filter = CreateModule(CLSID_VxVideoResizer);
    ASSERT_TRUE(filter);
    ComPtr<IVideoResizer> resizer;
    ComPtr<IVideoResizerAspect> aspect;
    ASSERT_EQ(S_OK, filter.As(IID_IVideoResizer, &resizer));
    ASSERT_EQ(S_OK, filter.As(IID_IVideoResizerAspect, &aspect));
    EXPECT_EQ(E_INVALIDARG, resizer->SetEnhanceMode(0));
    EXPECT_EQ(E_INVALIDARG, resizer->SetEnhanceMode(10));
    EXPECT_EQ(E_INVALIDARG, resizer->SetResizeMode(-1));
    EXPECT_EQ(E_INVALIDARG, resizer->SetResizeMode(5));
    // Zero is accepted as a size, as the test above relies on, but negative and very large sizes
    // are not.
    EXPECT_EQ(E_INVALIDARG, resizer->SetOutputSize(-2, 240));
    EXPECT_EQ(E_INVALIDARG, resizer->SetOutputSize(320, 20000));
    EXPECT_EQ(E_INVALIDARG, resizer->SetResizing(2));
    EXPECT_EQ(E_INVALIDARG, aspect->SetMpegAspectCode(2));
    // This is the value Configuration uses for no code, so it must never be passed on.
    EXPECT_EQ(E_INVALIDARG, aspect->SetMpegAspectCode(-1));
    EXPECT_EQ(E_NOTIMPL, resizer->Reserved8());
    EXPECT_EQ(E_NOTIMPL, aspect->Reserved24());
}

// The links stay made as long as the result is held, which keeps the module in its connected state
// for the calls below.
TEST_F(VideoResizerTest, SettingsAreFixedOnceTheOutputIsLinked)
{
    const MediaType type = PictureType(PictureFormat::YV12, 320, 240, 400'000);
    ChainResult result = RunChain(type, {}, {{CLSID_VxVideoResizer, Configure({}), {}}}, false);
    ASSERT_EQ(S_OK, result.hr);
    ComPtr<IVideoResizer> resizer;
    ASSERT_EQ(S_OK, result.modules.front().As(IID_IVideoResizer, &resizer));
    // Repeating the size already set succeeds even when connected; only a change is refused. This
    // depends on 176x144 being the default in Configuration.
    EXPECT_EQ(S_OK, resizer->SetOutputSize(176, 144));
    EXPECT_EQ(VFW_E_ALREADY_CONNECTED, resizer->SetOutputSize(352, 288));
    EXPECT_EQ(VFW_E_ALREADY_CONNECTED, resizer->SetResizeMode(RESIZER_MODE_CUT));
}

} // namespace
