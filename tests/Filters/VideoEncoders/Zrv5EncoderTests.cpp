/*
 * Exercises the MPEG-4 part 2 encoder, whose settings travel as one Zrv5EncoderBlock through
 * ExchangeParameters. Zrv5Graph bundles the usual path: Open creates the encoder, connects the
 * input and obtains the configuration interface, then Encode sends a block, connects an AVI output
 * and runs to the end. The block normally goes in before the output is connected, because its tag
 * and size shape the output type. Results are judged from the finished file, by ProbeVideo, by the
 * ffmpeg tools and by reading the AVI header directly.
 */
#include "EncoderGraph.h"

#include "Filters/zrv5_dshow/Zrv5EncoderBlock.h"
#include "Filters/zrv5_dshow/Zrv5Configuration.h"
#include "tests/Media/MediaFixtures.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <gtest/gtest.h>

namespace VideoEncoderTest {
namespace {

using Media::PictureFormat;

// The chain's exchange: read the current block, send the new one, read it back.
HRESULT SendBlock(IZrv5Configuration* config, Zrv5EncoderBlock block)
{
    // The version field is set before the read, as in the other reads into a zeroed block here.
    // What this first read returns is not used; it must merely succeed.
    Zrv5EncoderBlock current = {};
    current.version = 5;
    HRESULT hr = config->ExchangeParameters(ZRV5_CONFIGURATION_READ, &current, 0);
    if (SUCCEEDED(hr))
        hr = config->ExchangeParameters(ZRV5_CONFIGURATION_WRITE, &block, 0);
    // block was passed by value, so the read back overwrites this function's copy and the caller's
    // block stays as it was sent.
    if (SUCCEEDED(hr))
        hr = config->ExchangeParameters(ZRV5_CONFIGURATION_READ, &block, 0);
    return hr;
}

Zrv5EncoderBlock BitRateBlock(INT kilobits, INT pass = ZRV5_PASS_SINGLE, const std::string& path = "")
{
    Zrv5EncoderBlock block = DefaultZrv5EncoderBlock();
    block.kilobits = kilobits;
    block.pass = pass;
    // Copies at most one byte less than the field holds and pads with zeros, so the last byte
    // keeps the default block's value. A longer path is cut off without an error.
    std::strncpy(block.statisticsPath, path.c_str(), sizeof block.statisticsPath - 1);
    return block;
}

// Open has to succeed before Encode is called, since Encode uses config without checking it.
// Encode may be called again on the same graph with another block and file, which is how the two
// passes share one encoder.
class Zrv5Graph : public EncoderGraph {
public:
    HRESULT Open(int seconds) { return Open(TestPictures(seconds)); }
    HRESULT Open(const RawPictures& pictures)
    {
        HRESULT hr = Create(CLSID_Zrv5VideoEncoder);
        if (SUCCEEDED(hr))
            hr = AddSource(pictures, PictureFormat::YV12);
        if (SUCCEEDED(hr))
            hr = ConnectInput();
        config = Query<IZrv5Configuration>(IID_IZrv5Configuration);
        // An earlier failure keeps its own code; E_NOINTERFACE is reported when the graph was
        // built but the encoder lacks the configuration interface.
        return SUCCEEDED(hr) && !config ? E_NOINTERFACE : hr;
    }
    HRESULT Encode(const Zrv5EncoderBlock& block, const std::string& path)
    {
        HRESULT hr = SendBlock(config.Get(), block);
        if (SUCCEEDED(hr))
            hr = ConnectOutput("avi", path);
        LONG code = 0;
        if (SUCCEEDED(hr))
            hr = RunToEnd(&code);
        // A run can succeed as a call and still end with an event other than completion; that
        // becomes E_FAIL, so callers need to test only one result.
        return SUCCEEDED(hr) && code != EC_COMPLETE ? E_FAIL : hr;
    }

