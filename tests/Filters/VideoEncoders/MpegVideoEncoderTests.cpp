/*
 * Drives the MPEG-1/2 video encoder through filter graphs and checks the program streams it
 * writes, along with its settings interface. The encoding tests feed raw pictures in, apply
 * settings through IMpegVideoEncoderConfig, run the graph to its end and compare what ProbeVideo
 * finds with the numbers asked for. The version has to be settled before the output is connected,
 * because it decides the media type offered there. Other tests stop short of encoding and look at
 * offered types, class identifiers and the error codes for bad values.
 */
#include "EncoderGraph.h"

#include "Filters/ZRV5Mpeg2Codec/MpegVideoEncoderConfig.h"
#include "tests/Media/MediaFixtures.h"

#include "Platform/Com/ComApi.h"
#include "Ravlo2/Engine/CRavloFiltersManager.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <algorithm>
#include <string>
#include <gtest/gtest.h>

namespace VideoEncoderTest {
namespace {

using Media::PictureFormat;

// The chain's sequence: MPEG-1 gets the version, bit rate, GOP, I/P distance
// and CBR; MPEG-2 also its profile and level first.
HRESULT ConfigureLikeTheChain(IMpegVideoEncoderConfig* config, INT version, INT kilobits, INT rateControl)
{
    // The sequence stops at the first call that fails and returns that call's code; settings
    // accepted before it are not rolled back.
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

// Connects the encoder to a program-stream file and runs the graph to its end.
void WriteProgramStream(EncoderGraph& graph, const std::string& path)
{
    // A failed ASSERT leaves only this function, not the test that called it. Callers that go on
    // to probe the file wrap the call in ASSERT_NO_FATAL_FAILURE, so they do not examine a file
    // that was never finished.
    ASSERT_EQ(graph.ConnectOutput("mpeg", path), S_OK);
    LONG code = 0;
    ASSERT_EQ(graph.RunToEnd(&code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    EXPECT_EQ(graph.Sink()->Result(), S_OK);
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
    ASSERT_NO_FATAL_FAILURE(WriteProgramStream(graph, path));

    const VideoProbe probe = ProbeVideo(path);
    EXPECT_EQ(probe.codec, param.codec);
    EXPECT_EQ(probe.width, PICTURE_WIDTH);
    EXPECT_EQ(probe.height, PICTURE_HEIGHT);
    EXPECT_DOUBLE_EQ(probe.frameRate, FRAME_RATE);
    EXPECT_NEAR(probe.duration, 20.0, 1 / FRAME_RATE);
    EXPECT_EQ(probe.frames, 500);
    // The tolerance grows with the target: 1150 kilobits accepts 977.5 to 1322.5, and 800 accepts
    // 680 to 920.
    EXPECT_NEAR(probe.kilobitsPerSecond, param.kilobits, param.kilobits * 0.15);
    if (param.version == 2) {
        EXPECT_EQ(probe.profile, "Main");
        // The constant is compared directly with the level the probe reports, so it has to keep
        // the number that is written in the stream.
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
    // Opens a new enumerator at each call, so the answer belongs to the version set just before.
    // If nothing is offered it returns a default MediaType, which then fails the subtype checks.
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
    // Once the output is connected, a change of version would contradict the media type agreed
    // with the next filter and is refused. Setting the version already in force still succeeds.
    EXPECT_EQ(config->SetMpegVersion(1), VFW_E_ALREADY_CONNECTED);
    EXPECT_EQ(config->SetMpegVersion(2), S_OK);
}

struct RetimeCase {
    const char* name;
    INT version;
    // Time per input picture in units of 100 ns: 357'143 means 10,000,000 / 357,143, or about 28
    // pictures a second.
    REFERENCE_TIME frameLength;
    // The chain links the input before it sets the version; a reconnection comes after.
    bool versionFirst;
    // The rate expected in the stream, as a fraction. For 28 pictures a second MPEG-2 can use
    // 200/7, about 28.57, which is 50 x 4/7; MPEG-1 has no such fractions and takes 30000/1001,
    // about 29.97.
    AVRational codedRate;
};

// MPEG-1 names eight picture rates, MPEG-2 those scaled by small fractions:
// an input at another is coded at the nearest of them with its pictures
// repeated or dropped, keeping the timing.
class MpegRetimeTest : public testing::TestWithParam<RetimeCase> {};

TEST_P(MpegRetimeTest, OtherRatesAreCodedAtTheNearestOwn)
{
    const RetimeCase& param = GetParam();
    RawPictures pictures = TestPictures(2);
    // Only the spacing of the pictures changes. Their count comes from the size of the data, so it
    // stays at 50 and the clip becomes longer or shorter.
    pictures.frameLength = param.frameLength;
    EncoderGraph graph;
    ASSERT_EQ(graph.Create(CLSID_Zrv5MpegVideoEncoder), S_OK);
    ASSERT_EQ(graph.AddSource(pictures, PictureFormat::YV12), S_OK);
    ComPtr<IMpegVideoEncoderConfig> config = graph.Query<IMpegVideoEncoderConfig>(IID_IMpegVideoEncoderConfig);
    ASSERT_TRUE(config);
    // Covers both orders of version and input connection. The cases that differ only in this flag
    // expect the same coded rate, so the choice must not depend on which came first.
    if (param.versionFirst) {
        ASSERT_EQ(config->SetMpegVersion(param.version), S_OK);
    }
    ASSERT_EQ(graph.ConnectInput(), S_OK);
    ASSERT_EQ(ConfigureLikeTheChain(config.Get(), param.version, 1150, MPEG_RATE_CBR), S_OK);
    const std::string path = MediaTest::TemporaryPath(std::string("mpeg-retimed-") + param.name + ".mpg");
    ASSERT_NO_FATAL_FAILURE(WriteProgramStream(graph, path));

    const VideoProbe probe = ProbeVideo(path);
    const double rate = av_q2d(param.codedRate);
    // Worked through for mpeg1_fps15: 50 x 666,667 units are 3.33 seconds, and at 24000/1001 that
    // makes about 80 coded pictures from 50 read. For mpeg1_fps100 it is 0.5 seconds and 30
    // pictures, so 20 are dropped.
    const double seconds = static_cast<double>(pictures.FrameCount() * param.frameLength) / 1e7;
    EXPECT_EQ(probe.codec, param.version == 1 ? "mpeg1video" : "mpeg2video");
    // The program stream's 90 kHz clock blurs rates that are not whole.
    EXPECT_NEAR(probe.frameRate, rate, rate * 1e-3);
    EXPECT_NEAR(probe.duration, seconds, 1 / rate);
    EXPECT_NEAR(static_cast<double>(probe.frames), seconds * rate, 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, MpegRetimeTest,
                         testing::Values(RetimeCase{"mpeg1_fps15", 1, 666'667, false, {24000, 1001}},
                                         RetimeCase{"mpeg1_fps15_version_first", 1, 666'667, true, {24000, 1001}},
                                         RetimeCase{"mpeg1_fps12_5", 1, 800'000, false, {24000, 1001}},
                                         RetimeCase{"mpeg1_fps28", 1, 357'143, false, {30000, 1001}},
                                         RetimeCase{"mpeg1_fps100", 1, 100'000, false, {60, 1}},
                                         RetimeCase{"mpeg1_fps50", 1, 200'000, false, {50, 1}},
                                         RetimeCase{"mpeg2_fps15", 2, 666'667, false, {15, 1}},
                                         RetimeCase{"mpeg2_fps28", 2, 357'143, false, {200, 7}},
                                         RetimeCase{"mpeg2_fps28_version_first", 2, 357'143, true, {200, 7}}),
                         [](const testing::TestParamInfo<RetimeCase>& info) { return std::string(info.param.name); });

// Each class of the module is the encoder and names itself; the catalogue
// creates the settings' class from the module too.
TEST(MpegVideoEncoderTest, EachClassReportsItsOwnIdentifier)
{
    for (const CLSID& clsid : {CLSID_Zrv5MpegVideoEncoder, CLSID_Zrv5MpegVideoCodec}) {
        ComPtr<IBaseFilter> filter;
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   reinterpret_cast<void**>(&filter)),
                  S_OK);
        // Starts as GUID_NULL so that a GetClassID which succeeds without writing anything fails
        // the comparison.
        CLSID reported = GUID_NULL;
        EXPECT_EQ(filter->GetClassID(&reported), S_OK);
        EXPECT_EQ(reported, clsid);
        ComPtr<IMpegVideoEncoderConfig> config;
        EXPECT_EQ(filter->QueryInterface(IID_IMpegVideoEncoderConfig, reinterpret_cast<void**>(&config)), S_OK);
    }
    CRavloFiltersManager catalogue;
    // This must stop the test on null, because the next line builds a string from the pointer.
    ASSERT_NE(catalogue.GetFilterName(CLSID_Zrv5MpegVideoCodec), nullptr);
    EXPECT_EQ(std::u16string(catalogue.GetFilterName(CLSID_Zrv5MpegVideoCodec)), u"ZRV5 MPEG1/2 Vedeo  Codec");
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(catalogue.CreateFilter(&filter, CLSID_Zrv5MpegVideoCodec), S_OK);
    CLSID reported = GUID_NULL;
    EXPECT_EQ(filter->GetClassID(&reported), S_OK);
    EXPECT_EQ(reported, CLSID_Zrv5MpegVideoCodec);
}

struct BadValue {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and receive
    // the interface as their argument.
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
    // Unlike the 0 in the table, 2 is refused for its relation to another setting. Reading back 15
    // shows that the refused value did not replace the old one.
    EXPECT_EQ(config->SetGopLength(2), E_INVALIDARG);
    INT gop = 0;
    EXPECT_EQ(config->GetGopLength(&gop), S_OK);
    EXPECT_EQ(gop, 15);
}

} // namespace
} // namespace VideoEncoderTest
