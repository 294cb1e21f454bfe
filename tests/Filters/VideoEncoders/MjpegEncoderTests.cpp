/*
 * Runs the MJPEG encoder filter inside a filter graph and judges the AVI files it writes. The
 * encoding tests follow a fixed order: create the encoder, add a raw picture source, connect the
 * input, set the rate where a test needs it, connect the output and run to the end. ProbeVideo
 * then reads the finished file back for codec, size, timing and bit rate. Refusals and offered
 * media types are checked on the live filter instead, without probing a file.
 */
#include "EncoderGraph.h"

#include "Filters/ZRV5MJPEGCodec/MjpegEncoderConfig.h"
#include "tests/Media/MediaFixtures.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <gtest/gtest.h>

namespace VideoEncoderTest {
namespace {

using Media::PictureFormat;

struct MjpegCase {
    const char* name;
    PictureFormat format;
    bool videoInfo2;
};

class MjpegInputTest : public testing::TestWithParam<MjpegCase> {};

// The chain links the encoder with RGB pictures; the other formats come straight from decoders.
TEST_P(MjpegInputTest, EncodesEveryPictureAsKeyFrame)
{
    const MjpegCase& param = GetParam();
    EncoderGraph graph;
    ASSERT_EQ(graph.Create(CLSID_Zrv5MjpegEncoder), S_OK);
    ASSERT_EQ(graph.AddSource(TestPictures(2), param.format, param.videoInfo2), S_OK);
    ASSERT_EQ(graph.ConnectInput(), S_OK);
    // The case name is part of the file name, so the cases do not write over each other's output.
    const std::string path = MediaTest::TemporaryPath(std::string("mjpeg-") + param.name + ".avi");
    ASSERT_EQ(graph.ConnectOutput("avi", path), S_OK);
    LONG code = 0;
    ASSERT_EQ(graph.RunToEnd(&code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    EXPECT_EQ(graph.Sink()->Result(), S_OK);

    const VideoProbe probe = ProbeVideo(path);
    EXPECT_EQ(probe.codec, "mjpeg");
    EXPECT_EQ(probe.codecTag, "MJPG");
    EXPECT_EQ(probe.width, PICTURE_WIDTH);
    EXPECT_EQ(probe.height, PICTURE_HEIGHT);
    EXPECT_DOUBLE_EQ(probe.frameRate, FRAME_RATE);
    EXPECT_NEAR(probe.duration, 2.0, 1 / FRAME_RATE);
    // Two seconds at 25 pictures a second make 2 x 25 = 50; a picture lost at the end of the
    // stream would show here.
    EXPECT_EQ(probe.frames, 50);
    EXPECT_EQ(probe.pictureTypes.find_first_not_of('I'), std::string::npos) << probe.pictureTypes;
}

INSTANTIATE_TEST_SUITE_P(Formats, MjpegInputTest,
                         testing::Values(MjpegCase{"rgb32", PictureFormat::RGB32, false},
                                         MjpegCase{"rgb24_vih2", PictureFormat::RGB24, true},
                                         MjpegCase{"yuy2", PictureFormat::YUY2, false},
                                         MjpegCase{"yv12_vih2", PictureFormat::YV12, true}),
                         [](const testing::TestParamInfo<MjpegCase>& info) { return std::string(info.param.name); });

// Returns the bit rate measured in the finished file, or -1 when a step fails, because gtest's
// ASSERT macros cannot be used in a function that returns a value. Callers must make sure that -1
// cannot satisfy their own comparison.
double EncodeMjpeg(int seconds, INT mode, INT kilobits, const std::string& name)
{
    EncoderGraph graph;
    if (graph.Create(CLSID_Zrv5MjpegEncoder) != S_OK ||
        graph.AddSource(TestPictures(seconds), PictureFormat::RGB32) != S_OK || graph.ConnectInput() != S_OK)
        return -1;
    ComPtr<IMjpegEncoderConfig> config = graph.Query<IMjpegEncoderConfig>(IID_IMjpegEncoderConfig);
    // The chain's calls: method 5 with 1, method 7 with the bit rate.
    if (!config || config->SetRateMode(mode) != S_OK || config->SetBitRate(kilobits) != S_OK)
        return -1;
    const std::string path = MediaTest::TemporaryPath(name);
    LONG code = 0;
    if (graph.ConnectOutput("avi", path) != S_OK || graph.RunToEnd(&code) != S_OK || code != EC_COMPLETE)
        return -1;
    const VideoProbe probe = ProbeVideo(path);
    EXPECT_NEAR(probe.duration, seconds, 1 / FRAME_RATE);
    return probe.kilobitsPerSecond;
}

TEST(MjpegEncoderTest, BitRateModeLandsNearTheTarget)
{
    const double rate = EncodeMjpeg(20, MJPEG_RATE_BITRATE, 2000, "mjpeg-2000.avi");
    // Fifteen percent either way allows 1700 to 2300 kilobits, so the -1 of a failed run does not
    // pass.
    EXPECT_NEAR(rate, 2000, 2000 * 0.15);
}

TEST(MjpegEncoderTest, QualityModeIgnoresTheBitRate)
{
    const double quality = EncodeMjpeg(2, MJPEG_RATE_QUALITY, 300, "mjpeg-quality.avi");
    const double limited = EncodeMjpeg(2, MJPEG_RATE_BITRATE, 300, "mjpeg-300.avi");
    // Without this check two failed runs would pass the next line, since -1 is greater than 2 x -1
    // = -2.
    ASSERT_GT(limited, 0);
    EXPECT_GT(quality, 2 * limited);
}

TEST(MjpegEncoderTest, RefusesWhatItCannotDo)
{
    EncoderGraph graph;
    ASSERT_EQ(graph.Create(CLSID_Zrv5MjpegEncoder), S_OK);
    ComPtr<IMjpegEncoderConfig> config = graph.Query<IMjpegEncoderConfig>(IID_IMjpegEncoderConfig);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->SetRateMode(2), E_INVALIDARG);
    EXPECT_EQ(config->SetBitRate(0), E_INVALIDARG);
    EXPECT_EQ(config->SetBitRate(500001), E_INVALIDARG);
    EXPECT_EQ(config->GetBitRate(nullptr), E_POINTER);
    EXPECT_EQ(config->Reserved3(), E_NOTIMPL);
    // The refused calls above must leave no trace: 2000 and quality mode are what an encoder holds
    // before any setting is accepted.
    INT value = 0;
    EXPECT_EQ(config->GetBitRate(&value), S_OK);
    EXPECT_EQ(value, 2000);
    EXPECT_EQ(config->GetRateMode(&value), S_OK);
    EXPECT_EQ(value, MJPEG_RATE_QUALITY);

    ASSERT_EQ(graph.AddSource(TestPictures(2), PictureFormat::RGB32), S_OK);
    ASSERT_EQ(graph.ConnectInput(), S_OK);
    ASSERT_EQ(graph.ConnectOutput("avi", MediaTest::TemporaryPath("mjpeg-paused.avi")), S_OK);
    // Pausing takes the graph out of the stopped state. From then on the bit rate can be read but
    // not written, and the refused 1000 must not be stored.
    ASSERT_EQ(graph.Control()->Pause(), S_OK);
    EXPECT_EQ(config->SetBitRate(1000), VFW_E_WRONG_STATE);
    EXPECT_EQ(config->GetBitRate(&value), S_OK);
    EXPECT_EQ(value, 2000);
}

TEST(MjpegEncoderTest, OutputListsMjpgOnceTheInputIsConnected)
{
    EncoderGraph graph;
    ASSERT_EQ(graph.Create(CLSID_Zrv5MjpegEncoder), S_OK);
    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(graph.EncoderPin(PINDIR_OUTPUT)->EnumMediaTypes(&types), S_OK);
    AM_MEDIA_TYPE* type = nullptr;
    EXPECT_NE(types->Next(1, &type, nullptr), S_OK);

    ASSERT_EQ(graph.AddSource(TestPictures(2), PictureFormat::RGB24), S_OK);
    ASSERT_EQ(graph.ConnectInput(), S_OK);
    types.Reset();
    ASSERT_EQ(graph.EncoderPin(PINDIR_OUTPUT)->EnumMediaTypes(&types), S_OK);
    ASSERT_EQ(types->Next(1, &type, nullptr), S_OK);
    // The wrapper is filled before DeleteMediaType frees the enumerator's structure, so the checks
    // below must read the wrapper and not type.
    MediaType offered(*type);
    DeleteMediaType(type);
    EXPECT_EQ(offered.subtype, MediaSubtypeFromFourCC(MAKEFOURCC('M', 'J', 'P', 'G')));
    EXPECT_EQ(offered.formattype, FORMAT_VideoInfo);
}

} // namespace
} // namespace VideoEncoderTest