    ComPtr<IZrv5Configuration> config;
};

// The fccHandler of the first "strh" chunk of type "vids" in an AVI file.
std::string VideoStreamHandler(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string header = "vids";
    // After the four letters of "strh" come four bytes of chunk size, then the stream type and
    // then the handler: a chunk at 100 has its type at 108 and its handler at 112. Streams of
    // other types are passed over, and a file without a video stream gives an empty string.
    for (size_t at = bytes.find("strh"); at != std::string::npos; at = bytes.find("strh", at + 1))
        if (bytes.compare(at + 8, header.size(), header) == 0)
            return bytes.substr(at + 12, 4);
    return {};
}

// Pictures the ffmpeg tool decodes with its MPEG-4 part 2 decoder forced.
int DecodedFrames(const std::string& path)
{
    // Placed before -i, the option picks the decoder for the input, so tags unknown to ffmpeg
    // decode as well. The framecrc output has one line for each picture, plus header lines that
    // begin with '#' and are not counted.
    std::istringstream lines(MediaTest::CommandOutput("ffmpeg -v error -c:v mpeg4 -i '" + path + "' -f framecrc -"));
    int frames = 0;
    for (std::string line; std::getline(lines, line);)
        frames += !line.empty() && line[0] != '#';
    return frames;
}

struct FourCCCase {
    INT index;
    const char* tag;
    // ffprobe names the codec from the tag only for the tags it has heard of.
    bool knownToFFmpeg;
};

class Zrv5FourCCTest : public testing::TestWithParam<FourCCCase> {};

TEST_P(Zrv5FourCCTest, TheBlockNamesTheOutputType)
{
    Zrv5Graph graph;
    ASSERT_EQ(graph.Open(1), S_OK);
    Zrv5EncoderBlock block = BitRateBlock(400);
    block.fourcc = GetParam().index;
    ASSERT_EQ(SendBlock(graph.config.Get(), block), S_OK);
    const std::string path = MediaTest::TemporaryPath(std::string("zrv5-") + GetParam().tag + ".avi");
    ASSERT_EQ(graph.ConnectOutput("avi", path), S_OK);
    MediaType connected;
    ASSERT_EQ(graph.EncoderPin(PINDIR_OUTPUT)->ConnectionMediaType(&connected), S_OK);
    const char* tag = GetParam().tag;
    // MAKEFOURCC puts the first letter in the lowest byte, so the tag reads in its normal order in
    // the file.
    const DWORD fourcc = MAKEFOURCC(tag[0], tag[1], tag[2], tag[3]);
    EXPECT_EQ(connected.subtype, MediaSubtypeFromFourCC(fourcc));
    const auto* info = connected.FormatAs<VIDEOINFOHEADER>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->bmiHeader.biCompression, fourcc);
    // The decoder's configuration: the VOL header after the bitmap header.
    EXPECT_GT(info->bmiHeader.biSize, sizeof(BITMAPINFOHEADER));

