/*
 * Runs test pictures through the encoder in a filter graph and judges the result by probing the
 * written file. A test fills a profile, sends it to the encoder as XML text, connects an output
 * file and runs the graph to its end. The profile has to come before the output is connected,
 * because it decides the size and FourCC of the type that is agreed there. In two-pass encoding
 * the passes are linked by a statistics file, which the first writes and the second reads.
 */
#include "EncoderGraph.h"

#include "Filters/ZRV5x2Codec/AvcEncoderConfig.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/ZRV5x2PropertyAVCProfile.h"
#include "tests/Media/MediaFixtures.h"

#include "Platform/Com/Bstr.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/Win32/CodePageText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace VideoEncoderTest {
namespace {

using Media::PictureFormat;

// A profile as the catalogue fills one, before the chain sets its pass.
std::unique_ptr<ZRV5x2PropertyAVCProfile> Profile(int kilobits)
{
    // The rate control mode is left at its default, which the single-pass tests rely on. The
    // values 77 and 30 are read back from the encoded file as Main profile and level 30.
    auto profile = std::make_unique<ZRV5x2PropertyAVCProfile>();
    profile->eAVCProfile.lValue = 77;
    profile->eAVCLevel.lValue = 30;
    profile->iBitrate.value = kilobits;
    profile->iMaxKeyFrameInterval.value = 250;
    profile->bUseBFrames.value = false;
    profile->bUseCabac.value = true;
    profile->iAVCNbOfRefFrames.value = 2;
    profile->bResize.value = false;
    return profile;
}

// The chain's call: the profile's XML text as a BSTR.
HRESULT SendProfile(IAvcEncoderConfig* config, ZRV5x2PropertyAVCProfile& profile)
{
    const std::u16string text = Utf8ToUtf16(SaveToXmlString(&profile));
    // The length is passed along, so the BSTR gets exactly the converted text. It stays the
    // caller's and is freed below whether or not the encoder accepted it.
    BSTR bstr = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    const HRESULT hr = config->SetProfileText(bstr);
    SysFreeString(bstr);
    return hr;
}

class AvcGraph : public EncoderGraph {
public:
    HRESULT Open(int seconds) { return Open(TestPictures(seconds)); }
    HRESULT Open(const RawPictures& pictures)
    {
        // Each step runs only if the one before succeeded, so hr ends up as the first failure.
        HRESULT hr = Create(CLSID_Zrv5AvcEncoder);
        if (SUCCEEDED(hr))
            hr = AddSource(pictures, PictureFormat::YUY2);
        if (SUCCEEDED(hr))
            hr = ConnectInput();
        config = Query<IAvcEncoderConfig>(IID_IAvcEncoderConfig);
        // A missing interface is reported only when the graph itself was built, so it never hides
        // an earlier error.
        return SUCCEEDED(hr) && !config ? E_NOINTERFACE : hr;
    }
    // Can be called again on the same graph with another profile and path, as the two-pass test
    // does.
    HRESULT Encode(ZRV5x2PropertyAVCProfile& profile, const std::string& path)
    {
        HRESULT hr = SendProfile(config.Get(), profile);
        if (SUCCEEDED(hr))
            hr = ConnectOutput("avi", path);
        LONG code = 0;
        if (SUCCEEDED(hr))
            hr = RunToEnd(&code);
        // A run that ends with any event other than EC_COMPLETE counts as a failure, so S_OK means
        // the whole stream was encoded.
        return SUCCEEDED(hr) && code != EC_COMPLETE ? E_FAIL : hr;
    }

