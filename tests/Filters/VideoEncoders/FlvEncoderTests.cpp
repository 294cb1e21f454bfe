/*
 * Configures the FLV encoder through its XML settings document and checks what comes out. FlvGraph
 * joins the steps: Open builds the graph up to the encoder's input, and Encode sends a document,
 * attaches a new sink and runs to the end. The tests then probe the files for format, length, bit
 * rate and key frames, compare one pass with two, and check which documents are refused.
 */
#include "EncoderGraph.h"

#include "Filters/ZRV5H263Decoder/FlvEncoderConfig.h"
#include "tests/Media/MediaFixtures.h"

#include "Platform/Com/Bstr.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/Win32/CodePageText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace VideoEncoderTest {
namespace {

using Media::PictureFormat;

// The document the chain writes, attributes in byte-wise key order.
std::string FlvDocument(int kilobits, const std::string& mode, const std::string& path)
{
    // mode and path are inserted without escaping, so neither may hold a quote, an ampersand or an
    // angle bracket.
    return "<ZRV5x2FLVEncoderDoc dBitrateVariance=\"0.75\" iBitrate=\"" + std::to_string(kilobits) +
           "\" iMaxGOPInterval=\"50\" iMinGOPInterval=\"5\" iQuality=\"85\" iVBVMaxBitrate=\"0\" "
           "iVBVMinBitrate=\"0\" sEncodingMode=\"" +
           mode + "\" sMotionEstimationMethod=\"normal\" sTempFileName=\"" + path + "\"/>";
}

HRESULT SendDocument(IFlvEncoderConfig* config, const std::string& text)
{
    const std::u16string wide = Utf8ToUtf16(text);
    BSTR bstr = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    const HRESULT hr = config->SetSettingsText(bstr);
    // The caller owns the string passed in, so it is freed whether or not the encoder accepted the
    // text.
    SysFreeString(bstr);
    return hr;
}

class FlvGraph : public EncoderGraph {
public:
    HRESULT Open(const RawPictures& pictures)
    {
        HRESULT hr = Create(CLSID_Zrv5FlvEncoder);
        if (SUCCEEDED(hr))
            hr = AddSource(pictures, PictureFormat::YV12);
        if (SUCCEEDED(hr))
            hr = ConnectInput();
        config = Query<IFlvEncoderConfig>(IID_IFlvEncoderConfig);
        return SUCCEEDED(hr) && !config ? E_NOINTERFACE : hr;
    }
    HRESULT Encode(const std::string& document, const std::string& path)
    {
        // Settings go in while the graph is stopped, since a paused encoder answers
        // VFW_E_WRONG_STATE. Encode can be called again on the same graph for a second pass,
        // because ConnectOutput replaces the sink.
        HRESULT hr = SendDocument(config.Get(), document);
        if (SUCCEEDED(hr))
            hr = ConnectOutput("flv", path);
        LONG code = 0;
        if (SUCCEEDED(hr))
            hr = RunToEnd(&code);
        // A run that ended with an event other than EC_COMPLETE still returns success from
        // RunToEnd, so it is turned into a failure here.
        return SUCCEEDED(hr) && code != EC_COMPLETE ? E_FAIL : hr;
    }

