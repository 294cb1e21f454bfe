/*
 * Encodes one second of generated pictures and tone, writes it with Muxer and has ffprobe read the
 * file back. Pictures pass through PictureConverter and sound through PcmFrameQueue into an
 * Encoder, whose packets a sink hands to the muxer. Streams, tags, chapters and options have to be
 * set before the first packet, because that is when the muxer creates the file and writes its
 * header. Other tests cover refused settings, calls in the wrong state, encoder options and
 * two-pass encoding.
 */
#include "Media/Encoder.h"
#include "Media/FFmpegError.h"
#include "Media/Muxer.h"
#include "Media/PcmFrameQueue.h"
#include "Media/PictureConverter.h"
#include "MediaFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace Media;
using namespace MediaTest;

namespace {

// H.263 allows only a few fixed picture sizes, 176 by 144 among them, so another size could make
// the 3gp case fail.
constexpr int WIDTH = 176;
constexpr int HEIGHT = 144;
// At the 25 frames per second of VideoSettings this is one second, the same length as the tone,
// and the duration checks expect 1.0.
constexpr int FRAMES = 25;

struct ParametersDeleter {
    // The free function takes the address of a pointer and sets it to null; here that is the local
    // copy.
    void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
using ParametersPtr = std::unique_ptr<AVCodecParameters, ParametersDeleter>;

// A YUY2 picture, as an uncompressed source pin delivers it, that moves
// with the frame number.
std::vector<BYTE> MovingPicture(int frame)
{
    // YUY2 takes two bytes per pixel and the rows have no padding: 176 * 144 * 2 = 50'688 bytes.
    std::vector<BYTE> buffer(WIDTH * HEIGHT * 2);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            BYTE* pixel = &buffer[(y * WIDTH + x) * 2];
            pixel[0] = static_cast<BYTE>((x + y + frame * 4) & 0xFF);
            // Each pixel has a brightness byte and then a colour byte, U at even x and V at odd x.
            // Over the frames 0 to 24 U falls from 150 to 126 and V rises from 100 to 124, so
            // neither leaves the range of a byte.
            pixel[1] = static_cast<BYTE>(x & 1 ? 100 + frame : 150 - frame);
        }
    return buffer;
}

// One second of a 440 Hz tone, interleaved 16-bit.
std::vector<BYTE> Tone(int rate, int channels)
{
    // Two bytes per sample and channel: 48000 Hz stereo gives 192'000 bytes.
    std::vector<BYTE> pcm(static_cast<size_t>(rate) * channels * 2);
    auto* samples = reinterpret_cast<int16_t*>(pcm.data());
    // Every channel gets the same value, and the peak of 8000 stays far below the 16-bit limit of
    // 32767, so nothing clips.
    for (int i = 0; i < rate; ++i)
        for (int c = 0; c < channels; ++c)
            samples[i * channels + c] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / rate));
    return pcm;
}

// Ties one encoder to its stream in a muxer. It keeps a plain pointer to the muxer, so the muxer
// has to live as long as packets are written through this object.
class EncodedStream {
public:
    HRESULT Open(const EncoderSettings& settings, Muxer& muxer)
    {
        // The order matters: the codec parameters and the time base come from the opened encoder,
        // and the muxer needs both to add the stream. Each step runs only if the one before
        // succeeded, and the first error is returned.
        HRESULT hr = Encoder::Create(settings, &encoder_);
        ParametersPtr parameters(avcodec_parameters_alloc());
        if (SUCCEEDED(hr))
            hr = encoder_->GetParameters(parameters.get());
        if (SUCCEEDED(hr))
            hr = muxer.AddStream(*parameters, encoder_->Context().time_base, &index_);
        muxer_ = &muxer;
        return hr;
    }
    PacketSink Sink()
    {
        // The callback refers to this object, so it must not be kept longer than the object lives.
        // A muxer error becomes the sink's result and so reaches whoever called Encode.
        return [this](AVPacket& packet) { return muxer_->WritePacket(index_, packet); };
    }
    // Valid only after Open has created the encoder.
    Encoder& Codec() { return *encoder_; }

private:
    std::unique_ptr<Encoder> encoder_;
    Muxer* muxer_ = nullptr;
    int index_ = -1;
};

