// The frame-rate corrector in the place the video chain gives it: linked
// after the source, told the rate, its output linked on. Frames come out at
// a constant rate, each showing the input frame current at its middle.

#include "PictureFixtures.h"
#include "ProcessingGraph.h"

#include "../../Media/MediaFixtures.h"
#include "Filters/VXWmfFrRtCr/FrameRateCorrectorConfig.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Media::PictureFormat;
using namespace processingtest;

// Makes the configure step that sets the rate while the output is still unlinked, the only time a
// change is accepted. The rate is captured by value, as RunChain calls the lambda later.
std::function<HRESULT(IBaseFilter*)> SetRate(double rate)
{
    return [rate](IBaseFilter* filter) {
        ComPtr<IFrameRateCorrector> corrector;
        HRESULT hr = ComPtr<IBaseFilter>(filter).As(IID_IFrameRateCorrector, &corrector);
        return SUCCEEDED(hr) ? corrector->SetOutputFrameRate(rate) : hr;
    };
}

// VIDEOINFOHEADER2 begins with the same fields up to AvgTimePerFrame, so this reads types of both
// kinds. Without a usable format block it returns -1, which equals no frame time the tests expect.
REFERENCE_TIME TimePerFrame(const MediaType& type)
{
    if (const auto* info = type.FormatAs<VIDEOINFOHEADER>())
        return info->AvgTimePerFrame;
    return -1;
}

// Reads a rate written as a fraction or a plain number: "30000/1001" gives about 29.97 and "25"
// gives 25. A zero denominator, as in "0/0", gives 0 instead of a division by zero.
double ParseRate(const std::string& text)
{
    const size_t slash = text.find('/');
    if (slash == std::string::npos)
        return std::atof(text.c_str());
    const double den = std::atof(text.c_str() + slash + 1);
    return den == 0 ? 0 : std::atof(text.substr(0, slash).c_str()) / den;
}

class FrameRateCorrectorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

// A source of sourceFrames frames, each lasting sourceLength in 100 ns units, and the rate to make
// from it. The name must be unique, as it also names the file written.
struct RateCase {
    const char* name;
    REFERENCE_TIME sourceLength;
    int sourceFrames;
    double rate;
};

class FrameRateConversionTest : public FrameRateCorrectorTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FrameRateConversionTest, RepeatsAndDropsToAConstantRate)
{
    const RateCase& c = GetParam();
    const MediaType type = PictureType(PictureFormat::YV12, 64, 48, c.sourceLength, true);
    ChainResult result = RunChain(type, MarkedFrames(type, c.sourceFrames, c.sourceLength),
                                  {{CLSID_VxFrameRateCorrector, SetRate(c.rate), {}}});
    ASSERT_EQ(S_OK, result.hr);
    // The frame time is rounded to whole 100 ns units, 333667 for 29.97. The input type carries a
    // VIDEOINFOHEADER2, and the output must keep that kind of format block.
    EXPECT_EQ(std::llround(10'000'000 / c.rate), TimePerFrame(result.outputType));
    EXPECT_EQ(FORMAT_VideoInfo2, result.outputType.formattype);

    const double duration = static_cast<double>(c.sourceLength) * c.sourceFrames / 1e7;
    // The count is the duration times the rate, rounded to the nearest frame: 60 frames of 333'333
    // last 1.999998 s, which at 25 is 49.99995 and so 50 frames.
    const auto expected = static_cast<size_t>(std::floor(duration * c.rate + 0.5));
    ASSERT_EQ(expected, result.samples.size());
    for (size_t k = 0; k < result.samples.size(); ++k) {
        const TimedSample& s = result.samples[k];
        // Times are worked out from the frame number and not by adding rounded lengths, so no
        // drift builds up and each stop equals the next start.
        EXPECT_EQ(std::llround(static_cast<double>(k) * 1e7 / c.rate), s.start) << "frame " << k;
        EXPECT_EQ(std::llround(static_cast<double>(k + 1) * 1e7 / c.rate), s.stop) << "frame " << k;
        // Takes the input frame on show at the output frame's middle. From 30 to 25, output 1 has
        // its middle at 600'000 and shows input 1, while output 2 has it at 1'000'000 and shows
        // input 3, so input 2 is dropped. From 15 to 25, outputs 0 and 1 both show input 0.
        const int shown = static_cast<int>(((s.start + s.stop) / 2) / c.sourceLength);
        ASSERT_FALSE(s.data.empty());
        // A middle past the end of the source falls back to its last frame. One byte identifies
        // the frame, since MarkedFrames fills all of it with the marker.
        EXPECT_EQ(Marker(std::min(shown, c.sourceFrames - 1)), s.data[0]) << "frame " << k;
    }

