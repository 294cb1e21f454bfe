// Real coding through graphs: files the ffmpeg tool encoded decode exactly as
// ffmpeg decodes them, and PCM -> ADPCM -> PCM keeps the codec's quality,
// with the encoded stream written to a WAVE file that ffprobe reads back.

#include "tests/Support/RecordingSink.h"
#include "WaveFile.h"

#include "../../Media/MediaFixtures.h"
#include "Filters/VxADPCMCodec/AdpcmCodecConfig.h"
#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Media/Muxer.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using TestSupport::TimedSample;
using TestSupport::TimedAtByteRate;
using MediaTest::CommandOutput;
using MediaTest::ProbeEntry;
using MediaTest::TemporaryPath;

// Audio of any kind.
bool IsAudio(const MediaType& type)
{
    return type.majortype == MEDIATYPE_Audio;
}

constexpr double Pi = 3.14159265358979323846;

// One second of two tones, a different pair per channel, at half scale.
std::vector<int16_t> Tones(int rate, int channels, double seconds = 1.0)
{
    const int frames = static_cast<int>(rate * seconds);
    std::vector<int16_t> pcm(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            const double t = static_cast<double>(i) / rate;
            // Channel 0 carries 440 Hz and channel 1 550 Hz, so swapped or mixed channels show up
            // as noise. The amplitudes add up to at most 0.5, which keeps the scaled value near
            // 16384 at most and inside int16_t.
            const double v = 0.3 * std::sin(2 * Pi * (440 + 110 * c) * t) + 0.2 * std::sin(2 * Pi * 1250 * t);
            pcm[static_cast<size_t>(i * channels + c)] = static_cast<int16_t>(std::lround(v * 32767));
        }
    return pcm;
}