HRESULT EncodeVideo(EncodedStream& stream)
{
    PictureConverter converter;
    const PictureLayout layout = MakeLayout(PictureFormat::YUY2, WIDTH, HEIGHT);
    for (int i = 0; i < FRAMES; ++i) {
        FramePtr frame;
        // Each picture gets a new frame, so a frame the encoder may still refer to is not
        // overwritten.
        HRESULT hr = stream.Codec().MakeFrame(&frame);
        if (FAILED(hr))
            return hr;
        const std::vector<BYTE> picture = MovingPicture(i);
        hr = converter.BufferToFrame(layout, picture.data(), static_cast<DWORD>(picture.size()), *frame);
        if (FAILED(hr))
            return hr;
        // Times are counted in frames: picture 24 belongs at 24/25 of a second.
        frame->pts = i;
        hr = stream.Codec().Encode(frame.get(), stream.Sink());
        if (FAILED(hr))
            return hr;
    }
    // A null frame drains the encoder. Encoders that look ahead or reorder hold pictures back, and
    // without this the last ones would be missing from the file.
    return stream.Codec().Encode(nullptr, stream.Sink());
}

// One second of tone as PCM of the given rate and channels.
HRESULT EncodeAudio(EncodedStream& stream, int rate, int channels)
{
    std::unique_ptr<PcmFrameQueue> queue;
    HRESULT hr = PcmFrameQueue::Create(stream.Codec(), rate, channels, &queue);
    const std::vector<BYTE> pcm = Tone(rate, channels);
    // Uneven pieces, as samples arrive from a graph.
    const size_t piece = static_cast<size_t>(channels) * 2 * 777;
    // A piece is 777 samples for each channel, so no sample is split between two calls. At 44100
    // Hz stereo that is 3108 bytes: 176'400 bytes make 56 full pieces and a last one of 2352,
    // which std::min keeps inside the buffer.
    for (size_t offset = 0; SUCCEEDED(hr) && offset < pcm.size(); offset += piece)
        hr = queue->Write(pcm.data() + offset, std::min(piece, pcm.size() - offset), stream.Codec(), stream.Sink());
    // The tone need not fill a whole number of encoder frames, so the end of it comes out only
    // through Finish.
    if (SUCCEEDED(hr))
        hr = queue->Finish(stream.Codec(), stream.Sink());
    return hr;
}

EncoderSettings VideoSettings(const char* codec)
{
    EncoderSettings settings;
    settings.codecName = codec;
    settings.width = WIDTH;
    settings.height = HEIGHT;
    settings.frameRate = {25, 1};
    settings.bitRate = 400000;
    return settings;
}

EncoderSettings AudioSettings(const char* codec, int rate, int channels)
{
    EncoderSettings settings;
    settings.codecName = codec;
    settings.sampleRate = rate;
    settings.channels = channels;
    settings.bitRate = 128000;
    return settings;
}

struct MuxCase {
    const char* format;
    const char* fileName;
    // Null marks a case with sound only; probedVideo is then null as well and is not read.
    const char* videoCodec;
    const char* audioCodec;
    int rate;
    int channels;
    // Asks the encoder to put its headers into the codec parameters instead of the stream, which
    // MP4 and 3GP need because they store them in the file header.
    bool globalHeader;
    // What ffprobe calls them.
    const char* probedFormat;
    const char* probedVideo;
    const char* probedAudio;
};

// The names ffprobe reports are often not those used for writing: the encoder libx264 gives h264,
// the encoder flv gives flv1, and the dvd format is read back as mpeg.
const MuxCase MUXES[] = {
    {"avi", "mpeg4-mp3.avi", "mpeg4", "libmp3lame", 44100, 2, false, "avi", "mpeg4", "mp3"},
    {"mp4", "h264-aac.mp4", "libx264", "aac", 48000, 2, true, "mov,mp4,m4a,3gp,3g2,mj2", "h264", "aac"},
    {"flv", "flv1-mp3.flv", "flv", "libmp3lame", 44100, 1, false, "flv", "flv1", "mp3"},
    {"dvd", "mpeg2-mp2.vob", "mpeg2video", "mp2", 48000, 2, false, "mpeg", "mpeg2video", "mp2"},
    {"asf", "wmv2-wma2.asf", "wmv2", "wmav2", 44100, 2, false, "asf", "wmv2", "wmav2"},
    {"3gp", "h263-aac.3gp", "h263", "aac", 16000, 1, true, "mov,mp4,m4a,3gp,3g2,mj2", "h263", "aac"},
    {"wav", "pcm.wav", nullptr, "pcm_s16le", 22050, 2, false, "wav", nullptr, "pcm_s16le"},
    {"ogg", "vorbis.ogg", nullptr, "libvorbis", 44100, 2, false, "ogg", nullptr, "vorbis"},
    {"mp3", "tone.mp3", nullptr, "libmp3lame", 32000, 1, false, "mp3", nullptr, "mp3"},
};

