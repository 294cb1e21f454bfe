/*
 * Decodes whole fixtures, converts them to 16-bit PCM at another rate or channel count, and
 * compares the length with what ffprobe reports. Packets go from the demuxer to the decoder, whose
 * sink passes each frame to the converter, which adds to one growing buffer. A second test covers
 * refused formats, both when a converter is created and when a frame no longer matches it.
 */
#include "Media/AudioConverter.h"
#include "Media/Decoder.h"
#include "Media/Demuxer.h"
#include "MediaFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Media;
using namespace MediaTest;

namespace {

// One conversion: the fixture to decode, then the output rate and channel count. The input format
// comes from the decoder.
struct ResampleCase {
    Fixture fixture;
    int rate;
    int channels;
};

const ResampleCase RESAMPLES[] = {
    {Fixture::Mp3Audio, 48000, 2},
    {Fixture::Mp3Audio, 22050, 1},
    {Fixture::AviMpeg4Mp3, 44100, 2},
    {Fixture::Mp4H264Aac, 8000, 1},
    {Fixture::WavePcm, 32000, 2},
};

class AudioConverterTest : public testing::TestWithParam<ResampleCase> {};

} // namespace

// The tone lasts as long after conversion as ffprobe says it does before.
TEST_P(AudioConverterTest, ConvertsWholeStreamsToPcm)
{
    const std::string path = FixturePath(GetParam().fixture);
    std::unique_ptr<Demuxer> demuxer;
    ASSERT_EQ(Demuxer::OpenFile(path.c_str(), &demuxer), S_OK);
    const int audio = demuxer->BestStream(AVMEDIA_TYPE_AUDIO);
    const AVCodecParameters& parameters = *demuxer->Stream(audio).codecpar;
    std::unique_ptr<Decoder> decoder;
    ASSERT_EQ(Decoder::Create(parameters, demuxer->Stream(audio).time_base, 1, &decoder), S_OK);
    std::unique_ptr<AudioConverter> converter;
    // The input format is read from the decoder's context before a packet is decoded, so
    // Decoder::Create must already have filled it in.
    ASSERT_EQ(AudioConverter::Create(decoder->Context().ch_layout, decoder->Context().sample_fmt,
                                     decoder->Context().sample_rate, GetParam().rate, GetParam().channels, &converter),
              S_OK);
    std::vector<BYTE> pcm;
    const FrameSink sink = [&](AVFrame& frame) { return converter->Convert(frame, pcm); };
    DemuxedPacket packet;
    while (demuxer->ReadPacket(&packet) == S_OK) {
        if (packet.stream == audio) {
            ASSERT_EQ(decoder->Decode(packet.packet.get(), sink), S_OK);
        }
    }
    // A null packet flushes the frames the decoder still holds. Drain has to come after it,
    // because those last frames also pass through the converter.
    ASSERT_EQ(decoder->Decode(nullptr, sink), S_OK);
    ASSERT_EQ(converter->Drain(pcm), S_OK);

    // One sample for each channel at 2 bytes, so 4 bytes for stereo. A remainder in the next check
    // would mean a torn frame.
    const size_t frameBytes = static_cast<size_t>(GetParam().channels) * 2;
    ASSERT_EQ(pcm.size() % frameBytes, 0u);
    // For example, 192000 bytes of stereo at 48000 Hz are 48000 frames, or 1.0 second.
    const double seconds = static_cast<double>(pcm.size() / frameBytes) / GetParam().rate;
    const double probed = std::atof(ProbeEntry(path, "stream=duration", "a:0").c_str());
    EXPECT_NEAR(seconds, probed, 0.05);
    // The mono tone reaches the front channels, and both alike.
    const auto* samples = reinterpret_cast<const int16_t*>(pcm.data());
    // Starting halfway keeps the check away from any quiet start or end of the stream. The 200
    // frames cover 25 ms at 8000 Hz and about 4 ms at 48000 Hz.
    const size_t middle = pcm.size() / frameBytes / 2;
    const int channels = GetParam().channels;
    int peak = 0;
    for (size_t i = middle; i < middle + 200; ++i) {
        // The largest magnitude is kept because a single sample may lie near a zero crossing; the
        // limit below rules out silence.
        peak = std::max(peak, std::abs(static_cast<int>(samples[i * channels])));
        if (channels == 2) {
            EXPECT_EQ(samples[i * 2], samples[i * 2 + 1]);
        }
    }
    EXPECT_GT(peak, 1000);
}

// Test names must be unique, and Mp3Audio appears twice, so the rate and channels are part of the
// name.
INSTANTIATE_TEST_SUITE_P(Rates, AudioConverterTest, testing::ValuesIn(RESAMPLES), [](const auto& info) {
    return FixtureName(info.param.fixture) + "_to_" + std::to_string(info.param.rate) + "_" +
           std::to_string(info.param.channels);
});

TEST(AudioConverterArgumentsTest, BadFormatsAreRefused)
{
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    AVChannelLayout none = {};
    std::unique_ptr<AudioConverter> converter;
    // Each of these calls has one bad argument: output rate, output channels, input rate, input
    // layout, then sample format. None may leave a converter behind.
    EXPECT_EQ(AudioConverter::Create(stereo, AV_SAMPLE_FMT_S16, 44100, 0, 2, &converter), E_INVALIDARG);
    EXPECT_EQ(AudioConverter::Create(stereo, AV_SAMPLE_FMT_S16, 44100, 48000, 0, &converter), E_INVALIDARG);
    EXPECT_EQ(AudioConverter::Create(stereo, AV_SAMPLE_FMT_S16, 0, 48000, 2, &converter), E_INVALIDARG);
    EXPECT_EQ(AudioConverter::Create(none, AV_SAMPLE_FMT_S16, 44100, 48000, 2, &converter), E_INVALIDARG);
    EXPECT_EQ(AudioConverter::Create(stereo, AV_SAMPLE_FMT_NONE, 44100, 48000, 2, &converter), E_INVALIDARG);
    EXPECT_FALSE(converter);
    ASSERT_EQ(AudioConverter::Create(stereo, AV_SAMPLE_FMT_S16, 44100, 48000, 2, &converter), S_OK);
    // Frames that differ from what the converter was made for, as when a
    // stream changes its format midway.
    std::vector<BYTE> out;
    // Each row departs from 44100 Hz, S16, stereo in exactly one property, so every check of
    // Convert is reached alone.
    const struct {
        int rate;
        AVSampleFormat format;
        int channels;
    } changed[] = {{22050, AV_SAMPLE_FMT_S16, 2}, {44100, AV_SAMPLE_FMT_FLTP, 2}, {44100, AV_SAMPLE_FMT_S16, 6}};
    for (const auto& c : changed) {
        FramePtr frame = MakeFrame();
        frame->sample_rate = c.rate;
        frame->format = c.format;
        frame->nb_samples = 64;
        av_channel_layout_default(&frame->ch_layout, c.channels);
        // The buffer is sized from the format, sample count and layout, so these are set first.
        ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
        EXPECT_EQ(converter->Convert(*frame, out), E_INVALIDARG) << c.rate;
    }
    EXPECT_TRUE(out.empty());
}