// Rounds down to whole samples: 5 bytes give 2 samples and the last byte is dropped. The copy
// keeps the byte order, so the data must already be in the machine's own.
std::vector<int16_t> AsSamples(const std::vector<BYTE>& bytes)
{
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Signal to noise ratio in dB over the part both hold.
double Snr(const std::vector<int16_t>& reference, const std::vector<int16_t>& decoded)
{
    // Block padding at the end of a decoded stream falls outside the shorter length and does not
    // count as noise. Callers compare the lengths separately.
    const size_t n = std::min(reference.size(), decoded.size());
    double signal = 0;
    double noise = 0;
    for (size_t i = 0; i < n; ++i) {
        signal += static_cast<double>(reference[i]) * reference[i];
        const double e = static_cast<double>(reference[i]) - decoded[i];
        noise += e * e;
    }
    // Identical input would divide by zero, so it reports a fixed 200 dB, above every threshold
    // used here. Otherwise noise power at a thousandth of the signal gives 30 dB.
    return noise == 0 ? 200.0 : 10 * std::log10(signal / noise);
}

// The last piece may be shorter: 2500 bytes cut at 1000 give 1000, 1000 and 500. Empty data gives
// no pieces, and `piece` must be above 0 or the loop would not advance.
std::vector<std::vector<BYTE>> Cut(const BYTE* data, size_t size, size_t piece)
{
    std::vector<std::vector<BYTE>> chunks;
    for (size_t at = 0; at < size; at += piece)
        chunks.emplace_back(data + at, data + std::min(size, at + piece));
    return chunks;
}

// Fills in every derived field, since the same type serves both as a source's output and as the
// one type a renderer accepts. For 44100 Hz stereo the block align is 4 and the byte rate 176400.
MediaType PcmType(int rate, int channels)
{
    WAVEFORMATEX w = {};
    w.wFormatTag = WAVE_FORMAT_PCM;
    w.nChannels = static_cast<WORD>(channels);
    w.nSamplesPerSec = static_cast<DWORD>(rate);
    w.wBitsPerSample = 16;
    w.nBlockAlign = static_cast<WORD>(2 * channels);
    w.nAvgBytesPerSec = w.nSamplesPerSec * w.nBlockAlign;
    MediaType mt(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx);
    mt.SetFormat(&w, sizeof w);
    return mt;
}

MediaType TypeOfWave(const adpcmtest::WaveFile& wave)
{
    std::vector<BYTE> block = wave.format;
    // A WAVE file's format chunk may stop before cbSize, so it is padded with zeros until the
    // whole structure can be read.
    block.resize(std::max(block.size(), sizeof(WAVEFORMATEX)));
    WAVEFORMATEX* format = reinterpret_cast<WAVEFORMATEX*>(block.data());
    if (wave.format.size() < sizeof(WAVEFORMATEX))
        format->cbSize = 0;
    block.resize(sizeof(WAVEFORMATEX) + format->cbSize);
    MediaType mt(MEDIATYPE_Audio, MediaSubtypeFromFourCC(format->wFormatTag), FORMAT_WaveFormatEx);
    mt.SetFormat(block.data(), static_cast<ULONG>(block.size()));
    return mt;
}

// Decodes into a raw file next to the input and reads that back. If the file cannot be opened the
// result is empty, so callers must check the size before trusting a comparison.
std::vector<int16_t> FfmpegDecode(const std::string& path)
{
    const std::string raw = path + ".s16";
    CommandOutput("ffmpeg -v error -y -i '" + path + "' -f s16le -c:a pcm_s16le '" + raw + "'");
    std::ifstream file(raw, std::ios::binary);
    return AsSamples(std::vector<BYTE>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
}

struct ChainResult {
    // Starts as a failure so that a chain abandoned before its first connection is not taken for a
    // success.
    HRESULT hr = E_FAIL;
    MediaType outputType;
    std::vector<TimedSample> samples;
    // Joins the samples in the order they arrived. Their boundaries and times are lost, so checks
    // on those have to use `samples`.
    std::vector<BYTE> Bytes() const
    {
        std::vector<BYTE> all;
        for (const TimedSample& s : samples)
            all.insert(all.end(), s.data.begin(), s.data.end());
        return all;
    }
};

class AdpcmRoundTripTest : public ::testing::Test {
protected:
    // Encodes the two input files once for the whole suite. The tone is converted to the layout
    // each codec needs, stereo at 22050 Hz for IMA and mono at 8000 Hz for G.726, where 32 kbit/s
    // means 4 bits a sample.
    static void SetUpTestSuite()
    {
        imaFile = TemporaryPath("ffmpeg_ima.wav");
        g726File = TemporaryPath("ffmpeg_g726.wav");
        const std::string tones = "-f lavfi -i 'sine=frequency=440:duration=1' ";
        CommandOutput("ffmpeg -v error -y " + tones + "-ac 2 -ar 22050 -c:a adpcm_ima_wav '" + imaFile + "'");
        CommandOutput("ffmpeg -v error -y " + tones + "-ac 1 -ar 8000 -c:a g726 -b:a 32k '" + g726File + "'");
    }

    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }

    // source -> codec -> capture; encodeTag 0 decodes. outputType, when given,
    // is the type the codec's output must connect with.
    static ChainResult Run(const MediaType& sourceType, std::vector<std::vector<BYTE>> chunks, WORD encodeTag,
                           const MediaType* outputType = nullptr)
    {
        ChainResult result;
        // Failures here are recorded with EXPECT because the fatal ASSERT macros return without a
        // value and cannot be used in a function that returns a result. The null check below does
        // the stopping instead.
        ComPtr<IGraphBuilder> graph;
        EXPECT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                         graph.ReleaseAndGetVoidAddressOf()));
        ComPtr<IBaseFilter> codec;
        EXPECT_EQ(S_OK, CoCreateInstance(CLSID_VxAdpcmCodec, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         codec.ReleaseAndGetVoidAddressOf()));
        if (!graph || !codec)
            return result;
        // The tag has to be set before any pin connects; afterwards SetEncoderFormat answers
        // VFW_E_ALREADY_CONNECTED.
        if (encodeTag) {
            ComPtr<AdpcmCodecConfig> config;
            EXPECT_EQ(S_OK, codec.As(IID_AdpcmCodecConfig, &config));
            EXPECT_EQ(S_OK, config->SetEncoderFormat(encodeTag));
        }
        ComPtr<IBaseFilter> source(new TestSupport::PushSource(sourceType, TimedAtByteRate(sourceType, std::move(chunks))));
        // `sink` holds the reference that keeps the object alive, while `capture` gives access to
        // its own methods, which IBaseFilter does not offer.
        auto* capture = new TestSupport::RecordingSink(&IsAudio);
        ComPtr<IBaseFilter> sink(capture);
        graph->AddFilter(source, u"Source");
        graph->AddFilter(codec, encodeTag ? u"Audio Encoder" : u"Audio Decoder");
        graph->AddFilter(sink, u"Capture");
        // ConnectDirect inserts no other filters, so a type the codec refuses comes back as an
        // error instead of being converted on the way. The input goes first because the codec's
        // output format depends on what it receives.
        result.hr = graph->ConnectDirect(FilterPins(source, PINDIR_OUTPUT).front(),
                                         FilterPins(codec, PINDIR_INPUT).front(), nullptr);
        if (SUCCEEDED(result.hr))
            result.hr = graph->ConnectDirect(FilterPins(codec, PINDIR_OUTPUT).front(), capture->In(), outputType);
        if (FAILED(result.hr))
            return result;
        // Keeps the type the connection settled on. The round trip test compares it with the
        // expected format and then uses it as the source type for decoding.
        capture->In()->ConnectionMediaType(&result.outputType);
        ComPtr<IMediaControl> control;
        ComPtr<IMediaEvent> events;
        graph.As(IID_IMediaControl, &control);
        graph.As(IID_IMediaEvent, &events);
        result.hr = control->Run();
        LONG code = 0;
        // The wait is limited to 20 seconds, so a chain that never signals its end fails the test
        // instead of hanging it.
        if (SUCCEEDED(result.hr))
            result.hr = events->WaitForCompletion(20'000, &code);
        // The wait also succeeds when the graph ends through an error or abort event, so only
        // EC_COMPLETE counts as a finished run.
        if (SUCCEEDED(result.hr) && code != EC_COMPLETE)
            result.hr = E_FAIL;
        // Stopping first ends the streaming, so the sample list is no longer growing when it is
        // copied.
        control->Stop();
        result.samples = capture->In()->Samples();
        return result;
    }

    // Times run on without gaps from 0 and cover the samples the bytes hold.
    static void ExpectContiguousTimes(const ChainResult& result, double bytesPerSecond)
    {
        // The calls to front() and back() below need at least one sample, so an empty result must
        // end the check here.
        ASSERT_FALSE(result.samples.empty());
        EXPECT_EQ(0, result.samples.front().start);
        size_t bytes = 0;
        for (size_t i = 0; i < result.samples.size(); ++i) {
            if (i > 0) {
                // Exact equality is required: a gap or overlap of a single 100 ns unit fails.
                EXPECT_EQ(result.samples[i - 1].stop, result.samples[i].start) << "sample " << i;
            }
            bytes += result.samples[i].data.size();
        }
        // Turns bytes into 100 ns units and allows 0.2 ms of difference, because the format's byte
        // rate is a whole number. Sixteen IMA blocks of 256 bytes at 4055 bytes per second come to
        // about 10,101,110 units, while their 8080 samples at 8000 Hz last 10,100,000.
        EXPECT_NEAR(bytes / bytesPerSecond * 1e7, static_cast<double>(result.samples.back().stop), 2000.0);
    }

    static std::string imaFile;
    static std::string g726File;
};