class EncodeMuxTest : public testing::TestWithParam<MuxCase> {};

} // namespace

TEST_P(EncodeMuxTest, FfprobeReadsBackWhatWasWritten)
{
    const MuxCase& c = GetParam();
    const std::string path = TemporaryPath(c.fileName);
    std::unique_ptr<Muxer> muxer;
    ASSERT_EQ(Muxer::Create(c.format, path.c_str(), &muxer), S_OK);
    // Declared after the muxer, so that both streams are destroyed before the muxer they point to.
    EncodedStream video;
    EncodedStream audio;
    if (c.videoCodec) {
        EncoderSettings settings = VideoSettings(c.videoCodec);
        settings.globalHeader = c.globalHeader;
        // The preset belongs to libx264; other encoders would refuse it, since an unknown option
        // makes Encoder::Create fail.
        if (std::string(c.videoCodec) == "libx264")
            settings.options = {{"preset", "ultrafast"}};
        ASSERT_EQ(video.Open(settings, *muxer), S_OK);
    }
    EncoderSettings settings = AudioSettings(c.audioCodec, c.rate, c.channels);
    settings.globalHeader = c.globalHeader;
    ASSERT_EQ(audio.Open(settings, *muxer), S_OK);
    ASSERT_EQ(muxer->SetMetadata("title", "Round trip"), S_OK);
    // Creating the muxer, adding streams and setting tags must not touch the disk; the file
    // appears with the first packet.
    EXPECT_FALSE(std::filesystem::exists(path));

    if (c.videoCodec) {
        // All video is written before any sound, so the muxer receives the streams one after the
        // other and not interleaved by time.
        ASSERT_EQ(EncodeVideo(video), S_OK);
    }
    ASSERT_EQ(EncodeAudio(audio, c.rate, c.channels), S_OK);
    EXPECT_TRUE(muxer->Started());
    const LONGLONG beforeTrailer = muxer->BytesWritten();
    ASSERT_EQ(muxer->Finish(), S_OK);
    // Equality is allowed because a format may have nothing to write at the end.
    EXPECT_GE(muxer->BytesWritten(), beforeTrailer);
    // Formats such as AVI go back and fill in sizes at the end; those bytes must not be counted
    // twice, or the number would exceed the file size.
    EXPECT_EQ(muxer->BytesWritten(), static_cast<LONGLONG>(std::filesystem::file_size(path)));

    EXPECT_EQ(ProbeEntry(path, "format=format_name", ""), c.probedFormat);
    // Sound is stored in whole codec frames, so the length is seldom exact: an MP3 frame of 1152
    // samples lasts 36 ms at 32000 Hz.
    EXPECT_NEAR(std::atof(ProbeEntry(path, "format=duration", "").c_str()), 1.0, 0.1);
    if (c.videoCodec) {
        EXPECT_EQ(ProbeEntry(path, "stream=codec_name", "v:0"), c.probedVideo);
        EXPECT_EQ(ProbeEntry(path, "stream=width", "v:0"), std::to_string(WIDTH));
        EXPECT_EQ(ProbeEntry(path, "stream=height", "v:0"), std::to_string(HEIGHT));
        EXPECT_EQ(ProbeFrameCount(path, "v:0"), FRAMES);
    }
    EXPECT_EQ(ProbeEntry(path, "stream=codec_name", "a:0"), c.probedAudio);
    EXPECT_EQ(ProbeEntry(path, "stream=sample_rate", "a:0"), std::to_string(c.rate));
    EXPECT_EQ(ProbeEntry(path, "stream=channels", "a:0"), std::to_string(c.channels));
}

