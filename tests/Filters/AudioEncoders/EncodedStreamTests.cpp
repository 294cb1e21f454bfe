// Real encoding through graphs, configured with the values the audio chain
// sends for the settings' choices; ffprobe reads the written streams.

#include "AudioEncoderGraph.h"

#include "../../Media/MediaFixtures.h"
#include "Filters/VxLameWrapper/LameEncoderConfig.h"
#include "Filters/VxOggVorbisEncoder/VorbisEncoderConfig.h"
#include "Filters/ZRV5AACEncoder/AacEncoderConfig.h"
#include "Filters/ZRV5AMREncoder/AmrEncoderClass.h"
#include "Filters/ZRV5MpegAudioCodec/MpegLayer2EncoderConfig.h"
#include "Platform/Com/ComApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>

namespace {

using audioenctest::Configure;
using audioenctest::EncodeResult;
using MediaTest::ProbeEntry;
using MediaTest::TemporaryPath;

// The chain's Lame sequence: a zeroed record asked for, three fields set, sent back whole.
Configure Lame(DWORD rate, LONG mode, DWORD kbps, INT vbrQuality = -1, DWORD resampleRate = 0)
{
    // The lambda captures by value, so the settings live on in the case table long after this
    // function has returned.
    return [=](IBaseFilter* encoder) {
        ComPtr<LameEncoderConfig> config;
        HRESULT hr = ComPtr<IBaseFilter>(encoder).As(IID_LameEncoderConfig, &config);
        if (FAILED(hr))
            return hr;
        // The size and version fields are filled in before GetConfig, since they tell the encoder
        // which layout of the record the caller holds.
        BE_CONFIG record;
        std::memset(&record, 0, sizeof record);
        record.dwConfig = BE_CONFIG_LAME;
        record.dwStructVersion = 1;
        record.dwStructSize = sizeof record;
        hr = config->GetConfig(&record);
        if (FAILED(hr))
            return hr;
        record.dwSampleRate = rate;
        record.nMode = mode;
        record.dwBitrate = kbps;
        // The default of 0 asks for no resampling. lame_resampled passes 24000 with an input of
        // 48000 and expects 24000 back from ffprobe.
        record.dwReSampleRate = resampleRate;
        // The unset mark is negative because 0 is a quality of its own. With -1 both VBR fields go
        // back just as GetConfig left them; lame_vbr passes 2 and still sends its 128 kbit/s
        // along.
        if (vbrQuality >= 0) {
            record.bEnableVBR = TRUE;
            record.nVBRQuality = vbrQuality;
        }
        return config->SetConfig(record);
    };
}

// Rates are in bits per second here, unlike the kbit/s of Lame and Mp2, and -1 marks a value not
// in use. So (-1, 128000, -1, -1) gives only a nominal rate, and (-1, -1, -1, 1000) only a
// quality.
Configure Vorbis(INT minimum, INT nominal, INT maximum, INT quality)
{
    return [=](IBaseFilter* encoder) {
        ComPtr<VorbisEncoderConfig> config;
        HRESULT hr = ComPtr<IBaseFilter>(encoder).As(IID_VorbisEncoderConfig, &config);
        if (FAILED(hr))
            return hr;
        // The six values are read only to go through the call; just its result counts, and none of
        // them feeds SetBitrates.
        INT values[6] = {};
        hr = config->GetBitrates(&values[0], &values[1], &values[2], &values[3], &values[4], &values[5]);
        if (FAILED(hr))
            return hr;
        return config->SetBitrates(minimum, nominal, maximum, quality);
    };
}

// bitrate 0: quality mode with quality; peak: the ABR sequence's second call.
Configure Aac(INT bitrate, INT quality, bool peak = false)
{
    return [=](IBaseFilter* encoder) {
        ComPtr<AacEncoderConfig> config;
        HRESULT hr = ComPtr<IBaseFilter>(encoder).As(IID_AacEncoderConfig, &config);
        if (FAILED(hr))
            return hr;
        // Quality mode returns here, so SetBitrate is not called and peak has no effect.
        if (bitrate == 0)
            return config->SetQuality(quality);
        hr = config->SetBitrate(bitrate);
        if (SUCCEEDED(hr) && peak)
            hr = config->SetPeakBitrate(-1);
        return hr;
    };
}

// The chain's layer II sequence, MPEG-2 tried before MPEG-1.
Configure Mp2(INT kbps, INT stereoMode, INT bitrateMode)
{
    // Each step runs only if those before it succeeded, so the first failure is what the caller
    // gets. The refused bit rate below is the one exception.
    return [=](IBaseFilter* encoder) {
        ComPtr<MpegLayer2EncoderConfig> config;
        HRESULT hr = ComPtr<IBaseFilter>(encoder).As(IID_MpegLayer2EncoderConfig, &config);
        if (SUCCEEDED(hr))
            hr = config->SetLayer(2);
        if (SUCCEEDED(hr))
            hr = config->SetMpegVersion(2);
        // A refusal under MPEG-2 is not kept in hr, it only leads to a second try under MPEG-1.
        // Layer II rates end at 160 kbit/s in MPEG-2, so 192 needs the second try while 64 fits
        // the first. The version has to be changed before the rate is set again.
        if (SUCCEEDED(hr) && FAILED(config->SetBitrate(kbps))) {
            hr = config->SetMpegVersion(1);
            if (SUCCEEDED(hr))
                hr = config->SetBitrate(kbps);
        }
        if (SUCCEEDED(hr))
            hr = config->SetStereoMode(stereoMode);
        if (SUCCEEDED(hr))
            hr = config->SetBitrateMode(bitrateMode);
        return hr;
    };
}

// One encoding run and what ffprobe must say of its result. The name also becomes the test's name
// and the file's name, so it has to be unique and made of letters, digits and underscores.
struct StreamCase {
    const char* name;
    CLSID encoder;
    // What is fed in. It differs from the expected rate and channels below where the encoder
    // resamples or mixes down.
    int inputRate;
    int inputChannels;
    Configure configure;
    const char* muxer;
    const char* extension;
    const char* codec;
    // What the written stream must report, such as one channel for a stereo input in mono mode.
    int rate;
    int channels;
    // Bit rate the stream must land within 15 % of over a 20 s clip; 0 for
    // quality modes, which get a 2 s clip.
    int kbps;
};

// A last column of 0 also stands in some constant rate cases, such as lame_dual_channel, where it
// skips the bit rate check and shortens the clip. The amr entry brings no configure step.
const StreamCase streamCases[] = {
    {"lame_cbr_joint_stereo", CLSID_VxLameWrapper, 44100, 2, Lame(44100, BE_MP3_MODE_JSTEREO, 128), "mp3", "mp3",
     "mp3", 44100, 2, 128},
    {"lame_mpeg2_mono", CLSID_VxLameWrapper, 22050, 1, Lame(22050, BE_MP3_MODE_MONO, 64), "mp3", "mp3", "mp3", 22050,
     1, 64},
    {"lame_mono_mode_mixes_stereo_down", CLSID_VxLameWrapper, 44100, 2, Lame(44100, BE_MP3_MODE_MONO, 96), "mp3",
     "mp3", "mp3", 44100, 1, 0},
    {"lame_dual_channel", CLSID_VxLameWrapper, 48000, 2, Lame(48000, BE_MP3_MODE_DUALCHANNEL, 192), "mp3", "mp3", "mp3",
     48000, 2, 0},
    {"lame_resampled", CLSID_VxLameWrapper, 48000, 2, Lame(48000, BE_MP3_MODE_JSTEREO, 80, -1, 24000), "mp3", "mp3",
     "mp3", 24000, 2, 0},
    {"lame_vbr", CLSID_VxLameWrapper, 44100, 2, Lame(44100, BE_MP3_MODE_JSTEREO, 128, 2), "mp3", "mp3", "mp3", 44100,
     2, 0},
    {"vorbis_cbr", CLSID_VxOggVorbisEncoder, 44100, 2, Vorbis(-1, 128000, -1, -1), "ogg", "ogg", "vorbis", 44100, 2,
     128},
    {"vorbis_abr", CLSID_VxOggVorbisEncoder, 48000, 2, Vorbis(48000, 96000, 144000, -1), "ogg", "ogg", "vorbis", 48000,
     2, 96},
    {"vorbis_quality", CLSID_VxOggVorbisEncoder, 22050, 1, Vorbis(-1, -1, -1, 1000), "ogg", "ogg", "vorbis", 22050, 1,
     0},
    {"aac_cbr", CLSID_ZRV5AacEncoder, 32000, 2, Aac(128000, 0), "mp4", "m4a", "aac", 32000, 2, 128},
    {"aac_abr", CLSID_ZRV5AacEncoder, 44100, 1, Aac(64000, 0, true), "mp4", "m4a", "aac", 44100, 1, 64},
    {"aac_quality", CLSID_ZRV5AacEncoder, 48000, 2, Aac(0, 100), "mp4", "m4a", "aac", 48000, 2, 0},
    {"mp2_mpeg1_cbr", CLSID_ZRV5MpegLayer2Encoder, 44100, 2, Mp2(192, 1, 1), "mp2", "mp2", "mp2", 44100, 2, 192},
    {"mp2_mpeg2_vbr_coded_constant", CLSID_ZRV5MpegLayer2Encoder, 22050, 2, Mp2(64, 0, 3), "mp2", "mp2", "mp2", 22050,
     2, 64},
    {"mp2_mono", CLSID_ZRV5MpegLayer2Encoder, 48000, 2, Mp2(96, 3, 1), "mp2", "mp2", "mp2", 48000, 1, 0},
    {"amr", CLSID_ZRV5AmrEncoder, 8000, 1, nullptr, "3gp", "3gp", "amr_nb", 8000, 1, 12},
};

// Samples of one frame, the tolerance of a stream's duration. An MP3 stream
// also keeps the encoder's start-up delay (at most another frame), since no
// header here tells a reader to trim it.
int FrameSamples(const std::string& codec)
{
    // At 44100 Hz these 2304 samples allow about 52 ms.
    if (codec == "mp3")
        return 2 * 1152;
    if (codec == "mp2")
        return 1152;
    if (codec == "vorbis")
        return 2048;
    if (codec == "aac")
        return 1024;
    // AMR ends up here with 20 ms at 8000 Hz, and so would any codec name not listed above.
    return 160;
}

// FFmpeg's layer II encoder never drains its 481-sample delay, so the last
// samples of a stream stay uncoded whatever the filter does.
int UncodedTailSamples(const std::string& codec)
{
    // At 44100 Hz this is about 11 ms, so a 20 s layer II stream may end at 19.989 s, while the
    // other codecs must reach the full 20 s.
    return codec == "mp2" ? 481 : 0;
}

// GoogleTest finds this by the argument's namespace and prints the name in place of the struct's
// raw bytes.
void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.name;
}

