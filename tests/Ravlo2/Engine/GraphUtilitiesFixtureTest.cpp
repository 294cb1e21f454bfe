// The decoder choice and the stream records on the output pins of the real
// splitters, for small files made with the ffmpeg tool; ffprobe reads the
// same files independently.

#include "Ravlo2/Engine/GraphUtilities.h"

#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/Win32/CodePageText.h"
#include "tests/Support/CommandOutput.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Builds a small filter graph for each sample file and checks what the graph utilities report
// about the streams that come out of its splitter. The table of fixtures drives everything: SetUp
// makes the sample with ffmpeg if it is not there yet, loads it and leaves a graph whose splitter
// has its output pins. One test then compares the splitter class and the decoder found for each
// stream with the table, and the other compares the stream records with what ffprobe says. The
// samples lie in a temporary folder that is shared by the whole suite and removed at its end.
constexpr CLSID CLSID_AsyncReader = {0xE436EBB5, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
constexpr CLSID CLSID_AviSplitter = {0x1B544C20, 0xFD0B, 0x11CE, {0x8C, 0x63, 0x00, 0xAA, 0x00, 0x44, 0xB5, 0x1E}};
constexpr CLSID CLSID_WaveParser = {0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};
constexpr CLSID CLSID_MpegDemuxer = {0x7CEAB443, 0x32F2, 0x4415, {0xB7, 0x00, 0x50, 0xC4, 0x43, 0x34, 0x45, 0x09}};
constexpr CLSID CLSID_FlashDemuxer = {0x98C8DB7E, 0x8E1B, 0x41F3, {0xBB, 0xDE, 0x67, 0x0E, 0x9D, 0x7F, 0xB8, 0xF2}};
constexpr CLSID CLSID_Mp4Source = {0x6A633BD6, 0x10ED, 0x4D82, {0x8D, 0x2B, 0x4D, 0x20, 0x60, 0x46, 0x26, 0x1C}};

// Classes the decoder search is expected to answer with. Different codes may lead to the same
// class: the rows tagged XVID and DX50 and the MPEG-4 video in mp4v.mp4 all expect CLSID_Zrv5.
constexpr CLSID CLSID_Ac3 = {0xA753A1EC, 0x973E, 0x4718, {0xAF, 0x8E, 0xA3, 0xF5, 0x54, 0xD4, 0x5C, 0x44}};
constexpr CLSID CLSID_MpegAudio = {0x56AABF11, 0x9BAA, 0x43A4, {0x8B, 0x31, 0x79, 0x3B, 0xF1, 0xD4, 0x2B, 0xC1}};
constexpr CLSID CLSID_Lpcm = {0xA0669B00, 0x1458, 0x4A68, {0xBD, 0x50, 0x2C, 0x43, 0x46, 0x53, 0xB4, 0x12}};
constexpr CLSID CLSID_G726 = {0x6B2EBB90, 0xADAA, 0x432D, {0x90, 0xCE, 0xDE, 0xEA, 0x62, 0xE0, 0x5D, 0xAE}};
constexpr CLSID CLSID_Aac = {0x717CDBC7, 0xBBE3, 0x4580, {0xB7, 0x42, 0x8E, 0x4A, 0x60, 0xE7, 0xC1, 0xB9}};
constexpr CLSID CLSID_Dts = {0xFD18B7DF, 0x14CD, 0x4B33, {0xBC, 0xC1, 0xA1, 0xBD, 0x88, 0x11, 0x55, 0x21}};
constexpr CLSID CLSID_Acm = {0x6A08CF80, 0x0E18, 0x11CF, {0xA2, 0x4D, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}};
constexpr CLSID CLSID_Zrv5 = {0x4444BBA8, 0x4D61, 0x492B, {0xB6, 0x50, 0xEE, 0x19, 0xB5, 0xE6, 0x98, 0x21}};
constexpr CLSID CLSID_MpegVideo = {0x1D137034, 0xE075, 0x428F, {0x8A, 0x43, 0xC0, 0xC7, 0x3B, 0x7F, 0x66, 0x74}};
constexpr CLSID CLSID_Mjpeg = {0x301056D0, 0x6DFF, 0x11D2, {0x9E, 0xEB, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};
constexpr CLSID CLSID_H264 = {0x872BA198, 0x578D, 0x472D, {0xB9, 0x1A, 0xA2, 0xCD, 0x7F, 0x01, 0x68, 0xC1}};
constexpr CLSID CLSID_H263 = {0xFE3AC0B3, 0xEE36, 0x49E7, {0x9B, 0x11, 0x95, 0x2E, 0xF0, 0x38, 0xFC, 0x20}};

// What the search answers: S_FALSE with no decoder, or S_OK with one of this class.
constexpr CLSID NoDecoder = GUID_NULL;

// One sample: how to make it, how to load it and what to expect from it. The file name must be
// unique, because SetUp reuses a file that already exists under that name and the test name is
// formed from it.
struct Fixture {
    const char* file;
    const char* encode; // ffmpeg output options
    CLSID splitter;     // GUID_NULL: the file reader feeds it; else a source filter of its own
    // Picks the path in SetUp: true loads the file straight into the splitter class, false puts a
    // separate file reader in front and connects the two.
    bool fileSource;
    CLSID video;
    CLSID audio;
    bool tagsKept; // AVI and WAVE keep the file's FOURCC and format tag
};

// Where a row gives no -f option, ffmpeg takes the container from the file extension, so renaming
// a file can change its format. NoDecoder stands for two situations: a PCM stream whose pin exists
// but needs no decoder, and a stream left out with -vn, for which DecoderChoice expects no pin at
// all.
const Fixture Fixtures[] = {
    {"xvid.avi", "-c:v mpeg4 -vtag XVID -c:a libmp3lame", CLSID_AviSplitter, false, CLSID_Zrv5, CLSID_MpegAudio, true},
    {"dx50.avi", "-c:v mpeg4 -vtag DX50 -c:a ac3", CLSID_AviSplitter, false, CLSID_Zrv5, CLSID_Ac3, true},
    {"mjpeg.avi", "-c:v mjpeg -c:a pcm_s16le", CLSID_AviSplitter, false, CLSID_Mjpeg, NoDecoder, true},
    {"h264.avi", "-c:v libx264 -vtag H264 -c:a pcm_alaw -ar 8000 -ac 1", CLSID_AviSplitter, false, CLSID_H264, CLSID_Acm,
     true},
    {"h263.avi", "-s 128x96 -c:v h263 -c:a adpcm_g726 -ar 8000 -ac 1", CLSID_AviSplitter, false, CLSID_H263, CLSID_G726,
     true},
    {"mpeg1.mpg", "-c:v mpeg1video -c:a mp2 -f mpeg", CLSID_MpegDemuxer, false, CLSID_MpegVideo, CLSID_MpegAudio, false},
    {"ac3.vob", "-c:v mpeg2video -c:a ac3 -ar 48000 -f vob", CLSID_MpegDemuxer, false, CLSID_MpegVideo, CLSID_Ac3, false},
    {"lpcm.vob", "-c:v mpeg2video -c:a pcm_dvd -ar 48000 -f vob", CLSID_MpegDemuxer, false, CLSID_MpegVideo, CLSID_Lpcm,
     false},
    {"dts.vob", "-c:v mpeg2video -c:a dca -strict -2 -ar 48000 -f vob", CLSID_MpegDemuxer, false, CLSID_MpegVideo,
     CLSID_Dts, false},
    {"h264.mp4", "-c:v libx264 -c:a aac", CLSID_Mp4Source, true, CLSID_H264, CLSID_Aac, false},
    {"mp4v.mp4", "-c:v mpeg4 -c:a aac", CLSID_Mp4Source, true, CLSID_Zrv5, CLSID_Aac, false},
    {"h263.3gp", "-s 176x144 -c:v h263 -c:a aac -ar 8000 -ac 1", CLSID_Mp4Source, true, CLSID_H263, CLSID_Aac, false},
    // FLV1 is no row of the video table: the renderer trial finds the graph's choice.
    {"flash.flv", "-c:v flv1 -c:a libmp3lame -ar 22050", CLSID_FlashDemuxer, false, CLSID_H263, CLSID_MpegAudio, false},
    {"adpcm.wav", "-vn -c:a adpcm_ms", CLSID_WaveParser, false, NoDecoder, CLSID_Acm, true},
    {"pcm.wav", "-vn -c:a pcm_s16le", CLSID_WaveParser, false, NoDecoder, NoDecoder, true},
};

// The line end that ffprobe prints after a value is cut off, so that results can be compared as
// exact strings and a missing stream gives an empty one.
std::string RunCommand(const std::string& command)
{
    return TestSupport::WithoutTrailingLineEnds(TestSupport::CommandOutput(command));
}

// One field of the first stream of a kind ("v" or "a"), as ffprobe reports it.
std::string Probe(const fs::path& file, const char* stream, const char* field)
{
    // nw=1 and nk=1 drop the section wrapper and the key, which leaves "160" rather than
    // "width=160". The file name stands in single quotes for the shell, so a fixture name must not
    // contain one.
    return RunCommand(std::string("ffprobe -v error -select_streams ") + stream + ":0 -show_entries stream=" + field +
                      " -of default=nw=1:nk=1 '" + file.string() + "'");
}

// A null filter gives GUID_NULL, which equals NoDecoder, so one comparison in DecoderChoice covers
// both a found decoder and none.
CLSID ClassOf(IBaseFilter* filter)
{
    CLSID clsid = GUID_NULL;
    if (filter)
        filter->GetClassID(&clsid);
    return clsid;
}

std::string FourCCText(DWORD code)
{
    // The first character sits in the lowest byte: 0x44495658 is read as 0x58, 0x56, 0x49, 0x44
    // and gives "XVID", the same order that ffprobe prints.
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[static_cast<size_t>(i)] = static_cast<char>((code >> (8 * i)) & 0xFF);
    return text;
}

class SplitterPinTest : public ::testing::TestWithParam<Fixture> {
protected:
    static void SetUpTestSuite()
    {
        // This has to be a writable array, as mkdtemp replaces the X characters in place with the
        // name it chose.
        char pattern[] = "/tmp/ravlo-splitpins-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder = pattern;
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }

    void SetUp() override
    {
        // Paired with CoUninitialize in TearDown, so each test has COM to itself while the sample
        // files outlive it.
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                         graph.ReleaseAndGetVoidAddressOf()));
        const Fixture& fixture = GetParam();
        file = folder / fixture.file;
        // Made once per process, when a case first needs it.
        if (!fs::exists(file)) {
            // Two generated inputs, a test picture and a tone, are cut to 0.6 seconds, about 15
            // frames at 25 per second. The options of the fixture come after the inputs and before
            // the output name, so ffmpeg applies them to the output; -s 128x96 therefore replaces
            // the 160x120 picture size.
            const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i "
                                        "sine=frequency=440:sample_rate=44100 -t 0.6 -shortest " +
                                        std::string(fixture.encode) + " '" + file.string() + "'";
            ASSERT_EQ(0, std::system(command.c_str())) << command;
        }
        const std::u16string path = Utf8ToUtf16(file.string());
        ComPtr<IFileSourceFilter> load;
        // Such a filter is source and splitter in one. After Load there is nothing left to
        // connect, hence the early return.
        if (fixture.fileSource) {
            ASSERT_EQ(S_OK, AddCatalogueFilter(graph, fixture.splitter, u"Source", &splitter));
            ASSERT_EQ(S_OK, splitter.As(IID_IFileSourceFilter, &load));
            ASSERT_EQ(S_OK, load->Load(path.c_str(), nullptr));
            return;
        }
        ComPtr<IBaseFilter> reader;
        ASSERT_EQ(S_OK, CreateFilterByCLSID(&reader, CLSID_AsyncReader));
        ASSERT_EQ(S_OK, reader.As(IID_IFileSourceFilter, &load));
        // The file must be loaded before the pins are connected below, because the splitter reads
        // through the reader during the connection to learn which streams there are.
        ASSERT_EQ(S_OK, load->Load(path.c_str(), nullptr));
        ASSERT_EQ(S_OK, graph->AddFilter(reader, u"File Source"));
        ASSERT_EQ(S_OK, AddCatalogueFilter(graph, fixture.splitter, u"Splitter", &splitter));
        ComPtr<IPin> readerOut;
        ComPtr<IPin> splitterIn;
        ASSERT_EQ(S_OK, GetOutputPin(reader, 0, &readerOut));
        ASSERT_EQ(S_OK, GetInputPin(splitter, 0, &splitterIn));
        // The output pins that the tests look for appear with this connection; without it PinOf
        // would have nothing to find.
        ASSERT_EQ(S_OK, graph->Connect(readerOut, splitterIn));
    }
    void TearDown() override
    {
        // The interfaces must be released before CoUninitialize, so the members are reset here
        // instead of being left to their destructors, which run later.
        splitter.Reset();
        graph.Reset();
        CoUninitialize();
    }

    // The splitter's first output pin that offers the major type, or null.
    ComPtr<IPin> PinOf(REFGUID major)
    {
        // The result code is dropped on purpose: a pin that stays null is the answer for a stream
        // that does not exist, and both tests check for it.
        ComPtr<IPin> pin;
        GetOutputPinWithMediaType(splitter, 0, major, nullptr, &pin);
        return pin;
    }

    static inline fs::path folder;
    fs::path file;
    ComPtr<IGraphBuilder> graph;
    ComPtr<IBaseFilter> splitter;
};