std::string AdpcmRoundTripTest::imaFile;
std::string AdpcmRoundTripTest::g726File;

TEST_F(AdpcmRoundTripTest, DecodesWhatFfmpegEncodedExactlyAsFfmpegDecodesIt)
{
    for (const std::string& path : {imaFile, g726File}) {
        adpcmtest::WaveFile wave;
        ASSERT_TRUE(adpcmtest::ReadWave(path, &wave)) << path;
        const MediaType type = TypeOfWave(wave);
        const WAVEFORMATEX* format = type.FormatAs<WAVEFORMATEX>();
        // Pieces that split blocks: the decoder must join them again.
        const ChainResult decoded = Run(type, Cut(wave.data.data(), wave.data.size(), 1000), 0);
        ASSERT_EQ(S_OK, decoded.hr) << path;
        const WAVEFORMATEX* pcm = decoded.outputType.FormatAs<WAVEFORMATEX>();
        ASSERT_NE(nullptr, pcm);
        EXPECT_EQ(MEDIASUBTYPE_PCM, decoded.outputType.subtype);
        EXPECT_EQ(16, pcm->wBitsPerSample);
        EXPECT_EQ(format->nChannels, pcm->nChannels);
        EXPECT_EQ(format->nSamplesPerSec, pcm->nSamplesPerSec);

        const std::vector<int16_t> ours = AsSamples(decoded.Bytes());
        const std::vector<int16_t> reference = FfmpegDecode(path);
        ASSERT_FALSE(reference.empty());
        // A wrong length is reported without stopping the test, so the comparison below limits
        // itself to the shorter length and cannot read past the end of `ours`.
        EXPECT_EQ(reference.size(), ours.size()) << path;
        EXPECT_TRUE(std::equal(reference.begin(), reference.begin() + static_cast<std::ptrdiff_t>(std::min(reference.size(), ours.size())),
                               ours.begin()))
            << path;
        ExpectContiguousTimes(decoded, pcm->nAvgBytesPerSec);
    }
}