INSTANTIATE_TEST_SUITE_P(Containers, EncodeMuxTest, testing::ValuesIn(MUXES),
                         [](const auto& info) { return TestName(info.param.fileName); });

// Audio encoder filters get the PCM the graph has, not what the encoder wants.
TEST(PcmFrameQueueTest, PcmOfAnotherRateAndLayoutIsConverted)
{
    const std::string path = TemporaryPath("resampled.mp3");
    std::unique_ptr<Muxer> muxer;
    ASSERT_EQ(Muxer::Create("mp3", path.c_str(), &muxer), S_OK);
    EncodedStream audio;
    ASSERT_EQ(audio.Open(AudioSettings("libmp3lame", 32000, 1), *muxer), S_OK);
    // The queue is given 44100 Hz stereo while the encoder was opened for 32000 Hz mono; the file
    // must have the encoder's format and still last one second.
    ASSERT_EQ(EncodeAudio(audio, 44100, 2), S_OK);
    ASSERT_EQ(muxer->Finish(), S_OK);
    EXPECT_EQ(ProbeEntry(path, "stream=sample_rate", "a:0"), "32000");
    EXPECT_EQ(ProbeEntry(path, "stream=channels", "a:0"), "1");
    EXPECT_NEAR(std::atof(ProbeEntry(path, "format=duration", "").c_str()), 1.0, 0.1);

    std::unique_ptr<PcmFrameQueue> queue;
    EXPECT_EQ(PcmFrameQueue::Create(audio.Codec(), 44100, 0, &queue), E_INVALIDARG);
    ASSERT_EQ(PcmFrameQueue::Create(audio.Codec(), 44100, 2, &queue), S_OK);
    const BYTE oddBytes[3] = {};
    // One stereo sample of 16 bits takes four bytes, so three bytes cannot be split into whole
    // samples.
    EXPECT_EQ(queue->Write(oddBytes, sizeof oddBytes, audio.Codec(), audio.Sink()), E_INVALIDARG);
}

TEST(MuxerTest, ChaptersAndTagsReachTheFile)
{
    const std::string path = TemporaryPath("chapters.mp4");
    std::unique_ptr<Muxer> muxer;
    ASSERT_EQ(Muxer::Create("mp4", path.c_str(), &muxer), S_OK);
    EncodedStream video;
    EncoderSettings settings = VideoSettings("mpeg4");
    settings.globalHeader = true;
    ASSERT_EQ(video.Open(settings, *muxer), S_OK);
    ASSERT_EQ(muxer->SetMetadata("artist", "An Artist"), S_OK);
    ASSERT_EQ(muxer->SetMetadata("comment", "A comment"), S_OK);
    // Chapter times are in units of 100 ns: 4'000'000 is 0.4 s, the value looked for in ffprobe's
    // output, and 10'000'000 is the end of the clip.
    ASSERT_EQ(muxer->AddChapter(0, 4'000'000, "First"), S_OK);
    ASSERT_EQ(muxer->AddChapter(4'000'000, 10'000'000, "Second"), S_OK);
    // The end lies before the start, so the chapter is refused.
    EXPECT_EQ(muxer->AddChapter(5, 4, "Backwards"), E_INVALIDARG);
    ASSERT_EQ(EncodeVideo(video), S_OK);
    ASSERT_EQ(muxer->Finish(), S_OK);

    EXPECT_EQ(ProbeEntry(path, "format_tags=artist", ""), "An Artist");
    EXPECT_EQ(ProbeEntry(path, "format_tags=comment", ""), "A comment");
    // The quotes keep a path with spaces together as one word for the shell.
    const std::string chapters =
        CommandOutput("ffprobe -v error -show_chapters -of csv=p=0 '" + path + "'");
    EXPECT_NE(chapters.find("0.400000"), std::string::npos) << chapters;
    EXPECT_NE(chapters.find("First"), std::string::npos) << chapters;
    EXPECT_NE(chapters.find("Second"), std::string::npos) << chapters;
}

