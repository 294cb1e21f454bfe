// The audio writer takes each encoder's output as the chain hands it over
// (MP3 from Lame, MPEG audio from layer II, Ogg from Vorbis), and the files
// it writes hold the encoded stream whole.

#include "AudioEncoderGraph.h"

#include "../../Media/MediaFixtures.h"
#include "Filters/VxLameWrapper/LameEncoderConfig.h"
#include "Filters/VxOggVorbisEncoder/VorbisEncoderConfig.h"
#include "Filters/ZRV5MpegAudioCodec/MpegLayer2EncoderConfig.h"
#include "Media/Filters/MuxInterfaces.h"
#include "Platform/Com/ComApi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using audioenctest::Configure;
using MediaTest::ProbeEntry;
using MediaTest::TemporaryPath;

// One encoder paired with the output type set on the writer, and the container and codec names
// ffprobe must then report.
struct WriterCase {
    const char* name;
    CLSID encoder;
    GUID outputType;
    const char* extension;
    const char* format;
    const char* codec;
};

// ffprobe names the container of a bare layer II stream mp3 as well, so only the codec column
// tells the first two rows apart.
const WriterCase writerCases[] = {
    {"mp3_from_lame", CLSID_VxLameWrapper, AUDIO_WRITER_OUTPUT_MPEG, "mp3", "mp3", "mp3"},
    {"mpa_from_layer_ii", CLSID_ZRV5MpegLayer2Encoder, AUDIO_WRITER_OUTPUT_MPEG, "mpa", "mp3", "mp2"},
    {"ogg_from_vorbis", CLSID_VxOggVorbisEncoder, AUDIO_WRITER_OUTPUT_OGG, "ogg", "ogg", "vorbis"},
};

class AudioWriterIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(AudioWriterIntegrationTest, WritesEachEncodersStream)
{
    // All cases share one test, so a failed ASSERT also ends the cases after it; the trace names
    // the one that failed.
    for (const WriterCase& c : writerCases) {
        SCOPED_TRACE(c.name);
        ComPtr<IBaseFilter> writer;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxAudioWriter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         writer.ReleaseAndGetVoidAddressOf()));
        const std::string path = TemporaryPath(std::string(c.name) + "." + c.extension);
        // Each char becomes one UTF-16 unit, which is right for ASCII paths.
        const std::u16string widePath(path.begin(), path.end());
        ComPtr<IFileSinkFilter> sink;
        ASSERT_EQ(S_OK, writer.As(IID_IFileSinkFilter, &sink));
        ASSERT_EQ(S_OK, sink->SetFileName(widePath.c_str(), nullptr));
        ComPtr<IAudioWriterOutputType> output;
        ASSERT_EQ(S_OK, writer.As(IID_IAudioWriterOutputType, &output));
        // File name and output type are both set before Encode is given the writer.
        ASSERT_EQ(S_OK, output->SetOutputType(c.outputType));

        // No configure step is passed, so the encoders run with the settings they start with.
        const audioenctest::EncodeResult result =
            audioenctest::Encode(c.encoder, audioenctest::PcmType(44100, 2), audioenctest::MusicLikePcm(44100, 2, 2.0),
                                 nullptr, writer);
        ASSERT_EQ(S_OK, result.hr);
        // The writer is still referenced here, so the file has to be complete once Encode returns
        // and not only at the last release.
        EXPECT_EQ(c.format, ProbeEntry(path, "format=format_name", ""));
        EXPECT_EQ(c.codec, ProbeEntry(path, "stream=codec_name", "a:0"));
        EXPECT_EQ("44100", ProbeEntry(path, "stream=sample_rate", "a:0"));
        EXPECT_EQ("2", ProbeEntry(path, "stream=channels", "a:0"));
        // Two frames of 1152 samples, about 52 ms, serve as the tolerance for all three codecs.
        EXPECT_NEAR(2.0, std::stod(ProbeEntry(path, "format=duration", "")), 2.0 * 1152 / 44100);
    }
}

} // namespace