// Blocks of silence decode to silence; more than two channels, which FFmpeg's
// decoder cannot take, are refused when connecting.
TEST_F(AdpcmRoundTripTest, ImaDecodesOneOrTwoChannelsAndRefusesMore)
{
    for (const WORD channels : {WORD{1}, WORD{2}, WORD{6}}) {
        SCOPED_TRACE(channels);
        // Scaling the block with the channel count keeps samples per block the same in each case:
        // (256 - 4) * 2 + 1 for mono, (512 - 8) * 2 / 2 + 1 for stereo and (1536 - 24) * 2 / 6 + 1
        // for six channels are all 505.
        const WORD blockAlign = static_cast<WORD>(256 * channels);
        const WORD samplesPerBlock = static_cast<WORD>((blockAlign - 4 * channels) * 2 / channels + 1);
        constexpr size_t blocks = 10;
#pragma pack(push, 1)
        // Packed so that the size passed to SetFormat is exactly the header plus the two bytes
        // cbSize announces, with samplesPerBlock directly behind the header.
        struct {
            WAVEFORMATEX format;
            WORD samplesPerBlock;
        } block = {{WAVE_FORMAT_IMA_ADPCM, channels, 8000, 4055u * channels, blockAlign, 4, 2}, samplesPerBlock};
#pragma pack(pop)
        MediaType ima(MEDIATYPE_Audio, MediaSubtypeFromFourCC(WAVE_FORMAT_IMA_ADPCM), FORMAT_WaveFormatEx);
        ima.SetFormat(&block, sizeof block);
        // Zero predictors, zero step indexes, zero codes.
        const std::vector<BYTE> silence(static_cast<size_t>(blockAlign) * blocks, 0);

        const ChainResult decoded = Run(ima, Cut(silence.data(), silence.size(), blockAlign), 0);
        // The refusal comes from connecting, so Run returns before any data flows and there are no
        // bytes to check.
        if (channels > 2) {
            EXPECT_EQ(VFW_E_NO_ACCEPTABLE_TYPES, decoded.hr);
            continue;
        }
        ASSERT_EQ(S_OK, decoded.hr);
        const std::vector<BYTE> bytes = decoded.Bytes();
        // Ten mono blocks of 505 samples at 2 bytes make 10100 bytes, and stereo twice that. The
        // odd sample in each block comes from the predictor in its header, so a decoder that
        // skipped it would fall short.
        EXPECT_EQ(blocks * samplesPerBlock * channels * 2, bytes.size());
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](BYTE b) { return b == 0; }));
    }
}

