#include "EncoderGraph.h"

#include "Filters/ZRV5Mpeg2Codec/MpegVideoEncoderConfig.h"
#include "tests/Media/MediaFixtures.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace VideoEncoderTest {
namespace {

using Media::PictureFormat;

// The chain's sequence: MPEG-1 gets the version, bit rate, GOP, I/P distance
// and CBR; MPEG-2 also its profile and level first.
HRESULT ConfigureLikeTheChain(IMpegVideoEncoderConfig* config, INT version, INT kilobits, INT rateControl)
{
    HRESULT hr = config->SetMpegVersion(version);
    if (SUCCEEDED(hr) && version == 2)
        hr = config->SetProfile(MPEG2_PROFILE_MAIN);
    if (SUCCEEDED(hr) && version == 2)
        hr = config->SetLevel(MPEG2_LEVEL_MAIN);
    if (SUCCEEDED(hr))
        hr = config->SetBitRate(kilobits);
    if (SUCCEEDED(hr))
        hr = config->SetGopLength(15);
    if (SUCCEEDED(hr))
        hr = config->SetIPDistance(3);
    if (SUCCEEDED(hr))
        hr = config->SetRateControl(rateControl);
    return hr;
}

struct MpegCase {
    const char* name;
    INT version;
    INT kilobits;
    INT rateControl;
    const char* codec;
};

// Variable and average rates stay below what the pattern needs at the finest
// quantiser, so the rate control, not the picture, decides.
class MpegRateTest : public testing::TestWithParam<MpegCase> {};

TEST_P(MpegRateTest, LandsNearTheBitRateWithTheGopAsked)
{
    const MpegCase& param = GetParam();
    EncoderGraph graph;
    ASSERT_EQ(graph.Create(CLSID_Zrv5MpegVideoEncoder), S_OK);
    ASSERT_EQ(graph.AddSource(TestPictures(20), PictureFormat::YUY2), S_OK);
    ASSERT_EQ(graph.ConnectInput(), S_OK);
    ComPtr<IMpegVideoEncoderConfig> config = graph.Query<IMpegVideoEncoderConfig>(IID_IMpegVideoEncoderConfig);
    ASSERT_TRUE(config);
    ASSERT_EQ(ConfigureLikeTheChain(config.Get(), param.version, param.kilobits, param.rateControl), S_OK);
    const std::string path = MediaTest::TemporaryPath(std::string("mpeg-") + param.name + ".mpg");
    ASSERT_EQ(graph.ConnectOutput("mpeg", path), S_OK);
    LONG code = 0;
    ASSERT_EQ(graph.RunToEnd(&code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    EXPECT_EQ(graph.Sink()->Result(), S_OK);

    const VideoProbe probe = ProbeVideo(path);
    EXPECT_EQ(probe.codec, param.codec);
    EXPECT_EQ(probe.width, PICTURE_WIDTH);
    EXPECT_EQ(probe.height, PICTURE_HEIGHT);
    EXPECT_DOUBLE_EQ(probe.frameRate, FRAME_RATE);
    EXPECT_NEAR(probe.duration, 20.0, 1 / FRAME_RATE);
    EXPECT_EQ(probe.frames, 500);
    EXPECT_NEAR(probe.kilobitsPerSecond, param.kilobits, param.kilobits * 0.15);
    if (param.version == 2) {
        EXPECT_EQ(probe.profile, "Main");
        EXPECT_EQ(probe.level, MPEG2_LEVEL_MAIN);
    }
    // Every 15th picture an I picture, two B pictures before each P.
    const auto count = [&](char type) { return std::count(probe.pictureTypes.begin(), probe.pictureTypes.end(), type); };
    EXPECT_NEAR(count('I'), 500 / 15, 1) << probe.pictureTypes;
    EXPECT_NEAR(count('B'), 500 * 2 / 3, 4) << probe.pictureTypes;
}

INSTANTIATE_TEST_SUITE_P(Modes, MpegRateTest,
                         testing::Values(MpegCase{"mpeg1_cbr", 1, 1150, MPEG_RATE_CBR, "mpeg1video"},
                                         MpegCase{"mpeg2_cbr", 2, 4000, MPEG_RATE_CBR, "mpeg2video"},
                                         MpegCase{"mpeg2_vbr", 2, 1000, MPEG_RATE_VBR, "mpeg2video"},
                                         MpegCase{"mpeg2_abr", 2, 800, MPEG_RATE_ABR, "mpeg2video"}),
                         [](const testing::TestParamInfo<MpegCase>& info) { return std::string(info.param.name); });

TEST(MpegVideoEncoderTest, GopAndDistanceShapeTheStream)
{
    EncoderGraph graph;
    ASSERT_EQ(graph.Create(CLSID_Zrv5MpegVideoEncoder), S_OK);
    ASSERT_EQ(graph.AddSource(TestPictures(2), PictureFormat::YV12), S_OK);
    ASSERT_EQ(graph.ConnectInput(), S_OK);
    ComPtr<IMpegVideoEncoderConfig> config = graph.Query<IMpegVideoEncoderConfig>(IID_IMpegVideoEncoderConfig);
    ASSERT_EQ(config->SetGopLength(5), S_OK);
    ASSERT_EQ(config->SetIPDistance(1), S_OK);
    const std::string path = MediaTest::TemporaryPath("mpeg-gop5.mpg");
    ASSERT_EQ(graph.ConnectOutput("mpeg", path), S_OK);
    LONG code = 0;
    ASSERT_EQ(graph.RunToEnd(&code), S_OK);
    const VideoProbe probe = ProbeVideo(path);
    EXPECT_EQ(probe.pictureTypes, "IPPPPIPPPPIPPPPIPPPPIPPPPIPPPPIPPPPIPPPPIPPPPIPPPP");
}

TEST(MpegVideoEncoderTest, VersionPicksTheOutputType)
{
    EncoderGraph graph;
    ASSERT_EQ(graph.Create(CLSID_Zrv5MpegVideoEncoder), S_OK);
    ASSERT_EQ(graph.AddSource(TestPictures(2), PictureFormat::RGB24), S_OK);
    ASSERT_EQ(graph.ConnectInput(), S_OK);
    ComPtr<IMpegVideoEncoderConfig> config = graph.Query<IMpegVideoEncoderConfig>(IID_IMpegVideoEncoderConfig);
    const auto offered = [&]() {
        ComPtr<IEnumMediaTypes> types;
        AM_MEDIA_TYPE* type = nullptr;
        MediaType result;
        if (SUCCEEDED(graph.EncoderPin(PINDIR_OUTPUT)->EnumMediaTypes(&types)) &&
            types->Next(1, &type, nullptr) == S_OK) {
            result = *type;
            DeleteMediaType(type);
        }
        return result;
    };
    ASSERT_EQ(config->SetMpegVersion(1), S_OK);
    MediaType type = offered();
    EXPECT_EQ(type.subtype, MEDIASUBTYPE_MPEG1Payload);
    EXPECT_EQ(type.formattype, FORMAT_MPEGVideo);
    ASSERT_EQ(config->SetMpegVersion(2), S_OK);
    type = offered();
    EXPECT_EQ(type.subtype, MEDIASUBTYPE_MPEG2_VIDEO);
    EXPECT_EQ(type.formattype, FORMAT_MPEG2Video);

    ASSERT_EQ(graph.ConnectOutput("mpeg", MediaTest::TemporaryPath("mpeg-connected.mpg")), S_OK);
    EXPECT_EQ(config->SetMpegVersion(1), VFW_E_ALREADY_CONNECTED);
    EXPECT_EQ(config->SetMpegVersion(2), S_OK);
}

struct BadValue {
    const char* name;
    HRESULT (*call)(IMpegVideoEncoderConfig*);
};

TEST(MpegVideoEncoderTest, RefusesValuesItCannotHonour)
{
    EncoderGraph graph;
    ASSERT_EQ(graph.Create(CLSID_Zrv5MpegVideoEncoder), S_OK);
    ComPtr<IMpegVideoEncoderConfig> config = graph.Query<IMpegVideoEncoderConfig>(IID_IMpegVideoEncoderConfig);
    ASSERT_TRUE(config);
    const BadValue cases[] = {
        {"version 3", [](IMpegVideoEncoderConfig* c) { return c->SetMpegVersion(3); }},
        {"profile 2", [](IMpegVideoEncoderConfig* c) { return c->SetProfile(2); }},
        {"level 7", [](IMpegVideoEncoderConfig* c) { return c->SetLevel(7); }},
        {"bit rate 7", [](IMpegVideoEncoderConfig* c) { return c->SetBitRate(7); }},
        {"bit rate 80001", [](IMpegVideoEncoderConfig* c) { return c->SetBitRate(80001); }},
        {"distance 0", [](IMpegVideoEncoderConfig* c) { return c->SetIPDistance(0); }},
        {"distance 9", [](IMpegVideoEncoderConfig* c) { return c->SetIPDistance(9); }},
        {"GOP 0", [](IMpegVideoEncoderConfig* c) { return c->SetGopLength(0); }},
        {"rate control 4", [](IMpegVideoEncoderConfig* c) { return c->SetRateControl(4); }},
    };
    for (const BadValue& bad : cases)
        EXPECT_EQ(bad.call(config.Get()), E_INVALIDARG) << bad.name;
    EXPECT_EQ(config->GetGopLength(nullptr), E_POINTER);
    EXPECT_EQ(config->Reserved15(), E_NOTIMPL);

    // With the input connected the encoder itself judges: a GOP shorter than the I/P distance.
    ASSERT_EQ(graph.AddSource(TestPictures(2), PictureFormat::YV12), S_OK);
    ASSERT_EQ(graph.ConnectInput(), S_OK);
    EXPECT_EQ(config->SetGopLength(2), E_INVALIDARG);
    INT gop = 0;
    EXPECT_EQ(config->GetGopLength(&gop), S_OK);
    EXPECT_EQ(gop, 15);
}

} // namespace
} // namespace VideoEncoderTest