TEST_P(SplitterPinTest, DecoderChoice)
{
    const Fixture& fixture = GetParam();
    CLSID found = GUID_NULL;
    ASSERT_EQ(S_OK, GetSplitterClassID(graph, &found));
    EXPECT_EQ(fixture.splitter, found);
    struct Stream {
        GUID major;
        CLSID expected;
        const char* kind;
    };
    for (const Stream& stream : {Stream{MEDIATYPE_Video, fixture.video, "v"}, Stream{MEDIATYPE_Audio, fixture.audio, "a"}}) {
        const ComPtr<IPin> pin = PinOf(stream.major);
        // ffprobe decides independently whether the stream exists. For the WAVE files the video
        // query comes back empty, and then the splitter must not offer a video pin either.
        if (Probe(file, stream.kind, "codec_type").empty()) {
            EXPECT_EQ(nullptr, pin.Get()) << stream.kind;
            continue;
        }
        ASSERT_NE(nullptr, pin.Get()) << stream.kind;
        ComPtr<IBaseFilter> decoder;
        const HRESULT hr = stream.major == MEDIATYPE_Video ? FindVideoDecoder(graph, pin, &decoder)
                                                           : FindAudioDecoder(graph, pin, &decoder);
        EXPECT_EQ(stream.expected == NoDecoder ? S_FALSE : S_OK, hr) << stream.kind;
        EXPECT_EQ(stream.expected, ClassOf(decoder)) << stream.kind;
        ComPtr<IPin> peer;
        // The search may try connections on the pin. Whatever it tried, the pin has to be free
        // again afterwards so that the caller can connect it to the decoder.
        EXPECT_EQ(VFW_E_NOT_CONNECTED, pin->ConnectedTo(&peer)) << stream.kind;
    }
}

