// Every writer module with each of its file types: a graph from a demuxed
// fixture into the writer, and ffprobe's view of the result.

#include "WriterFixtures.h"
#include "WriterGraph.h"

#include "Media/Filters/MuxInterfaces.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace WriterTest;

namespace {

// One picture's time in seconds, 0.04, as the unit of the tolerances on durations.
constexpr double FRAME = 1.0 / 25;

// One row of the table below. The rows are filled in by position, so a new field belongs at the
// end with a default, or each row has to change.
struct ContainerCase {
    const char* name;
    CLSID writer;
    Fixture fixture;
    // Runs after the writer is created and before any stream is connected, so the file type is
    // settled when the writer judges the input types.
    std::function<HRESULT(WriterGraph&)> configure;
    const char* extension;
    // Looked for inside ffprobe's format name, which can be a list of aliases: the MP4 demuxer
    // reports several names, mp4 among them.
    const char* formatName;
    const char* videoCodec;  // nullptr: no video stream
    const char* audioCodec;
    // Writer input of the audio stream.
    int audioInput = 1;
    // Program streams: the pack size the file is made of; 0 when not checked.
    long long packSize = 0;
    // MP4 family: the file's major brand.
    const char* brand = nullptr;
};

// Wraps a call on one of the writer's interfaces as a step to run later. The lambda outlives this
// function, so it captures iid and call by value; capturing the reference iid this way copies the
// GUID itself. A writer without the interface yields E_NOINTERFACE, which fails the test's
// assertion.
template <class T, class F>
std::function<HRESULT(WriterGraph&)> Configure(REFIID iid, F call)
{
    return [iid, call](WriterGraph& graph) {
        ComPtr<T> settings = graph.Query<T>(iid);
        return settings ? call(settings.Get()) : E_NOINTERFACE;
    };
}

std::function<HRESULT(WriterGraph&)> AviMode(int mode)
{
    return Configure<IWriterFileMode>(IID_IWriterFileMode, [mode](IWriterFileMode* m) { return m->SetFileMode(mode); });
}

std::function<HRESULT(WriterGraph&)> Mp4Type(int type)
{
    return Configure<IMp4WriterSettings>(IID_IMp4WriterSettings,
                                         [type](IMp4WriterSettings* m) { return m->SetFileType(type); });
}

std::function<HRESULT(WriterGraph&)> MpegType(int type)
{
    return Configure<IMpegMuxerSettings>(IID_IMpegMuxerSettings, [type](IMpegMuxerSettings* m) {
        // The reset comes first, so the multiplex type is the last setting made; if the reset
        // fails, its result is returned and no type is set.
        HRESULT hr = m->ResetSettings(0);
        return SUCCEEDED(hr) ? m->SetMultiplexType(type) : hr;
    });
}

std::function<HRESULT(WriterGraph&)> AudioType(const GUID& type)
{
    return Configure<IAudioWriterOutputType>(IID_IAudioWriterOutputType,
                                             [type](IAudioWriterOutputType* m) { return m->SetOutputType(type); });
}

// For a writer with no file type to choose; S_OK satisfies the same assertion as a real setting.
std::function<HRESULT(WriterGraph&)> Nothing()
{
    return [](WriterGraph&) { return S_OK; };
}

// The MP4 rows spell out 1 and 0, the defaults of audioInput and packSize, only to reach brand.
// MPEG layer 2 audio is expected under the format name mp3, since ffprobe reads both layers with
// one demuxer. AudioWave and AudioWma share a fixture but expect different codecs, so the second
// has to encode.
const ContainerCase CASES[] = {
    {"Avi", CLSID_VxAviWriterMS, Fixture::WriterAviMpeg4Mp3, AviMode(WRITER_MODE_AVI), "avi", "avi", "mpeg4", "mp3"},
    {"AviUncompressed", CLSID_VxAviWriterMS, Fixture::WriterAviRawPcm, AviMode(WRITER_MODE_AVI), "avi", "avi", "rawvideo", "pcm_s16le"},
    {"Asf", CLSID_VxAviWriterMS, Fixture::WriterAsfWmv2Wma2, AviMode(WRITER_MODE_ASF), "asf", "asf", "wmv2", "wmav2"},
    {"AsfMpeg4", CLSID_VxAviWriterMS, Fixture::WriterAviMpeg4Mp3, AviMode(WRITER_MODE_ASF), "asf", "asf", "mpeg4", "mp3"},
    {"Mp4", CLSID_VxMp4Writer, Fixture::WriterMp4H264Aac, Mp4Type(MP4_FILE_TYPE_MP4), "mp4", "mp4", "h264", "aac", 1, 0, "isom"},
    {"Psp", CLSID_VxMp4Writer, Fixture::WriterMp4H264Aac, Mp4Type(MP4_FILE_TYPE_PSP), "MP4", "mp4", "h264", "aac", 1, 0, "MSNV"},
    {"ThreeGpp", CLSID_VxMp4Writer, Fixture::WriterMp4H264Aac, Mp4Type(MP4_FILE_TYPE_3GPP), "3gp", "mp4", "h264", "aac", 1, 0, "3gp6"},
    {"ThreeGpp2", CLSID_VxMp4Writer, Fixture::WriterMp4H264Aac, Mp4Type(MP4_FILE_TYPE_3GPP2), "3g2", "mp4", "h264", "aac", 1, 0, "3g2b"},
    {"Flv", CLSID_VxFlvMuxer, Fixture::WriterFlvFlv1Mp3, Nothing(), "flv", "flv", "flv1", "mp3"},
    {"MpegSystem", CLSID_VxMpegMuxer, Fixture::WriterMpegMpeg1Mp2, MpegType(MPEG_MUX_MPEG1), "mpg", "mpeg", "mpeg1video", "mp2", 1, 2048},
    {"VideoCd", CLSID_VxMpegMuxer, Fixture::WriterMpegMpeg1Mp2, MpegType(MPEG_MUX_VCD), "mpg", "mpeg", "mpeg1video", "mp2", 1, 2324},
    {"MpegProgram", CLSID_VxMpegMuxer, Fixture::WriterMpegMpeg2Mp2, MpegType(MPEG_MUX_MPEG2), "mpg", "mpeg", "mpeg2video", "mp2", 1, 2048},
    {"SuperVideoCd", CLSID_VxMpegMuxer, Fixture::WriterMpegMpeg2Mp2, MpegType(MPEG_MUX_SVCD), "mpg", "mpeg", "mpeg2video", "mp2", 1, 2324},
    {"MiniVideoCd", CLSID_VxMpegMuxer, Fixture::WriterMpegMpeg1Mp2, MpegType(MPEG_MUX_MVCD), "mpg", "mpeg", "mpeg1video", "mp2", 1, 2324},
    {"Dvd", CLSID_VxMpegMuxer, Fixture::WriterMpegMpeg2Mp2, MpegType(MPEG_MUX_DVD), "vob", "mpeg", "mpeg2video", "mp2", 1, 2048},
    {"Transport", CLSID_VxMpegMuxer, Fixture::WriterMpegMpeg2Mp2, MpegType(MPEG_MUX_TRANSPORT), "ts", "mpegts", "mpeg2video", "mp2", 1, 188},
    {"AudioMp3", CLSID_VxAudioWriter, Fixture::WriterMp3, AudioType(AUDIO_WRITER_OUTPUT_MPEG), "mp3", "mp3", nullptr, "mp3", 0},
    {"AudioMpegLayer2", CLSID_VxAudioWriter, Fixture::WriterMp2, AudioType(AUDIO_WRITER_OUTPUT_MPEG), "mp2", "mp3", nullptr, "mp2", 1},
    {"AudioOgg", CLSID_VxAudioWriter, Fixture::WriterOggVorbis, AudioType(AUDIO_WRITER_OUTPUT_OGG), "ogg", "ogg", nullptr, "vorbis", 0},
    {"AudioWave", CLSID_VxAudioWriter, Fixture::WriterWavePcm, AudioType(AUDIO_WRITER_OUTPUT_WAVE), "wav", "wav", nullptr, "pcm_s16le", 0},
    {"AudioWma", CLSID_VxAudioWriter, Fixture::WriterWavePcm, AudioType(AUDIO_WRITER_OUTPUT_WMA), "wma", "asf", nullptr, "wmav2", 0},
};

// googletest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const ContainerCase& test, std::ostream* out)
{
    *out << test.name;
}

class ContainerTest : public testing::TestWithParam<ContainerCase> {};

TEST_P(ContainerTest, WritesWhatAnIndependentReaderAccepts)
{
    const ContainerCase& test = GetParam();
    const std::string fixture = FixturePath(test.fixture);
    ASSERT_FALSE(fixture.empty());
    // The fixture is probed too, so that duration, sample rate and channels are compared with what
    // went in and not with constants.
    const ProbedFile source = ProbeFile(fixture);
    const std::string output = OutputPath(std::string(test.name) + "." + test.extension);

    WriterGraph graph;
    ASSERT_EQ(S_OK, graph.Create(test.writer));
    ASSERT_EQ(S_OK, test.configure(graph));
    ASSERT_EQ(S_OK, graph.AddSource(fixture));
    // A case without a video codec leaves the video input alone, and only its audio is connected
    // and checked.
    if (test.videoCodec) {
        ASSERT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Video, 0));
    }
    ASSERT_EQ(S_OK, graph.ConnectStream(MEDIATYPE_Audio, test.audioInput));
    ASSERT_EQ(S_OK, graph.SetFileName(output));
    LONG code = 0;
    ASSERT_EQ(S_OK, graph.RunToEnd(&code));
    EXPECT_EQ(EC_COMPLETE, code);
    LONGLONG position = 0;
    ASSERT_EQ(S_OK, graph.Query<IMediaSeeking>(IID_IMediaSeeking)->GetCurrentPosition(&position));
    // Positions are in units of 100 ns, so 1e7 of them make a second. The allowance of three
    // pictures is 0.12 s.
    EXPECT_NEAR(source.duration, position / 1e7, 3 * FRAME);
    LPOLESTR name = nullptr;
    ASSERT_EQ(S_OK, graph.Query<IFileSinkFilter>(IID_IFileSinkFilter)->GetCurFile(&name, nullptr));
    EXPECT_EQ(std::u16string(output.begin(), output.end()), std::u16string(name));
    // The writer hands out the name in COM task memory, which the caller has to free.
    CoTaskMemFree(name);
    // The writer must leave before the probe: the end of a run does not complete the file, since a
    // later run may add to it. The result also carries an error the writer met on the way.
    ASSERT_EQ(S_OK, graph.RemoveWriter());

    const ProbedFile written = ProbeFile(output);
    ASSERT_TRUE(written.ok) << output;
    EXPECT_NE(std::string::npos, written.formatName.find(test.formatName)) << written.formatName;
    EXPECT_NEAR(source.duration, written.duration, 2 * FRAME);
    if (test.packSize > 0) {
        // The file must consist of whole packs: with packs of 2048 bytes, 20'480 bytes are ten
        // packs, while 20'481 leave a remainder of 1.
        EXPECT_EQ(0, FileSize(output) % test.packSize);
    }
    if (test.brand) {
        // The tag is looked for before it is read, as at would throw for a missing one and hide
        // the mismatch.
        EXPECT_EQ(test.brand, written.tags.count("major_brand") ? written.tags.at("major_brand") : "");
    }
    if (test.videoCodec) {
        const ProbedStream* video = written.Stream("video");
        ASSERT_NE(nullptr, video);
        EXPECT_EQ(test.videoCodec, video->Field("codec_name"));
        EXPECT_EQ(FIXTURE_WIDTH, video->IntField("width"));
        EXPECT_EQ(FIXTURE_HEIGHT, video->IntField("height"));
        // ASF keeps no average rate; the timestamps' rate is there.
        const double average = video->RateField("avg_frame_rate");
        EXPECT_NEAR(25.0, average > 0 ? average : video->RateField("r_frame_rate"), 0.5);
    }
    const ProbedStream* audio = written.Stream("audio");
    const ProbedStream* sourceAudio = source.Stream("audio");
    ASSERT_NE(nullptr, audio);
    ASSERT_NE(nullptr, sourceAudio);
    EXPECT_EQ(test.audioCodec, audio->Field("codec_name"));
    EXPECT_EQ(sourceAudio->IntField("sample_rate"), audio->IntField("sample_rate"));
    EXPECT_EQ(sourceAudio->IntField("channels"), audio->IntField("channels"));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Writers, ContainerTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<ContainerCase>& info) { return info.param.name; });

} // namespace