    LONG code = 0;
    ASSERT_EQ(graph.RunToEnd(&code), S_OK);
    const VideoProbe probe = ProbeVideo(path);
    if (GetParam().knownToFFmpeg) {
        EXPECT_EQ(probe.codec, "mpeg4");
    }
    // The bitmap header's compression and the stream header's handler.
    EXPECT_EQ(probe.codecTag, tag);
    EXPECT_EQ(VideoStreamHandler(path), tag);
    // Whatever the tag, the stream is MPEG-4 part 2 that decodes whole.
    EXPECT_EQ(DecodedFrames(path), 25);
}

INSTANTIATE_TEST_SUITE_P(Indexes, Zrv5FourCCTest,
                         testing::Values(FourCCCase{0, "ZRV5", false}, FourCCCase{1, "DX50", true},
                                         FourCCCase{2, "XVID", true}, FourCCCase{3, "MP4V", true},
                                         FourCCCase{4, "MP4S", true}),
                         [](const testing::TestParamInfo<FourCCCase>& info) { return std::string(info.param.tag); });

TEST(Zrv5EncoderTest, BFramesQuarterPelAndKeyFrameInterval)
{
    Zrv5Graph graph;
    ASSERT_EQ(graph.Open(2), S_OK);
    Zrv5EncoderBlock block = BitRateBlock(500);
    block.bFrames = 1;
    block.numBFrames = 2;
    block.quarterPel = 1;
    block.keyFrameInterval = 10;
    const std::string path = MediaTest::TemporaryPath("zrv5-bframes.avi");
    ASSERT_EQ(graph.Encode(block, path), S_OK);
    const VideoProbe probe = ProbeVideo(path);
    EXPECT_EQ(probe.frames, 50);
    // With numBFrames at 2, a pair of B pictures has to occur somewhere and a run of three must
    // not.
    EXPECT_NE(probe.pictureTypes.find("BB"), std::string::npos) << probe.pictureTypes;
    EXPECT_EQ(probe.pictureTypes.find("BBB"), std::string::npos) << probe.pictureTypes;
    // At least one key frame in every 10 pictures.
    const auto keys = std::count(probe.pictureTypes.begin(), probe.pictureTypes.end(), 'I');
    // 50 pictures / 10 = 5 key frames at least. More are allowed, since the interval is an upper
    // limit on the distance between them.
    EXPECT_GE(keys, 5) << probe.pictureTypes;
    const std::string flags = MediaTest::CommandOutput("ffprobe -v error -show_entries stream=profile -of csv=p=0 '" +
                                                       path + "'");
    // B pictures and quarter-pel motion are not part of MPEG-4's Simple profile, so the stream
    // must declare Advanced Simple.
    EXPECT_NE(flags.find("Advanced Simple"), std::string::npos) << flags;
}

TEST(Zrv5EncoderTest, ResizeChangesTheOutputTypeAndReconnectTakesIt)
{
    Zrv5Graph graph;
    ASSERT_EQ(graph.Open(1), S_OK);
    const std::string path = MediaTest::TemporaryPath("zrv5-resized.avi");
    // Here the output is connected before the block is sent, the reverse of Encode. The existing
    // connection therefore still carries the old size, and Reconnect is needed to agree on 160 x
    // 120 before the run.
    ASSERT_EQ(graph.ConnectOutput("avi", path), S_OK);
    Zrv5EncoderBlock block = BitRateBlock(300);
    block.resize = 1;
    block.resizeMethod = ZRV5_RESIZE_SHARP;
    block.resizeWidth = 160;
    block.resizeHeight = 120;
    ASSERT_EQ(SendBlock(graph.config.Get(), block), S_OK);
    ComPtr<IFilterGraph> filterGraph;
    ASSERT_EQ(graph.Graph()->QueryInterface(IID_IFilterGraph, reinterpret_cast<void**>(&filterGraph)), S_OK);
    ASSERT_EQ(filterGraph->Reconnect(graph.EncoderPin(PINDIR_OUTPUT)), S_OK);
    MediaType connected;
    ASSERT_EQ(graph.EncoderPin(PINDIR_OUTPUT)->ConnectionMediaType(&connected), S_OK);
    const auto* info = connected.FormatAs<VIDEOINFOHEADER>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->bmiHeader.biWidth, 160);
    EXPECT_EQ(info->bmiHeader.biHeight, 120);

    LONG code = 0;
    ASSERT_EQ(graph.RunToEnd(&code), S_OK);
    const VideoProbe probe = ProbeVideo(path);
    EXPECT_EQ(probe.width, 160);
    EXPECT_EQ(probe.height, 120);
}