    const std::string path = MediaTest::TemporaryPath(std::string("corrected_") + c.name + ".nut");
    ASSERT_EQ(S_OK, WriteRawVideo(path, PictureFormat::YV12, 64, 48, result.samples));
    EXPECT_EQ(static_cast<long long>(expected), MediaTest::ProbeFrameCount(path, "v:0"));
    EXPECT_NEAR(c.rate, ParseRate(MediaTest::ProbeEntry(path, "stream=avg_frame_rate", "v:0")), c.rate * 0.01);
    // NUT's duration ends where the last frame starts.
    const double lastStart = std::atof(MediaTest::ProbeEntry(path, "format=duration", "").c_str());
    // The last frame's own length is added back: 50 frames at 25 per second have their last start
    // at 1.96 s, and 0.04 s more makes 2.
    EXPECT_NEAR(duration, lastStart + 1.0 / c.rate, 1.0 / c.rate);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRateConversionTest,
                         ::testing::Values(RateCase{"30_to_25", 333'333, 60, 25.0},
                                           RateCase{"25_to_2997", 400'000, 50, 29.97},
                                           RateCase{"25_to_25", 400'000, 50, 25.0},
                                           RateCase{"50_to_25", 200'000, 100, 25.0},
                                           RateCase{"15_to_25", 666'667, 30, 25.0},
                                           RateCase{"2997_to_10", 333'667, 60, 10.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameRateCorrectorTest, KeepsTheInputRateUntilOneIsSet)
{
    // An input that states no frame time gets 400'000, or 25 frames per second; otherwise the
    // input's own value is passed on.
    struct {
        REFERENCE_TIME input;
        REFERENCE_TIME output;
    } cases[] = {{333'667, 333'667}, {0, 400'000}};
    for (const auto& c : cases) {
        const MediaType type = PictureType(PictureFormat::RGB32, 32, 24, c.input);
        ChainResult result = RunChain(type, {}, {{CLSID_VxFrameRateCorrector, nullptr, {}}}, false);
        ASSERT_EQ(S_OK, result.hr);
        EXPECT_EQ(c.output, TimePerFrame(result.outputType)) << "input " << c.input;
    }
}

TEST_F(FrameRateCorrectorTest, RefusesRatesItCannotMake)
{
    ComPtr<IBaseFilter> filter = CreateModule(CLSID_VxFrameRateCorrector);
    ASSERT_TRUE(filter);
    ComPtr<IFrameRateCorrector> corrector;
    ASSERT_EQ(S_OK, filter.As(IID_IFrameRateCorrector, &corrector));
    // NaN makes every ordered comparison false, so it would slip past a check that only asks
    // whether the rate is below or above a limit.
    for (double rate : {0.0, -25.0, 0.05, 1000.5, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()})
        EXPECT_EQ(E_INVALIDARG, corrector->SetOutputFrameRate(rate)) << rate;
    // These rates lie near the edges of the range and are accepted, while 0.05 and 1000.5 above
    // are not.
    EXPECT_EQ(S_OK, corrector->SetOutputFrameRate(0.1));
    EXPECT_EQ(S_OK, corrector->SetOutputFrameRate(120.1));
}

TEST_F(FrameRateCorrectorTest, RateIsFixedOnceTheOutputIsLinked)
{
    const MediaType type = PictureType(PictureFormat::YUY2, 32, 24, 400'000);
    ChainResult result = RunChain(type, {}, {{CLSID_VxFrameRateCorrector, SetRate(30.0), {}}}, false);
    ASSERT_EQ(S_OK, result.hr);
    ComPtr<IFrameRateCorrector> corrector;
    ASSERT_EQ(S_OK, result.modules.front().As(IID_IFrameRateCorrector, &corrector));
    // The output is linked by now, so its type is settled and a new rate is refused. The type
    // recorded at linking shows the 30 frames per second set by the configure step.
    EXPECT_EQ(VFW_E_ALREADY_CONNECTED, corrector->SetOutputFrameRate(25.0));
    EXPECT_EQ(333'333, TimePerFrame(result.outputType));
}

TEST_F(FrameRateCorrectorTest, TakesOnlyUncompressedPictures)
{
    // The subtype and biCompression agree on a compressed format. The sink takes any video type,
    // so the refusal has to come from the corrector.
    MediaType mjpeg(MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('M', 'J', 'P', 'G')), FORMAT_VideoInfo);
    VIDEOINFOHEADER info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 32;
    info.bmiHeader.biHeight = 24;
    info.bmiHeader.biCompression = MAKEFOURCC('M', 'J', 'P', 'G');
    mjpeg.SetFormat(&info, sizeof info);
    ChainResult result = RunChain(mjpeg, {}, {{CLSID_VxFrameRateCorrector, nullptr, {}}}, false);
    EXPECT_TRUE(FAILED(result.hr));
}

} // namespace
