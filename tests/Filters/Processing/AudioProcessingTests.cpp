// The format transformer and the normaliser in the places the audio chain
// gives them: source -> [normaliser] -> transformer -> next, each linked
// with ConnectDirect, the transformer's output with the target type.

#include "ProcessingGraph.h"

#include "../../Media/MediaFixtures.h"
#include "Filters/VxAudioNormalizer/AudioNormalizerConfig.h"
#include "Filters/VxAudioTransform/AudioTransformConfig.h"
#include "Media/DecodedTypes.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using namespace processingtest;

// The phase factor for the tones: Tone turns a frame number into an angle with it.
constexpr double Pi = 3.14159265358979323846;

// The block size and byte rate are derived from the other fields, so the header agrees with
// itself: 44100 Hz, 2 channels and 16 bits give blocks of 4 bytes and 176400 bytes per second.
MediaType PcmType(int rate, int channels, int bits = 16)
{
    WAVEFORMATEX w = {};
    w.wFormatTag = WAVE_FORMAT_PCM;
    w.nChannels = static_cast<WORD>(channels);
    w.nSamplesPerSec = static_cast<DWORD>(rate);
    w.wBitsPerSample = static_cast<WORD>(bits);
    w.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    w.nAvgBytesPerSec = w.nSamplesPerSec * w.nBlockAlign;
    MediaType mt(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx);
    mt.SetFormat(&w, sizeof w);
    return mt;
}

// A tone of 'frequency' on every channel at 'amplitude' of full scale, cut
// into pieces of a tenth of a second.
std::vector<TimedSample> Tone(int rate, int channels, int bits, double seconds, double frequency = 440,
                              double amplitude = 0.3)
{
    const int frames = static_cast<int>(rate * seconds);
    // A tenth of a second in frames, 4410 at 44100 Hz. The rate must be at least 10, since a piece
    // of zero frames would not advance the loop; the last piece is cut to the frames left.
    const int piece = rate / 10;
    std::vector<TimedSample> samples;
    for (int first = 0; first < frames; first += piece) {
        const int count = std::min(piece, frames - first);
        TimedSample sample;
        // Both times come from the absolute frame number, so the stop of one piece equals the
        // start of the next and rounding does not add up. At 44100 Hz the second piece runs from
        // 1'000'000 to 2'000'000 in 100 ns units.
        sample.start = static_cast<REFERENCE_TIME>(first) * 10'000'000 / rate;
        sample.stop = static_cast<REFERENCE_TIME>(first + count) * 10'000'000 / rate;
        for (int i = first; i < first + count; ++i) {
            // The phase follows the absolute frame too, so the tone runs on across pieces without
            // a jump that would disturb the measured frequency.
            const double v = amplitude * std::sin(2 * Pi * frequency * i / rate);
            for (int c = 0; c < channels; ++c) {
                if (bits == 8) {
                    // Eight-bit PCM is unsigned with silence at 128: at amplitude 0.3 the peak is
                    // 128 + 38.1, rounded to 166.
                    sample.data.push_back(static_cast<BYTE>(std::lround(128 + v * 127)));
                } else {
                    // Sixteen-bit PCM is signed and stored low byte first: the peak at amplitude
                    // 0.3 is 9830, or 0x2666, written as 0x66, 0x26.
                    const auto s = static_cast<int16_t>(std::lround(v * 32767));
                    sample.data.push_back(static_cast<BYTE>(s & 0xFF));
                    sample.data.push_back(static_cast<BYTE>((s >> 8) & 0xFF));
                }
            }
        }
        samples.push_back(std::move(sample));
    }
    return samples;
}