    ComPtr<IAvcEncoderConfig> config;
};

// Distance from the target as a share of it, in either direction: 230 or 270 against 250 both give
// 0.08.
double Deviation(double rate, double target)
{
    return std::fabs(rate - target) / target;
}

TEST(AvcEncoderTest, SinglePassFollowsTheProfile)
{
    AvcGraph graph;
    ASSERT_EQ(graph.Open(20), S_OK);
    auto profile = Profile(400);
    profile->bUseBFrames.value = true;
    profile->iNumberOfBFrames.value = 2;
    profile->iMaxKeyFrameInterval.value = 50;
    const std::string path = MediaTest::TemporaryPath("avc-single.avi");
    ASSERT_EQ(graph.Encode(*profile, path), S_OK);
    const VideoProbe probe = ProbeVideo(path);
    EXPECT_EQ(probe.codec, "h264");
    EXPECT_EQ(probe.codecTag, "H264");
    EXPECT_EQ(probe.profile, "Main");
    EXPECT_EQ(probe.level, 30);
    EXPECT_EQ(probe.width, PICTURE_WIDTH);
    EXPECT_EQ(probe.height, PICTURE_HEIGHT);
    EXPECT_DOUBLE_EQ(probe.frameRate, FRAME_RATE);
    EXPECT_NEAR(probe.duration, 20.0, 1 / FRAME_RATE);
    // 20 seconds at 25 pictures a second.
    EXPECT_EQ(probe.frames, 500);
    // Allows 15 percent either way, so 340 to 460.
    EXPECT_NEAR(probe.kilobitsPerSecond, 400, 400 * 0.15);
    EXPECT_NE(probe.pictureTypes.find('B'), std::string::npos);
    // With at most 50 pictures between key frames, 500 pictures need at least 10. The encoder may
    // add more, so this is only a lower bound.
    EXPECT_GE(std::count(probe.pictureTypes.begin(), probe.pictureTypes.end(), 'I'), 500 / 50);
}

TEST(AvcEncoderTest, TwoPassesLandCloserToTheBitRateThanOne)
{
    constexpr int TARGET = 250;
    AvcGraph single;
    ASSERT_EQ(single.Open(ComplexityStepPictures()), S_OK);
    const std::string onePass = MediaTest::TemporaryPath("avc-one-pass.avi");
    auto profile = Profile(TARGET);
    ASSERT_EQ(single.Encode(*profile, onePass), S_OK);
    const double singleRate = ProbeVideo(onePass).kilobitsPerSecond;

    AvcGraph graph;
    ASSERT_EQ(graph.Open(ComplexityStepPictures()), S_OK);
    const std::string statistics = MediaTest::TemporaryPath("avc-passes.log");
    // The profile from the single pass is used again, so all three runs share one bit rate and
    // differ only in the mode and the statistics file.
    profile->eRateControlMode.lValue = AVC_RATE_FIRST_PASS;
    profile->wsIntermeiateFile.value = Utf8ToUtf16(statistics);
    ASSERT_EQ(graph.Encode(*profile, MediaTest::TemporaryPath("avc-p1.avi")), S_OK);
    ASSERT_TRUE(std::filesystem::exists(statistics));
    // An empty file would give the second pass nothing to work from.
    EXPECT_GT(std::filesystem::file_size(statistics), 0u);
    // The statistics are meant to be one file, with no companion beside it.
    EXPECT_FALSE(std::filesystem::exists(statistics + ".mbtree"));

    profile->eRateControlMode.lValue = AVC_RATE_SECOND_PASS;
    const std::string twoPass = MediaTest::TemporaryPath("avc-two-pass.avi");
    // Runs on the graph that did the first pass, so the encoder must also take a new profile and
    // output after a finished run.
    ASSERT_EQ(graph.Encode(*profile, twoPass), S_OK);
    const VideoProbe probe = ProbeVideo(twoPass);
    EXPECT_EQ(probe.frames, 500);
    EXPECT_NEAR(probe.kilobitsPerSecond, TARGET, TARGET * 0.15);
    // Being within 15 percent is not enough: the second pass has to beat the single one on the
    // same pictures.
    EXPECT_LT(Deviation(probe.kilobitsPerSecond, TARGET), Deviation(singleRate, TARGET))
        << "one pass " << singleRate << ", two passes " << probe.kilobitsPerSecond;
}

TEST(AvcEncoderTest, ResizeAndFourCCShapeTheOutputType)
{
    AvcGraph graph;
    ASSERT_EQ(graph.Open(1), S_OK);
    auto profile = Profile(300);
    profile->bResize.value = true;
    profile->iResize_width.value = 160;
    profile->iResize_height.value = 120;
    profile->sFourCC.value = "AVC1";
    // Sent before ConnectOutput, which settles the output type from it.
    ASSERT_EQ(SendProfile(graph.config.Get(), *profile), S_OK);
    const std::string path = MediaTest::TemporaryPath("avc-resized.mp4");
    ASSERT_EQ(graph.ConnectOutput("mp4", path), S_OK);
    MediaType connected;
    // Reads the type the two pins agreed on, not the one the profile asked for.
    ASSERT_EQ(graph.EncoderPin(PINDIR_OUTPUT)->ConnectionMediaType(&connected), S_OK);
    const auto* info = connected.FormatAs<VIDEOINFOHEADER>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->bmiHeader.biCompression, MAKEFOURCC('A', 'V', 'C', '1'));
    EXPECT_EQ(info->bmiHeader.biWidth, 160);
    // The parameter sets follow the bitmap header.
    EXPECT_GT(info->bmiHeader.biSize, sizeof(BITMAPINFOHEADER));
    LONG code = 0;
    ASSERT_EQ(graph.RunToEnd(&code), S_OK);
    const VideoProbe probe = ProbeVideo(path);
    EXPECT_EQ(probe.codec, "h264");
    EXPECT_EQ(probe.width, 160);
    EXPECT_EQ(probe.height, 120);
    // One second of pictures: resizing must not drop or add any.
    EXPECT_EQ(probe.frames, 25);
}