// A missing pin only skips its block here; DecoderChoice is the test that fails when a stream has
// no pin.
TEST_P(SplitterPinTest, StreamRecordsMatchTheProbe)
{
    const Fixture& fixture = GetParam();
    if (const ComPtr<IPin> video = PinOf(MEDIATYPE_Video)) {
        VideoStreamRecord record;
        ASSERT_EQ(S_OK, GetVideoStreamInfo(video, &record));
        EXPECT_EQ(584u, record.cbSize);
        EXPECT_EQ(Probe(file, "v", "width"), std::to_string(record.lWidth));
        // A bitmap header may hold a negative height for a picture stored top-down, while ffprobe
        // reports the plain size.
        EXPECT_EQ(Probe(file, "v", "height"), std::to_string(std::abs(record.lHeight)));
        const std::string rate = Probe(file, "v", "avg_frame_rate");
        // The rate is compared only where ffprobe itself reports exactly 25 frames per second. The
        // tolerance of 0.01 leaves room for rounded frame times, from about 399841 to 400160 units
        // of 100 ns around the exact 400000.
        if (rate == "25/1") {
            EXPECT_NEAR(25.0, record.dFrameRate, 0.01);
        }
        if (fixture.tagsKept) {
            EXPECT_EQ(Probe(file, "v", "codec_tag_string"), FourCCText(record.dwFourCC));
        }
        EXPECT_NE(0u, record.dwAspectX);
        EXPECT_NE(0u, record.dwAspectY);
    }
    if (const ComPtr<IPin> audio = PinOf(MEDIATYPE_Audio)) {
        AudioStreamRecord record;
        ASSERT_EQ(S_OK, GetAudioStreamInfo(audio, &record));
        EXPECT_EQ(552u, record.cbSize);
        EXPECT_EQ(Probe(file, "a", "sample_rate"), std::to_string(record.nSamplesPerSec));
        EXPECT_EQ(Probe(file, "a", "channels"), std::to_string(record.nChannels));
        if (fixture.tagsKept) {
            char tag[16];
            // ffprobe prints the tag as at least four lower-case hex digits, so the MP3 tag 0x55
            // has to be written as "0x0055" to match.
            std::snprintf(tag, sizeof(tag), "0x%04x", record.wFormatTag);
            EXPECT_EQ(Probe(file, "a", "codec_tag"), tag);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SplitterPinTest, ::testing::ValuesIn(Fixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "h264.avi" becomes "h264_avi". Keeping the extension
                             // keeps it apart from "h264_mp4".
                             std::string name = info.param.file;
                             for (char& c : name)
                                 if (c == '.')
                                     c = '_';
                             return name;
                         });

} // namespace