// The bytes are copied rather than cast, which avoids alignment and aliasing trouble. An odd byte
// at the end is left out.
std::vector<int16_t> AsSamples(const std::vector<BYTE>& bytes)
{
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Upward zero crossings of channel 0 per second.
double MeasuredFrequency(const std::vector<int16_t>& samples, int rate, int channels)
{
    int crossings = 0;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    // Each frame is compared with the one before it, so a wave that begins at zero, as Tone's
    // does, has its first rise uncounted. The caller's tolerance of 5 Hz covers this.
    for (size_t i = 1; i < frames; ++i)
        if (samples[(i - 1) * channels] < 0 && samples[i * channels] >= 0)
            ++crossings;
    // Needs at least one frame. Two seconds at 8000 Hz are 16000 frames, and 880 crossings in them
    // give 880 * 8000 / 16000 = 440.
    return crossings * static_cast<double>(rate) / static_cast<double>(frames);
}

// Makes a configure step for RunChain, which calls it once the module's input is linked and before
// its output is. The level is captured by value because the lambda outlives this call. If the
// interface is missing, the failing HRESULT goes back and ends the chain there.
std::function<HRESULT(IBaseFilter*)> SetLevel(INT level)
{
    return [level](IBaseFilter* filter) {
        ComPtr<IAudioNormalizerLevel> normalizer;
        HRESULT hr = ComPtr<IBaseFilter>(filter).As(IID_IAudioNormalizerLevel, &normalizer);
        return SUCCEEDED(hr) ? normalizer->SetLevel(level) : hr;
    };
}

// Opens COM around each test. Interfaces held in local variables of a test body are released
// before TearDown closes COM again, so a test should not keep them in longer-lived places.
class AudioProcessingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

// One conversion. The output has no bit depth here because the test reads it as 16-bit samples.
// The name becomes part of the test name, so it may hold only letters, digits and underscores, and
// part of the file name, so it must be unique.
struct TransformCase {
    const char* name;
    int inRate;
    int inChannels;
    int inBits;
    int outRate;
    int outChannels;
};

class AudioTransformTest : public AudioProcessingTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(AudioTransformTest, ConvertsToTheTargetType)
{
    const TransformCase& c = GetParam();
    constexpr double seconds = 2.0;
    MediaType target;
    ASSERT_EQ(S_OK, Media::MakePcmType(c.outRate, c.outChannels, &target));
    ChainResult result = RunChain(PcmType(c.inRate, c.inChannels, c.inBits),
                                  Tone(c.inRate, c.inChannels, c.inBits, seconds),
                                  {{CLSID_VxAudioTransform, nullptr, target}});
    ASSERT_EQ(S_OK, result.hr);
    ASSERT_TRUE(result.outputType.Equals(target));
    ASSERT_FALSE(result.samples.empty());

    // The output must start at zero and each sample must begin where the last one stopped, with
    // neither gap nor overlap.
    EXPECT_EQ(0, result.samples.front().start);
    for (size_t i = 1; i < result.samples.size(); ++i)
        EXPECT_EQ(result.samples[i - 1].stop, result.samples[i].start) << "sample " << i;
    const std::vector<int16_t> pcm = AsSamples(result.Bytes());
    const auto frames = static_cast<long long>(pcm.size()) / c.outChannels;
    // The room is 2 ms of frames, for a resampler that gains or loses a few at the ends: at 8000
    // Hz, 16 frames either side of 16000.
    EXPECT_NEAR(seconds * c.outRate, static_cast<double>(frames), c.outRate * 0.002);
    EXPECT_NEAR(seconds * 1e7, static_cast<double>(result.samples.back().stop), 1e7 * 0.002);
    EXPECT_NEAR(440, MeasuredFrequency(pcm, c.outRate, c.outChannels), 5);

    const std::string path = MediaTest::TemporaryPath(std::string("transformed_") + c.name + ".wav");
    ASSERT_EQ(S_OK, WriteWave(path, c.outRate, c.outChannels, result.Bytes()));
    // The probe gives one value per line, so the amr case expects 8000, a line break and 1.
    EXPECT_EQ(std::to_string(c.outRate) + "\n" + std::to_string(c.outChannels),
              MediaTest::ProbeEntry(path, "stream=sample_rate,channels", "a:0"));
    // Text without a number reads as 0 in atof, so a probe that finds no duration fails this check
    // as well.
    EXPECT_NEAR(seconds, std::atof(MediaTest::ProbeEntry(path, "format=duration", "").c_str()), 0.02);
}

// Between them the cases lower the rate, raise it, mix to mono, spread to stereo and widen 8-bit
// input; the last changes the channels alone.
INSTANTIATE_TEST_SUITE_P(Formats, AudioTransformTest,
                         ::testing::Values(TransformCase{"aac_default", 44100, 2, 16, 32000, 2},
                                           TransformCase{"amr", 44100, 2, 16, 8000, 1},
                                           TransformCase{"up_to_stereo", 22050, 1, 8, 48000, 2},
                                           TransformCase{"same_rate_to_mono", 48000, 2, 16, 48000, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioProcessingTest, TransformerOffersTheTypeItWasGiven)
{
    MediaType target;
    ASSERT_EQ(S_OK, Media::MakePcmType(8000, 1, &target));
    // Sets the type through the module's own interface. The step below gives no output type, so
    // the link to the sink is made without one and must get its type from the transformer.
    auto setType = [&target](IBaseFilter* filter) {
        ComPtr<IAudioTransformOutput> transform;
        HRESULT hr = ComPtr<IBaseFilter>(filter).As(IID_IAudioTransformOutput, &transform);
        return SUCCEEDED(hr) ? transform->SetOutputType(&target) : hr;
    };
    ChainResult result = RunChain(PcmType(44100, 2), {}, {{CLSID_VxAudioTransform, setType, {}}}, false);
    ASSERT_EQ(S_OK, result.hr);
    EXPECT_TRUE(result.outputType.Equals(target));

    ComPtr<IAudioTransformOutput> transform;
    ASSERT_EQ(S_OK, result.modules.front().As(IID_IAudioTransformOutput, &transform));
    // The result still holds the graph and its modules, so the output is linked here. Setting the
    // type already in use succeeds, while a different one is refused.
    EXPECT_EQ(S_OK, transform->SetOutputType(&target));
    MediaType other;
    ASSERT_EQ(S_OK, Media::MakePcmType(16000, 1, &other));
    EXPECT_EQ(VFW_E_ALREADY_CONNECTED, transform->SetOutputType(&other));

    // With no type set and none asked for, the output keeps the type of the input.
    result = RunChain(PcmType(22050, 1), {}, {{CLSID_VxAudioTransform, nullptr, {}}}, false);
    ASSERT_EQ(S_OK, result.hr);
    EXPECT_TRUE(result.outputType.Equals(PcmType(22050, 1)));
}

TEST_F(AudioProcessingTest, TransformerRefusesWhatItCannotMake)
{
    // A module outside any graph is enough for these calls, as the setter checks the type before
    // anything is linked.
    ComPtr<IBaseFilter> filter = CreateModule(CLSID_VxAudioTransform);
    ASSERT_TRUE(filter);
    ComPtr<IAudioTransformOutput> transform;
    ASSERT_EQ(S_OK, filter.As(IID_IAudioTransformOutput, &transform));
    EXPECT_EQ(E_POINTER, transform->SetOutputType(nullptr));
    MediaType eightBit = PcmType(8000, 1, 8);
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, transform->SetOutputType(&eightBit));
    MediaType video(MEDIATYPE_Video, MEDIASUBTYPE_RGB32, FORMAT_VideoInfo);
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, transform->SetOutputType(&video));
    EXPECT_EQ(E_NOTIMPL, transform->Reserved3());

    // On the input side 24-bit PCM is refused. The module was created above, so the failure comes
    // from linking and not from a missing class.
    ChainResult result = RunChain(PcmType(44100, 2, 24), {}, {{CLSID_VxAudioTransform, nullptr, {}}}, false);
    EXPECT_TRUE(FAILED(result.hr));
}

TEST_F(AudioProcessingTest, NormaliserScalesByTheLevel)
{
    for (INT level : {0, 50, 100, 150, 500}) {
        std::vector<TimedSample> tone = Tone(8000, 1, 16, 0.5);
        // The expected values are taken from the tone before it is moved into the chain.
        std::vector<int16_t> input;
        for (const TimedSample& s : tone) {
            const std::vector<int16_t> part = AsSamples(s.data);
            input.insert(input.end(), part.begin(), part.end());
        }
        ChainResult result =
            RunChain(PcmType(8000, 1), std::move(tone), {{CLSID_VxAudioNormalizer, SetLevel(level), {}}});
        ASSERT_EQ(S_OK, result.hr) << "level " << level;
        EXPECT_TRUE(result.outputType.Equals(PcmType(8000, 1)));
        const std::vector<int16_t> output = AsSamples(result.Bytes());
        ASSERT_EQ(input.size(), output.size()) << "level " << level;
        for (size_t i = 0; i < input.size(); ++i) {
            // Integer division rounds toward zero: at level 50 an input of -3 gives -1, not -2. At
            // 150 a peak of 9830 becomes 14745, and at 500 it would be 49150 and is held at 32767.
            // The product stays far inside an int.
            const int expected = std::clamp(input[i] * level / 100, -32768, 32767);
            // Stops at the first wrong sample instead of reporting thousands.
            ASSERT_EQ(expected, output[i]) << "level " << level << " sample " << i;
        }
    }
}

TEST_F(AudioProcessingTest, NormaliserRefusesLevelsOutOfRange)
{
    ComPtr<IBaseFilter> filter = CreateModule(CLSID_VxAudioNormalizer);
    ASSERT_TRUE(filter);
    ComPtr<IAudioNormalizerLevel> normalizer;
    ASSERT_EQ(S_OK, filter.As(IID_IAudioNormalizerLevel, &normalizer));
    // The range is 0 to 500 with both ends included: -1 and 501 are the nearest values outside it.
    EXPECT_EQ(E_INVALIDARG, normalizer->SetLevel(-1));
    EXPECT_EQ(E_INVALIDARG, normalizer->SetLevel(501));
    EXPECT_EQ(S_OK, normalizer->SetLevel(500));
    EXPECT_EQ(E_NOTIMPL, normalizer->Reserved3());

    // The normaliser takes no 8-bit input, unlike the transformer, so the chain fails to link.
    ChainResult result = RunChain(PcmType(8000, 1, 8), {}, {{CLSID_VxAudioNormalizer, nullptr, {}}}, false);
    EXPECT_TRUE(FAILED(result.hr));
}

TEST_F(AudioProcessingTest, NormaliserThenTransformerAsTheChainBuildsThem)
{
    MediaType target;
    ASSERT_EQ(S_OK, Media::MakePcmType(22050, 1, &target));
    // The normaliser's output link is held to its input type, so the change of rate and channels
    // is left to the transformer.
    ChainResult result = RunChain(PcmType(44100, 2), Tone(44100, 2, 16, 1.0, 440, 0.2),
                                  {{CLSID_VxAudioNormalizer, SetLevel(200), PcmType(44100, 2)},
                                   {CLSID_VxAudioTransform, nullptr, target}});
    ASSERT_EQ(S_OK, result.hr);
    const std::vector<int16_t> pcm = AsSamples(result.Bytes());
    ASSERT_FALSE(pcm.empty());
    // The largest swing in either direction counts. std::abs works on int here, so even -32768 has
    // a valid magnitude.
    const int peak = std::abs(*std::max_element(pcm.begin(), pcm.end(), [](int16_t a, int16_t b) {
        return std::abs(a) < std::abs(b);
    }));
    // Amplitude 0.2 at level 200 gives 0.4 of full scale, a peak of 13107, with about 655 of room.
    // Both channels carry the same tone, so the mix to mono should keep its height.
    EXPECT_NEAR(0.4 * 32767, peak, 0.02 * 32767);

    const std::string path = MediaTest::TemporaryPath("normalised.wav");
    ASSERT_EQ(S_OK, WriteWave(path, 22050, 1, result.Bytes()));
    EXPECT_EQ("22050\n1", MediaTest::ProbeEntry(path, "stream=sample_rate,channels", "a:0"));
    EXPECT_NEAR(1.0, std::atof(MediaTest::ProbeEntry(path, "format=duration", "").c_str()), 0.02);
}

} // namespace
