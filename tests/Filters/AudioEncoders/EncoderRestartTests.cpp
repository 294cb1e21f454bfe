// Audio encoders across a seek while running (a flush) and across the stop
// and new run with which the batch worker moves to a job's next segment.

#include "AudioEncoderGraph.h"

#include "../../Media/MediaFixtures.h"
#include "Filters/VxADPCMCodec/AdpcmCodecConfig.h"
#include "Filters/VxLameWrapper/LameEncoderConfig.h"
#include "Filters/VxOggVorbisEncoder/VorbisEncoderConfig.h"
#include "Filters/ZRV5AACEncoder/AacEncoderConfig.h"
#include "Filters/ZRV5AMREncoder/AmrEncoderClass.h"
#include "Filters/ZRV5MpegAudioCodec/MpegLayer2EncoderConfig.h"
#include "Media/Filters/MuxInterfaces.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

namespace {

using audioenctest::Configure;
using audioenctest::EncoderGraph;
using MediaTest::ProbeEntry;
using MediaTest::TemporaryPath;

constexpr REFERENCE_TIME SECOND = 10'000'000;

Configure AdpcmFormat(WORD tag)
{
    return [tag](IBaseFilter* codec) {
        ComPtr<AdpcmCodecConfig> config;
        const HRESULT hr = ComPtr<IBaseFilter>(codec).As(IID_AdpcmCodecConfig, &config);
        return FAILED(hr) ? hr : config->SetEncoderFormat(tag);
    };
}

Configure AudioWriterOutput(const GUID& type)
{
    return [type](IBaseFilter* writer) {
        ComPtr<IAudioWriterOutputType> output;
        const HRESULT hr = ComPtr<IBaseFilter>(writer).As(IID_IAudioWriterOutputType, &output);
        return FAILED(hr) ? hr : output->SetOutputType(type);
    };
}

Configure Mp4FileType(int type)
{
    return [type](IBaseFilter* writer) {
        ComPtr<IMp4WriterSettings> settings;
        const HRESULT hr = ComPtr<IBaseFilter>(writer).As(IID_IMp4WriterSettings, &settings);
        return FAILED(hr) ? hr : settings->SetFileType(type);
    };
}

struct RestartCase {
    const char* name;
    CLSID encoder;
    // Before any connection (the ADPCM codec's choice of format).
    Configure prepare;
    int rate;
    int channels;
    // Samples of one frame (an IMA ADPCM block) or, for MP3, the delay a
    // raw stream keeps besides.
    int frameSamples;
    // libavformat's muxer and extension for the stream alone.
    const char* muxer;
    const char* extension;
    // The writer the chain would use for this encoder, set up as it does.
    CLSID writer;
    Configure setUpWriter;
    const char* writerExtension;
    // ffprobe only estimates an AVI's ADPCM duration, ffmpeg's own files
    // included (2.05 s for 1.8 s of G.726): only the decoded length counts.
    bool estimatedDuration = false;
};

void PrintTo(const RestartCase& c, std::ostream* os)
{
    *os << c.name;
}

const RestartCase restartCases[] = {
    {"mp3", CLSID_VxLameWrapper, nullptr, 44100, 2, 2 * 1152, "mp3", "mp3", CLSID_VxAudioWriter,
     AudioWriterOutput(AUDIO_WRITER_OUTPUT_MPEG), "mp3"},
    {"mp2", CLSID_ZRV5MpegLayer2Encoder, nullptr, 48000, 2, 1152, "mp2", "mp2", CLSID_VxAudioWriter,
     AudioWriterOutput(AUDIO_WRITER_OUTPUT_MPEG), "mpa"},
    {"amr", CLSID_ZRV5AmrEncoder, nullptr, 8000, 1, 160, "3gp", "3gp", CLSID_VxMp4Writer,
     Mp4FileType(MP4_FILE_TYPE_3GPP), "3gp"},
    {"vorbis", CLSID_VxOggVorbisEncoder, nullptr, 44100, 2, 2048, "ogg", "ogg", CLSID_VxAudioWriter,
     AudioWriterOutput(AUDIO_WRITER_OUTPUT_OGG), "ogg"},
    {"aac", CLSID_ZRV5AacEncoder, nullptr, 44100, 2, 1024, "mp4", "m4a", CLSID_VxMp4Writer,
     Mp4FileType(MP4_FILE_TYPE_MP4), "mp4"},
    {"ima_adpcm", CLSID_VxAdpcmCodec, AdpcmFormat(WAVE_FORMAT_IMA_ADPCM), 22050, 2, 1017, "wav", "wav",
     CLSID_VxAviWriterMS, nullptr, "avi", true},
    {"g726", CLSID_VxAdpcmCodec, AdpcmFormat(WAVE_FORMAT_G726_ADPCM), 8000, 1, 160, "wav", "wav", CLSID_VxAviWriterMS,
     nullptr, "avi", true},
};

double Seconds(const RestartCase& c, int frames)
{
    return static_cast<double>(frames * c.frameSamples) / c.rate;
}

ComPtr<IBaseFilter> CreatePreparedEncoder(const RestartCase& c)
{
    ComPtr<IBaseFilter> encoder = audioenctest::CreateEncoder(c.encoder);
    if (encoder && c.prepare && FAILED(c.prepare(encoder)))
        encoder.Reset();
    return encoder;
}

void ExpectRisingFrameTimes(const std::string& path)
{
    const std::vector<double> times = MediaTest::ProbeFrameTimes(path, "a:0");
    ASSERT_FALSE(times.empty());
    for (size_t i = 1; i < times.size(); ++i)
        ASSERT_GT(times[i], times[i - 1]) << "frame " << i;
}

class AudioEncoderRestartTest : public ::testing::TestWithParam<RestartCase> {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

// A seek while running flushes the encoder: what follows is a fresh stream
// of what comes after the new position, with nothing held from before it.
TEST_P(AudioEncoderRestartTest, SeekWhileRunningRestartsTheStream)
{
    const RestartCase& c = GetParam();
    // Music up to the seek's target, silence after it: anything the flush
    // failed to drop would be heard.
    constexpr double seekTo = 2.5;
    constexpr double length = 4.0;
    std::vector<BYTE> pcm = audioenctest::MusicLikePcm(c.rate, c.channels, length);
    const size_t musicBytes = static_cast<size_t>(seekTo * c.rate) * c.channels * 2;
    std::fill(pcm.begin() + static_cast<std::ptrdiff_t>(musicBytes), pcm.end(), BYTE{0});

    const ComPtr<IBaseFilter> encoder = CreatePreparedEncoder(c);
    ASSERT_TRUE(encoder);
    EncoderGraph graph;
    ASSERT_EQ(S_OK, graph.Build(encoder, audioenctest::PcmType(c.rate, c.channels), std::move(pcm), nullptr));
    graph.Capture()->HoldAt(3);
    ASSERT_EQ(S_OK, graph.Control()->Run());
    ASSERT_TRUE(graph.Capture()->WaitUntilHeld());
    ASSERT_EQ(S_OK, graph.SetPositions(static_cast<REFERENCE_TIME>(seekTo * SECOND), 0));
    LONG code = 0;
    EXPECT_EQ(S_OK, graph.WaitForCompletion(&code));
    EXPECT_EQ(EC_COMPLETE, code);
    graph.Control()->Stop();
    EXPECT_EQ(1, graph.Capture()->Flushes());

    audioenctest::EncodeResult result;
    result.output = graph.Output();
    result.samples = graph.Capture()->Samples();
    ASSERT_FALSE(result.samples.empty());
    // Times start again at the new position (less the encoder's delay).
    EXPECT_LE(result.samples.front().start, static_cast<REFERENCE_TIME>(Seconds(c, 1) * SECOND));
    EXPECT_GE(result.samples.front().start, -static_cast<REFERENCE_TIME>(Seconds(c, 2) * SECOND));
    for (size_t i = 1; i < result.samples.size(); ++i)
        ASSERT_LT(result.samples[i - 1].start, result.samples[i].start) << "sample " << i;
    EXPECT_NEAR(length - seekTo, static_cast<double>(result.samples.back().stop) / SECOND, Seconds(c, 1));

    const std::string path = TemporaryPath(std::string("flush_") + c.name + "." + c.extension);
    ASSERT_EQ(S_OK, audioenctest::WriteStreamFile(result, c.muxer, path));
    EXPECT_NEAR(length - seekTo, std::stod(ProbeEntry(path, "format=duration", "")), Seconds(c, 1));
    const std::vector<int16_t> decoded = audioenctest::DecodeFile(path);
    ASSERT_GT(decoded.size(), static_cast<size_t>((length - seekTo - Seconds(c, 1)) * c.rate * c.channels));
    int loudest = 0;
    for (const int16_t s : decoded)
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    EXPECT_LT(loudest, 300);
}

// Two segments of one job into the writer the chain uses: the graph stops
// after the first, the source is moved on, the graph runs again, and the
// file is completed when the writer leaves the graph.
TEST_P(AudioEncoderRestartTest, StopAndRunAgainContinuesTheFile)
{
    const RestartCase& c = GetParam();
    const ComPtr<IBaseFilter> encoder = CreatePreparedEncoder(c);
    ASSERT_TRUE(encoder);
    ComPtr<IBaseFilter> writer;
    ASSERT_EQ(S_OK, CoCreateInstance(c.writer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     writer.ReleaseAndGetVoidAddressOf()));
    if (c.setUpWriter) {
        ASSERT_EQ(S_OK, c.setUpWriter(writer));
    }
    const std::string path = TemporaryPath(std::string("segments_") + c.name + "." + c.writerExtension);
    const std::u16string widePath(path.begin(), path.end());
    ComPtr<IFileSinkFilter> file;
    ASSERT_EQ(S_OK, writer.As(IID_IFileSinkFilter, &file));
    ASSERT_EQ(S_OK, file->SetFileName(widePath.c_str(), nullptr));

    EncoderGraph graph;
    ASSERT_EQ(S_OK, graph.Build(encoder, audioenctest::PcmType(c.rate, c.channels),
                                audioenctest::MusicLikePcm(c.rate, c.channels, 3.0), nullptr, writer));
    // One second, then 1.5 s to 2.3 s.
    const REFERENCE_TIME segments[][2] = {{0, SECOND}, {SECOND * 3 / 2, SECOND * 23 / 10}};
    for (const auto& segment : segments) {
        ASSERT_EQ(S_OK, graph.SetPositions(segment[0], segment[1]));
        ASSERT_EQ(S_OK, graph.Control()->Run());
        LONG code = 0;
        EXPECT_EQ(S_OK, graph.WaitForCompletion(&code));
        EXPECT_EQ(EC_COMPLETE, code);
        ASSERT_EQ(S_OK, graph.Control()->Stop());
    }
    ASSERT_EQ(S_OK, graph.Graph()->RemoveFilter(writer));

    // The second segment's encoder starts with a delay of its own, and each
    // segment pads its last frame.
    const double tolerance = Seconds(c, 3);
    if (!c.estimatedDuration) {
        EXPECT_NEAR(1.8, std::stod(ProbeEntry(path, "format=duration", "")), tolerance);
    }
    ExpectRisingFrameTimes(path);
    const size_t decodedFrames = audioenctest::DecodeFile(path).size() / static_cast<size_t>(c.channels);
    EXPECT_NEAR(1.8, static_cast<double>(decodedFrames) / c.rate, tolerance);
}

INSTANTIATE_TEST_SUITE_P(AudioEncoders, AudioEncoderRestartTest, ::testing::ValuesIn(restartCases),
                         [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

} // namespace