TEST(Zrv5EncoderTest, QuantizerModeFollowsTheQuantizer)
{
    // The bit rate is 100 in both blocks, so a difference between the files comes from the
    // quantizer. Failure returns -1.0 and not -1, because all returns of the lambda must have the
    // same type.
    const auto rate = [](float quantizer, const char* name) {
        Zrv5Graph graph;
        Zrv5EncoderBlock block = BitRateBlock(100);
        block.useQuantizer = 1;
        block.quantizer = quantizer;
        const std::string path = MediaTest::TemporaryPath(name);
        if (graph.Open(1) != S_OK || graph.Encode(block, path) != S_OK)
            return -1.0;
        return ProbeVideo(path).kilobitsPerSecond;
    };
    const double fine = rate(2.0f, "zrv5-q2.avi");
    const double coarse = rate(20.0f, "zrv5-q20.avi");
    // Rules out a failed coarse run, whose -1 would turn the next line into a comparison with -3
    // that any real rate passes.
    ASSERT_GT(coarse, 0);
    EXPECT_GT(fine, 3 * coarse);
}

// Distance from the target as a share of it, without regard to direction: 330 and 270 against 300
// both give 0.1.
double Deviation(double rate, double target)
{
    return std::fabs(rate - target) / target;
}

TEST(Zrv5EncoderTest, TwoPassesLandCloserToTheBitRateThanOne)
{
    constexpr INT TARGET = 300;
    Zrv5Graph single;
    ASSERT_EQ(single.Open(ComplexityStepPictures()), S_OK);
    const std::string onePass = MediaTest::TemporaryPath("zrv5-one-pass.avi");
    ASSERT_EQ(single.Encode(BitRateBlock(TARGET), onePass), S_OK);
    const double singleRate = ProbeVideo(onePass).kilobitsPerSecond;

    // One encoder for both passes, as the chain keeps it in the graph.
    Zrv5Graph graph;
    ASSERT_EQ(graph.Open(ComplexityStepPictures()), S_OK);
    const std::string statistics = MediaTest::TemporaryPath("zrv5-passes.log");
    ASSERT_EQ(graph.Encode(BitRateBlock(TARGET, ZRV5_PASS_FIRST, statistics), MediaTest::TemporaryPath("zrv5-p1.avi")),
              S_OK);
    // The first pass must leave its statistics on disk by the time the run has ended, since the
    // second pass reads them from this path.
    ASSERT_TRUE(std::filesystem::exists(statistics));
    EXPECT_GT(std::filesystem::file_size(statistics), 0u);

    // The second block starts from what the encoder reports, so the bit rate and the statistics
    // path carry over and only the pass is changed.
    Zrv5EncoderBlock second = {};
    second.version = 5;
    ASSERT_EQ(graph.config->ExchangeParameters(ZRV5_CONFIGURATION_READ, &second, 0), S_OK);
    EXPECT_STREQ(second.statisticsPath, statistics.c_str());
    second.pass = ZRV5_PASS_SECOND;
    const std::string twoPass = MediaTest::TemporaryPath("zrv5-two-pass.avi");
    ASSERT_EQ(graph.Encode(second, twoPass), S_OK);
    const VideoProbe probe = ProbeVideo(twoPass);
    EXPECT_EQ(probe.frames, 500);
    EXPECT_NEAR(probe.duration, 20.0, 1 / FRAME_RATE);
    // Accepts 255 to 345 kilobits. The comparison after it is strict, so two passes that merely
    // equal the single pass fail.
    EXPECT_NEAR(probe.kilobitsPerSecond, TARGET, TARGET * 0.15);
    EXPECT_LT(Deviation(probe.kilobitsPerSecond, TARGET), Deviation(singleRate, TARGET))
        << "one pass " << singleRate << ", two passes " << probe.kilobitsPerSecond;
}