class EncodedStreamTest : public ::testing::TestWithParam<StreamCase> {
protected:
    // SUCCEEDED also admits S_FALSE, the answer on a thread where COM is already initialised in
    // this mode.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

TEST_P(EncodedStreamTest, WritesAStreamOfTheConfiguredKind)
{
    const StreamCase& c = GetParam();
    const double seconds = c.kbps ? 20.0 : 2.0;
    const EncodeResult result =
        audioenctest::Encode(c.encoder, audioenctest::PcmType(c.inputRate, c.inputChannels),
                             audioenctest::MusicLikePcm(c.inputRate, c.inputChannels, seconds), c.configure);
    // Checked ahead of the encoding result, so refused settings are told apart from a failed run.
    ASSERT_EQ(S_OK, result.configured);
    ASSERT_EQ(S_OK, result.hr);
    ASSERT_FALSE(result.samples.empty());
    // Start times must rise strictly; two samples with the same start fail as well.
    for (size_t i = 1; i < result.samples.size(); ++i)
        ASSERT_LT(result.samples[i - 1].start, result.samples[i].start) << "sample " << i;
    // The end of the stream codes the PCM still short of a whole frame.
    EXPECT_GE(result.samples.back().stop,
              static_cast<REFERENCE_TIME>((seconds - static_cast<double>(UncodedTailSamples(c.codec)) / c.rate) * 1e7));

    const std::string path = TemporaryPath(std::string(c.name) + "." + c.extension);
    ASSERT_EQ(S_OK, audioenctest::WriteStreamFile(result, c.muxer, path));
    // ffprobe answers in text, so the expected numbers are turned into strings. The selector a:0
    // is the first audio stream.
    EXPECT_EQ(c.codec, ProbeEntry(path, "stream=codec_name", "a:0"));
    EXPECT_EQ(std::to_string(c.rate), ProbeEntry(path, "stream=sample_rate", "a:0"));
    EXPECT_EQ(std::to_string(c.channels), ProbeEntry(path, "stream=channels", "a:0"));
    const double duration = std::stod(ProbeEntry(path, "format=duration", ""));
    EXPECT_NEAR(seconds, duration, static_cast<double>(FrameSamples(c.codec)) / c.rate);
    if (c.kbps) {
        // Measured over the clip's nominal length, not the probed one: 320000 bytes in 20 s make
        // 128 kbit/s, and 108.8 to 147.2 would pass.
        const double kbps = result.Bytes() * 8 / seconds / 1000;
        EXPECT_NEAR(c.kbps, kbps, 0.15 * c.kbps);
    }
}

INSTANTIATE_TEST_SUITE_P(AudioEncoders, EncodedStreamTest, ::testing::ValuesIn(streamCases),
                         [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

class SplitFrameTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

// Sample frames split across input samples are joined again: a byte lost or
// doubled would move the tone onto the silent channel. One stereo case per
// encoder that keeps two channels.
TEST_F(SplitFrameTest, ChannelsStayApart)
{
    // These names must match entries of streamCases, because the search result below is
    // dereferenced without a test for the end.
    for (const char* name : {"lame_cbr_joint_stereo", "vorbis_cbr", "aac_cbr", "mp2_mpeg1_cbr"}) {
        SCOPED_TRACE(name);
        const StreamCase& c = *std::find_if(std::begin(streamCases), std::end(streamCases),
                                            [&](const StreamCase& s) { return std::string(s.name) == name; });
        const EncodeResult result = audioenctest::Encode(c.encoder, audioenctest::PcmType(c.inputRate, 2),
                                                         audioenctest::LeftToneStereoPcm(c.inputRate, 1.0), c.configure);
        ASSERT_EQ(S_OK, result.hr);
        const std::string path = TemporaryPath(std::string(c.name) + "_left." + c.extension);
        ASSERT_EQ(S_OK, audioenctest::WriteStreamFile(result, c.muxer, path));
        const std::vector<int16_t> decoded = audioenctest::DecodeFile(path);
        // One second of stereo decodes to about twice the sample rate in interleaved values, so
        // this asks for more than half of the clip.
        ASSERT_GT(decoded.size(), static_cast<size_t>(c.inputRate));
        double energy[2] = {0, 0};
        // Even indexes are the left channel and odd ones the right. Summing in double keeps the
        // squares from overflowing an integer.
        for (size_t i = 0; i < decoded.size(); ++i)
            energy[i % 2] += static_cast<double>(decoded[i]) * decoded[i];
        // A factor of 1000 in energy is 30 dB. The comparison is strict, so a file that decodes to
        // pure silence fails too.
        EXPECT_GT(energy[0], 1000 * energy[1]);
    }
}

} // namespace