TEST(AvcEncoderTest, RefusesProfilesItCannotHonour)
{
    AvcGraph graph;
    ASSERT_EQ(graph.Open(1), S_OK);
    EXPECT_EQ(graph.config->SetProfileText(nullptr), E_POINTER);
    // The tag is never closed, so this is not well-formed XML. The next text is well-formed but
    // has a different root element, and both are refused the same way.
    BSTR garbage = SysAllocString(u"<ZRV5x2PropertyAVCProfile");
    EXPECT_EQ(graph.config->SetProfileText(garbage), E_INVALIDARG);
    SysFreeString(garbage);
    BSTR other = SysAllocString(u"<CRavloBECmVideoSettingZRV5/>");
    EXPECT_EQ(graph.config->SetProfileText(other), E_INVALIDARG);
    SysFreeString(other);

    auto profile = Profile(300);
    // Not one of the known modes.
    profile->eRateControlMode.lValue = 500;
    EXPECT_EQ(SendProfile(graph.config.Get(), *profile), E_INVALIDARG);
    profile->eRateControlMode.lValue = AVC_RATE_FIRST_PASS;
    EXPECT_EQ(SendProfile(graph.config.Get(), *profile), E_INVALIDARG) << "no intermediate file";
    // Starting again from a valid profile leaves the bit rate of zero as the one thing wrong.
    profile = Profile(0);
    EXPECT_EQ(SendProfile(graph.config.Get(), *profile), E_INVALIDARG);
    profile = Profile(300);
    // The shortest key frame distance may not exceed the longest, here 300 against 30.
    profile->iMinKeyFrameInterval.value = 300;
    profile->iMaxKeyFrameInterval.value = 30;
    EXPECT_EQ(SendProfile(graph.config.Get(), *profile), E_INVALIDARG);

    // This profile is valid, so the refusal below can only come from the graph being paused.
    profile = Profile(300);
    ASSERT_EQ(graph.ConnectOutput("avi", MediaTest::TemporaryPath("avc-paused.avi")), S_OK);
    ASSERT_EQ(graph.Control()->Pause(), S_OK);
    EXPECT_EQ(SendProfile(graph.config.Get(), *profile), VFW_E_WRONG_STATE);
}

} // namespace
} // namespace VideoEncoderTest