TEST(MuxerTest, NoPacketsMeansNoFile)
{
    const std::string path = TemporaryPath("never.avi");
    std::unique_ptr<Muxer> muxer;
    ASSERT_EQ(Muxer::Create("avi", path.c_str(), &muxer), S_OK);
    EncodedStream video;
    ASSERT_EQ(video.Open(VideoSettings("mpeg4"), *muxer), S_OK);
    // S_FALSE says that there was nothing to finish, which is a success but differs from a written
    // file.
    EXPECT_EQ(muxer->Finish(), S_FALSE);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(muxer->BytesWritten(), 0);
    AVPacket* packet = av_packet_alloc();
    // A finished muxer takes no packets, even when it never started writing and the stream index
    // is valid.
    EXPECT_EQ(muxer->WritePacket(0, *packet), VFW_E_WRONG_STATE);
    av_packet_free(&packet);
}

TEST(MuxerTest, WrongUseIsRefused)
{
    std::unique_ptr<Muxer> muxer;
    EXPECT_EQ(Muxer::Create("no-such-format", TemporaryPath("x").c_str(), &muxer), VFW_E_UNSUPPORTED_STREAM);
    EXPECT_EQ(Muxer::Create("avi", "", &muxer), E_INVALIDARG);
    EXPECT_EQ(Muxer::Create(nullptr, "x", &muxer), E_POINTER);

    // A muxer option the format does not have fails at the header, and no
    // file is left behind.
    const std::string path = TemporaryPath("option.avi");
    ASSERT_EQ(Muxer::Create("avi", path.c_str(), &muxer), S_OK);
    EncodedStream video;
    ASSERT_EQ(video.Open(VideoSettings("mpeg4"), *muxer), S_OK);
    // Setting the option succeeds whatever its name, because the names are checked only when the
    // header is written.
    ASSERT_EQ(muxer->SetOption("no_such_option", "1"), S_OK);
    // The header is written with the first packet, so the error travels from WritePacket through
    // the sink and Encode up to here.
    EXPECT_EQ(EncodeVideo(video), E_INVALIDARG);
    EXPECT_FALSE(std::filesystem::exists(path));

    // This replaces the muxer that the object named video still points to, so that object must not
    // encode from here on.
    ASSERT_EQ(Muxer::Create("avi", TemporaryPath("started.avi").c_str(), &muxer), S_OK);
    EncodedStream first;
    ASSERT_EQ(first.Open(VideoSettings("mpeg4"), *muxer), S_OK);
    ASSERT_EQ(EncodeVideo(first), S_OK);
    EncodedStream late;
    // The encoder itself opens; it is adding a stream after the header that fails.
    EXPECT_EQ(late.Open(VideoSettings("mpeg4"), *muxer), VFW_E_WRONG_STATE);
    EXPECT_EQ(muxer->SetOption("packetsize", "2048"), VFW_E_WRONG_STATE);
    EXPECT_EQ(muxer->Finish(), S_OK);
    // The file is already complete, so a second call changes nothing and says so with S_FALSE.
    EXPECT_EQ(muxer->Finish(), S_FALSE);
}