    ComPtr<IFlvEncoderConfig> config;
};

double Deviation(double rate, double target)
{
    // Relative and without sign: 345 and 255 against a target of 300 both give 0.15.
    return std::fabs(rate - target) / target;
}

TEST(FlvEncoderTest, OnePassFollowsTheDocument)
{
    FlvGraph graph;
    ASSERT_EQ(graph.Open(TestPictures(20)), S_OK);
    const std::string path = MediaTest::TemporaryPath("flv-one-pass.flv");
    ASSERT_EQ(graph.Encode(FlvDocument(500, "onepass_abr", ""), path), S_OK);
    const VideoProbe probe = ProbeVideo(path);
    EXPECT_EQ(probe.codec, "flv1");
    EXPECT_EQ(probe.width, PICTURE_WIDTH);
    EXPECT_EQ(probe.height, PICTURE_HEIGHT);
    EXPECT_DOUBLE_EQ(probe.frameRate, FRAME_RATE);
    EXPECT_NEAR(probe.duration, 20.0, 1 / FRAME_RATE);
    // 20 seconds at 25 pictures each. The bit rate may lie between 425 and 575.
    EXPECT_EQ(probe.frames, 500);
    EXPECT_NEAR(probe.kilobitsPerSecond, 500, 500 * 0.15);
    // A key frame at least every 50 pictures.
    EXPECT_GE(std::count(probe.pictureTypes.begin(), probe.pictureTypes.end(), 'I'), 10);
}

TEST(FlvEncoderTest, TwoPassesLandCloserToTheBitRateThanOne)
{
    constexpr int TARGET = 300;
    FlvGraph single;
    ASSERT_EQ(single.Open(ComplexityStepPictures()), S_OK);
    const std::string onePass = MediaTest::TemporaryPath("flv-step-one-pass.flv");
    ASSERT_EQ(single.Encode(FlvDocument(TARGET, "onepass_abr", ""), onePass), S_OK);
    const double singleRate = ProbeVideo(onePass).kilobitsPerSecond;

    FlvGraph graph;
    ASSERT_EQ(graph.Open(ComplexityStepPictures()), S_OK);
    const std::string statistics = MediaTest::TemporaryPath("flv-passes.log");
    // Both passes run on the same encoder instance and name the same statistics file. The first
    // must leave it filled, which is checked before the second starts; the first pass's own video
    // is not examined.
    ASSERT_EQ(graph.Encode(FlvDocument(TARGET, "twopass_abr_first_pass", statistics),
                           MediaTest::TemporaryPath("flv-p1.flv")),
              S_OK);
    ASSERT_TRUE(std::filesystem::exists(statistics));
    EXPECT_GT(std::filesystem::file_size(statistics), 0u);
    const std::string twoPass = MediaTest::TemporaryPath("flv-two-pass.flv");
    ASSERT_EQ(graph.Encode(FlvDocument(TARGET, "twopass_abr_second_pass", statistics), twoPass), S_OK);
    const VideoProbe probe = ProbeVideo(twoPass);
    EXPECT_EQ(probe.frames, 500);
    EXPECT_NEAR(probe.kilobitsPerSecond, TARGET, TARGET * 0.15);
    // The tolerance above allows 255 to 345, which a single pass might also meet. This comparison,
    // on the same pictures and target, is what shows the gain from the second pass.
    EXPECT_LT(Deviation(probe.kilobitsPerSecond, TARGET), Deviation(singleRate, TARGET))
        << "one pass " << singleRate << ", two passes " << probe.kilobitsPerSecond;
}

TEST(FlvEncoderTest, RefusesDocumentsItCannotHonour)
{
    FlvGraph graph;
    ASSERT_EQ(graph.Open(TestPictures(1)), S_OK);
    IFlvEncoderConfig* config = graph.config.Get();
    EXPECT_EQ(config->SetSettingsText(nullptr), E_POINTER);
    // Besides broken XML and a foreign root element, these hold unknown mode and motion names and
    // numbers out of range, such as a smallest GOP of 60 above a largest of 50. The graph is
    // stopped here, so the state cannot be the reason for a refusal.
    const std::string cases[] = {
        "<ZRV5x2FLVEncoderDoc",
        "<ZRV5x2PropertyAVCProfile/>",
        FlvDocument(500, "threepass", ""),
        FlvDocument(500, "twopass_abr_first_pass", ""),
        FlvDocument(0, "onepass_abr", ""),
        "<ZRV5x2FLVEncoderDoc iBitrate=\"500\" sMotionEstimationMethod=\"psychic\"/>",
        "<ZRV5x2FLVEncoderDoc iBitrate=\"500\" iMinGOPInterval=\"60\" iMaxGOPInterval=\"50\"/>",
    };
    for (const std::string& text : cases)
        EXPECT_EQ(SendDocument(config, text), E_INVALIDARG) << text;

    ASSERT_EQ(graph.ConnectOutput("flv", MediaTest::TemporaryPath("flv-paused.flv")), S_OK);
    ASSERT_EQ(graph.Control()->Pause(), S_OK);
    // The one-pass test has this same document accepted, so only the paused state can explain the
    // refusal.
    EXPECT_EQ(SendDocument(config, FlvDocument(500, "onepass_abr", "")), VFW_E_WRONG_STATE);
}

} // namespace
} // namespace VideoEncoderTest