TEST(Zrv5EncoderTest, SecondPassWithoutStatisticsFailsToStart)
{
    Zrv5Graph graph;
    ASSERT_EQ(graph.Open(1), S_OK);
    const std::string missing = MediaTest::TemporaryPath("zrv5-missing.log");
    // Neither the block nor the connection is refused for the missing file. The error appears when
    // the graph is paused and the encoder has to start, and it must reach the caller as the file
    // error itself.
    ASSERT_EQ(SendBlock(graph.config.Get(), BitRateBlock(300, ZRV5_PASS_SECOND, missing)), S_OK);
    ASSERT_EQ(graph.ConnectOutput("avi", MediaTest::TemporaryPath("zrv5-never.avi")), S_OK);
    EXPECT_EQ(graph.Control()->Pause(), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

// change spoils a block that is otherwise valid, so a refusal can be traced to the fields it
// touches.
struct BadBlock {
    const char* name;
    void (*change)(Zrv5EncoderBlock&);
};

TEST(Zrv5EncoderTest, RefusesBlocksItCannotHonour)
{
    Zrv5Graph graph;
    ASSERT_EQ(graph.Open(1), S_OK);
    IZrv5Configuration* config = graph.config.Get();
    const BadBlock cases[] = {
        {"version 4", [](Zrv5EncoderBlock& b) { b.version = 4; }},
        {"pass 3", [](Zrv5EncoderBlock& b) { b.pass = 3; }},
        {"first pass without a path", [](Zrv5EncoderBlock& b) { b.pass = ZRV5_PASS_FIRST; }},
        {"path without its end", [](Zrv5EncoderBlock& b) {
             b.pass = ZRV5_PASS_FIRST;
             // Fills the whole field and leaves no terminating zero, so the encoder has to find
             // the missing end within the field's own size.
             std::memset(b.statisticsPath, 'a', sizeof b.statisticsPath);
         }},
        {"bit rate 0", [](Zrv5EncoderBlock& b) { b.kilobits = 0; }},
        {"quantizer 40", [](Zrv5EncoderBlock& b) {
             // The quantizer is switched on as well, so that its value takes part in the encoding;
             // the B-frame and resize cases set their switches for the same reason.
             b.useQuantizer = 1;
             b.quantizer = 40.0f;
         }},
        {"6 B-frames", [](Zrv5EncoderBlock& b) {
             b.bFrames = 1;
             b.numBFrames = 6;
         }},
        {"FOURCC 5", [](Zrv5EncoderBlock& b) { b.fourcc = 5; }},
        {"key frames 0", [](Zrv5EncoderBlock& b) { b.keyFrameInterval = 0; }},
        {"resize to 0 x 120", [](Zrv5EncoderBlock& b) {
             b.resize = 1;
             b.resizeHeight = 120;
         }},
    };
    for (const BadBlock& bad : cases) {
        // Each case gets a new block, so one bad value does not carry over into the next.
        Zrv5EncoderBlock block = BitRateBlock(300);
        bad.change(block);
        EXPECT_EQ(config->ExchangeParameters(ZRV5_CONFIGURATION_WRITE, &block, 0), E_INVALIDARG) << bad.name;
    }
    Zrv5EncoderBlock block = BitRateBlock(300);
    EXPECT_EQ(config->ExchangeParameters(4, &block, 0), E_INVALIDARG);
    EXPECT_EQ(config->ExchangeParameters(ZRV5_CONFIGURATION_READ, nullptr, 0), E_POINTER);
    Zrv5EncoderBlock current = {};
    current.version = 5;
    ASSERT_EQ(config->ExchangeParameters(ZRV5_CONFIGURATION_READ, &current, 0), S_OK);
    // None of the refused blocks may have been taken over: the encoder still reports its default
    // 128 kilobits and not the 300 that they carried.
    EXPECT_EQ(std::memcmp(&current, &block, sizeof block) == 0, false);
    EXPECT_EQ(current.kilobits, 128);

    ASSERT_EQ(graph.ConnectOutput("avi", MediaTest::TemporaryPath("zrv5-paused.avi")), S_OK);
    ASSERT_EQ(graph.Control()->Pause(), S_OK);
    // The block itself has nothing wrong with it, so the error must name the paused state and not
    // an invalid argument.
    EXPECT_EQ(config->ExchangeParameters(ZRV5_CONFIGURATION_WRITE, &block, 0), VFW_E_WRONG_STATE);
}

} // namespace
} // namespace VideoEncoderTest