TEST(EncoderTest, SettingsTheEncoderCannotHonourAreRefused)
{
    std::unique_ptr<Encoder> encoder;
    EXPECT_EQ(Encoder::Create(VideoSettings("no-such-encoder"), &encoder), VFW_E_UNSUPPORTED_STREAM);
    EncoderSettings unknownOption = VideoSettings("mpeg4");
    unknownOption.options = {{"no_such_option", "1"}};
    EXPECT_EQ(Encoder::Create(unknownOption, &encoder), E_INVALIDARG);
    EncoderSettings noSize = VideoSettings("mpeg4");
    noSize.width = 0;
    EXPECT_EQ(Encoder::Create(noSize, &encoder), E_INVALIDARG);
    // MP3 knows a fixed set of sample rates, and 12345 is not one of them.
    EXPECT_EQ(Encoder::Create(AudioSettings("libmp3lame", 12345, 2), &encoder), E_INVALIDARG);
    EXPECT_EQ(Encoder::Create(AudioSettings("aac", 44100, 0), &encoder), E_INVALIDARG);
    EncoderSettings secondPass = VideoSettings("mpeg4");
    secondPass.pass = EncoderPass::Second;
    // A second pass without the name of a statistics file is a wrong argument; with the name of a
    // missing file, as below, it is a file error.
    EXPECT_EQ(Encoder::Create(secondPass, &encoder), E_INVALIDARG);
    secondPass.statsFile = TemporaryPath("missing-stats.log");
    EXPECT_EQ(Encoder::Create(secondPass, &encoder), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(encoder);
}

TEST(EncoderTest, EncoderOptionsChangeTheStream)
{
    const std::string path = TemporaryPath("keyint.mp4");
    std::unique_ptr<Muxer> muxer;
    ASSERT_EQ(Muxer::Create("mp4", path.c_str(), &muxer), S_OK);
    EncodedStream video;
    EncoderSettings settings = VideoSettings("libx264");
    settings.globalHeader = true;
    // Equal smallest and largest distances, with scene detection off, put key frames at pictures
    // 0, 5, 10, 15 and 20, whatever the pictures show.
    settings.options = {{"preset", "ultrafast"}, {"x264-params", "keyint=5:min-keyint=5:scenecut=0"}};
    ASSERT_EQ(video.Open(settings, *muxer), S_OK);
    ASSERT_EQ(EncodeVideo(video), S_OK);
    ASSERT_EQ(muxer->Finish(), S_OK);
    // ffprobe prints one line of flags for each packet and K marks a key frame, so grep counts the
    // key frames: 25 / 5 = 5.
    const std::string flags = CommandOutput("ffprobe -v error -select_streams v:0 -show_entries packet=flags -of csv=p=0 '" +
                                            path + "' | grep -c K");
    EXPECT_EQ(flags, "5");
}

namespace {

struct TwoPassCase {
    const char* codec;
    std::vector<std::pair<std::string, std::string>> options;
    // libx264 leaks what it had allocated when it refuses a statistics
    // file, so the sanitizer build cannot try that with it.
    bool tryForeignStatistics;
};

class TwoPassTest : public testing::TestWithParam<TwoPassCase> {};

} // namespace

// The first pass writes statistics; the second reads them, so that it
// refuses statistics of another stream.
TEST_P(TwoPassTest, SecondPassReadsTheFirstPassStatistics)
{
    // The codec is part of the name, so the cases do not overwrite each other's statistics.
    const std::string stats = TemporaryPath(std::string(GetParam().codec) + "-stats.log");
    // Both passes get the same settings apart from the pass itself, since statistics only fit an
    // encode with the same parameters.
    const auto settingsFor = [&](EncoderPass pass) {
        EncoderSettings settings = VideoSettings(GetParam().codec);
        settings.options = GetParam().options;
        settings.bitRate = 200000;
        settings.pass = pass;
        settings.statsFile = stats;
        return settings;
    };
    for (EncoderPass pass : {EncoderPass::First, EncoderPass::Second}) {
        const std::string path = TemporaryPath(std::string(GetParam().codec) + "-pass.avi");
        std::unique_ptr<Muxer> muxer;
        ASSERT_EQ(Muxer::Create("avi", path.c_str(), &muxer), S_OK);
        {
            // The inner block destroys the encoder before the statistics are looked at, so
            // whatever it writes or renames on closing is done by then.
            EncodedStream video;
            ASSERT_EQ(video.Open(settingsFor(pass), *muxer), S_OK);
            ASSERT_EQ(EncodeVideo(video), S_OK);
            ASSERT_EQ(muxer->Finish(), S_OK);
        }
        ASSERT_TRUE(std::filesystem::exists(stats));
        EXPECT_GT(std::filesystem::file_size(stats), 0u);
        EXPECT_EQ(ProbeFrameCount(path, "v:0"), FRAMES);
    }
    if (GetParam().tryForeignStatistics) {
        {
            // The block closes the file, so the text is on disk before the encoder opens it.
            std::ofstream file(stats, std::ios::trunc);
            file << "these are not statistics\n";
        }
        std::unique_ptr<Encoder> encoder;
        // The statistics must be refused when the encoder is created, before any picture is
        // encoded.
        EXPECT_TRUE(FAILED(Encoder::Create(settingsFor(EncoderPass::Second), &encoder)));
    }
}

INSTANTIATE_TEST_SUITE_P(Encoders, TwoPassTest,
                         testing::Values(TwoPassCase{"mpeg4", {}, true}, TwoPassCase{"flv", {}, true},
                                         TwoPassCase{"libx264", {{"preset", "ultrafast"}}, false}),
                         [](const auto& info) { return TestName(info.param.codec); });