// The decoder choice: a G.726 pin connected to a test renderer that takes
// only PCM gets the codec inserted by intelligent connect.
TEST_F(AdpcmRoundTripTest, IntelligentConnectInsertsItBetweenG726AndPcm)
{
    adpcmtest::WaveFile wave;
    ASSERT_TRUE(adpcmtest::ReadWave(g726File, &wave));
    ComPtr<IGraphBuilder> graph;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                     graph.ReleaseAndGetVoidAddressOf()));
    const MediaType waveType = TypeOfWave(wave);
    ComPtr<IBaseFilter> source(
        new TestSupport::PushSource(waveType, TimedAtByteRate(waveType, Cut(wave.data.data(), wave.data.size(), 4000))));
    ComPtr<IBaseFilter> renderer;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxTestRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     renderer.ReleaseAndGetVoidAddressOf()));
    ComPtr<TestRendererTypes> types;
    ASSERT_EQ(S_OK, renderer.As(IID_TestRendererTypes, &types));
    const MediaType pcm = PcmType(8000, 1);
    // This is the only type added to the renderer, so the G.726 source cannot connect to it
    // without a decoder in between.
    ASSERT_EQ(S_OK, types->AddAcceptedType(&pcm));
    ASSERT_EQ(S_OK, graph->AddFilter(source, u"Source"));
    ASSERT_EQ(S_OK, graph->AddFilter(renderer, u"TRND"));

    // Connect, unlike ConnectDirect, may add filters from the registry to bridge two types, which
    // is what this test relies on.
    ASSERT_EQ(S_OK, graph->Connect(FilterPins(source, PINDIR_OUTPUT).front(), FilterPins(renderer, PINDIR_INPUT).front()));
    // Looks back from the renderer's input, so the filter found is the one that delivers the PCM.
    ComPtr<IPin> peer = ConnectedPeer(FilterPins(renderer, PINDIR_INPUT).front());
    ASSERT_TRUE(peer);
    PIN_INFO info = {};
    ASSERT_EQ(S_OK, peer->QueryPinInfo(&info));
    ComPtr<IBaseFilter> inserted;
    // QueryPinInfo returns the filter with a reference the caller must release. Attach takes that
    // reference over without adding another.
    inserted.Attach(info.pFilter);
    CLSID clsid = CLSID_NULL;
    inserted->GetClassID(&clsid);
    EXPECT_EQ(CLSID_VxAdpcmCodec, clsid);

    ComPtr<IMediaControl> control;
    ComPtr<IMediaEvent> events;
    ASSERT_EQ(S_OK, graph.As(IID_IMediaControl, &control));
    ASSERT_EQ(S_OK, graph.As(IID_IMediaEvent, &events));
    ASSERT_EQ(S_OK, control->Run());
    LONG code = 0;
    ASSERT_EQ(S_OK, events->WaitForCompletion(20'000, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    ComPtr<IMediaSeeking> position;
    ASSERT_EQ(S_OK, renderer.As(IID_IMediaSeeking, &position));
    LONGLONG reached = 0;
    EXPECT_EQ(S_OK, position->GetCurrentPosition(&reached));
    // One second is 10,000,000 units of 100 ns, and the tolerance is 1 ms, or 8 samples at 8000
    // Hz. The position is read before Stop, while the graph still stands at the end of the stream.
    EXPECT_NEAR(10'000'000.0, static_cast<double>(reached), 10'000.0);
    control->Stop();
}

struct RoundTripCase {
    const char* name;
    WORD tag;
    int rate;
    int channels;
    int bits;        // G.726 bits the output connects with; 0 takes the codec's first type
    const char* ffprobeCodec;
    // In dB, and applied twice: to FFmpeg's decoding of the encoded file and to the codec's own.
    // The 3-bit G.726 case has a lower limit than the 4-bit one because fewer bits leave more
    // noise.
    double minimumSnr;
};

const RoundTripCase roundTrips[] = {
    {"ima_44k_stereo", WAVE_FORMAT_IMA_ADPCM, 44100, 2, 0, "adpcm_ima_wav", 30.0},
    {"ima_8k_mono", WAVE_FORMAT_IMA_ADPCM, 8000, 1, 0, "adpcm_ima_wav", 20.0},
    {"g726_32k", WAVE_FORMAT_G726_ADPCM, 8000, 1, 0, "adpcm_g726", 24.0},
    {"g726_24k_asked_by_the_output", WAVE_FORMAT_G726_ADPCM, 8000, 1, 3, "adpcm_g726", 18.0},
};

TEST_F(AdpcmRoundTripTest, PcmThroughAdpcmAndBackKeepsTheCodecsQuality)
{
    for (const RoundTripCase& c : roundTrips) {
        SCOPED_TRACE(c.name);
        const std::vector<int16_t> original = Tones(c.rate, c.channels);
        const BYTE* pcmBytes = reinterpret_cast<const BYTE*>(original.data());
        MediaType asked;
        if (c.bits) {
            // Gives just the code size and leaves byte rate and block align at 0 for
            // CompleteFormat. With 3 bits these become 3000 bytes per second and an align of 1.
            WAVEFORMATEX w = {WAVE_FORMAT_G726_ADPCM, 1, 8000, 0, 0, static_cast<WORD>(c.bits), 0};
            // A separate codec instance used only to complete the format; the one that encodes is
            // created inside Run.
            ComPtr<IBaseFilter> helper;
            ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxAdpcmCodec, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                             helper.ReleaseAndGetVoidAddressOf()));
            ComPtr<AdpcmCodecConfig> config;
            ASSERT_EQ(S_OK, helper.As(IID_AdpcmCodecConfig, &config));
            ASSERT_EQ(S_OK, config->CompleteFormat(&w, &w));
            asked = MediaType(MEDIATYPE_Audio, MediaSubtypeFromFourCC(WAVE_FORMAT_G726_ADPCM), FORMAT_WaveFormatEx);
            asked.SetFormat(&w, sizeof w);
        }
        // Pieces of an odd byte count: sample frames straddle input samples.
        const ChainResult encoded = Run(PcmType(c.rate, c.channels), Cut(pcmBytes, original.size() * 2, 1001), c.tag,
                                        c.bits ? &asked : nullptr);
        ASSERT_EQ(S_OK, encoded.hr);
        const WAVEFORMATEX* format = encoded.outputType.FormatAs<WAVEFORMATEX>();
        ASSERT_NE(nullptr, format);
        EXPECT_EQ(c.tag, format->wFormatTag);
        EXPECT_EQ(MediaSubtypeFromFourCC(c.tag), encoded.outputType.subtype);
        // Rows without a requested size expect 4 bits, both for IMA and for the first type the
        // G.726 encoder offers.
        const int bits = c.bits ? c.bits : 4;
        EXPECT_EQ(bits, format->wBitsPerSample);
        ExpectContiguousTimes(encoded, format->nAvgBytesPerSec);
        // An IMA block begins with its own header and can be decoded alone, so each output sample
        // must be exactly one full block, including the last.
        if (c.tag == WAVE_FORMAT_IMA_ADPCM) {
            for (const TimedSample& s : encoded.samples)
                EXPECT_EQ(format->nBlockAlign, s.data.size());
        }

        // The encoded stream as a WAVE file, read back by ffprobe and ffmpeg.
        const std::string path = TemporaryPath(std::string(c.name) + ".wav");
        {
            // The inner scope destroys the muxer before ffprobe and ffmpeg open the path, so they
            // read a finished and closed file.
            std::unique_ptr<Media::Muxer> muxer;
            ASSERT_EQ(S_OK, Media::Muxer::Create("wav", path.c_str(), &muxer));
            AVCodecParameters* parameters = avcodec_parameters_alloc();
            parameters->codec_type = AVMEDIA_TYPE_AUDIO;
            parameters->codec_id = c.tag == WAVE_FORMAT_IMA_ADPCM ? AV_CODEC_ID_ADPCM_IMA_WAV : AV_CODEC_ID_ADPCM_G726;
            parameters->sample_rate = c.rate;
            av_channel_layout_default(&parameters->ch_layout, c.channels);
            parameters->block_align = format->nBlockAlign;
            parameters->bits_per_coded_sample = bits;
            parameters->bit_rate = static_cast<int64_t>(format->nAvgBytesPerSec) * 8;
            int stream = -1;
            // Time stamps are counted in sample frames, one tick being 1 / rate of a second. The
            // result is kept in a variable so the parameters are freed before an assertion can
            // leave the test.
            const HRESULT added = muxer->AddStream(*parameters, {1, c.rate}, &stream);
            avcodec_parameters_free(&parameters);
            ASSERT_EQ(S_OK, added);
            for (const TimedSample& s : encoded.samples) {
                AVPacket* packet = av_packet_alloc();
                ASSERT_EQ(0, av_new_packet(packet, static_cast<int>(s.data.size())));
                std::memcpy(packet->data, s.data.data(), s.data.size());
                // Converts 100 ns units to sample frames: a block of 505 samples at 8000 Hz ends
                // at 631,250 units, which becomes 505.
                packet->pts = packet->dts = av_rescale(s.start, c.rate, 10'000'000);
                packet->duration = av_rescale(s.stop - s.start, c.rate, 10'000'000);
                // The result is checked after the packet is freed, since a failing ASSERT returns
                // at once and would skip the cleanup.
                const HRESULT written = muxer->WritePacket(stream, *packet);
                av_packet_free(&packet);
                ASSERT_EQ(S_OK, written);
            }
            ASSERT_EQ(S_OK, muxer->Finish());
        }
        EXPECT_EQ(c.ffprobeCodec, ProbeEntry(path, "stream=codec_name", "a:0"));
        EXPECT_EQ(std::to_string(c.rate), ProbeEntry(path, "stream=sample_rate", "a:0"));
        EXPECT_EQ(std::to_string(c.channels), ProbeEntry(path, "stream=channels", "a:0"));
        // The wave reader names G.726's code size only through the bit rate.
        if (c.tag == WAVE_FORMAT_G726_ADPCM) {
            // For the 3-bit case this is 8000 * 3 = 24000 bits per second, for 4 bits 32000.
            EXPECT_EQ(std::to_string(8000 * bits), ProbeEntry(path, "stream=bit_rate", "a:0"));
        } else {
            EXPECT_EQ(std::to_string(bits), ProbeEntry(path, "stream=bits_per_sample", "a:0"));
        }
        const std::vector<int16_t> byFfmpeg = FfmpegDecode(path);
        // Whole blocks: at most one block of padding after the input's end.
        EXPECT_GE(byFfmpeg.size(), original.size());
        // Sizes count values across channels. One second of 44100 Hz stereo needs 22 blocks of
        // 2041 frames, so 89804 values stand against 88200, well inside the allowance of 4096.
        EXPECT_LE(byFfmpeg.size(), original.size() + 2048u * c.channels);
        // Values are compared index by index from the start, so a delay added by encoding would
        // also lower the ratio.
        const double ffmpegSnr = Snr(original, byFfmpeg);
        EXPECT_GE(ffmpegSnr, c.minimumSnr);

        // And back through the codec as a decoder.
        const ChainResult decoded = Run(encoded.outputType, [&] {
            std::vector<std::vector<BYTE>> chunks;
            for (const TimedSample& s : encoded.samples)
                chunks.push_back(s.data);
            return chunks;
        }(), 0);
        ASSERT_EQ(S_OK, decoded.hr);
        const std::vector<int16_t> ours = AsSamples(decoded.Bytes());
        // The codec must decode as many values as FFmpeg, padding included. The content is judged
        // by the noise ratio below and not value by value.
        EXPECT_EQ(byFfmpeg.size(), ours.size());
        const double ourSnr = Snr(original, ours);
        EXPECT_GE(ourSnr, c.minimumSnr);
        // Stores the measured ratio in the test report, so a slow loss of quality can be seen
        // before it reaches the limit.
        RecordProperty(std::string(c.name) + "_snr_db", std::to_string(ourSnr));
    }
}

} // namespace
