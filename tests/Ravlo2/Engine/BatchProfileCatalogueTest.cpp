// Every profile of the built-in catalogue converting a one-second clip
// through the worker: ffprobe reads the container, the codecs, the picture
// size and rate and the sound rate the profile's settings ask for.

#include "BatchTableSupport.h"
#include "WriterTestSupport.h"

#include "ProfileCatalogueLookup.h"

#include "Ravlo2/Settings/CPropContainerFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>

// gtest finds this by argument-dependent lookup, so it must stand in the row type's own scope,
// outside the unnamed namespace. Failures then show the label and not the raw bytes of the row.
void PrintTo(const CatalogueProfileRow& row, std::ostream* out) { *out << row.label; }

namespace {

using writertest::Probe;
using writertest::ProbeNumber;

constexpr int kBatchSeconds = 300;
// These repeat the figures of the ffmpeg recipe in Clip and must change with it, because they are
// the expected values wherever a profile leaves size or rate alone.
constexpr double kClipSeconds = 1.0;
constexpr double kClipRate = 25.0;
constexpr int kClipWidth = 160;
constexpr int kClipHeight = 120;

// A second of small pictures at 25 frames/s with a 44.1 kHz stereo tone.
std::string Clip()
{
    return writertest::Fixture("catalogue-clip.avi",
                               "-f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i "
                               "sine=frequency=440:sample_rate=44100 -ac 2 -t 1 -c:v mpeg4 "
                               "-q:v 3 -c:a libmp3lame");
}

struct Named {
    const char* key;
    const char* name;
};

// ffprobe's names of the containers and of the codecs of each settings class.
const Named kFormats[] = {
    {"0", "avi"},   {"1", "asf"},   {"2", "mpeg"},    {"3", "mpeg"},    {"4", "mp4"},   {"5", "3gp"},
    {"7", "mp4"},   {"8", "asf"},   {"9", "asf"},     {"10", "flv"},    {"11", "mpeg"}, {"12", "mpeg"},
    {"13", "mpeg"}, {"14", "mpeg"}, {"15", "mpegts"}, {"16", "mpegts"},
};
// Picture and sound classes share one table, since a class name alone decides the codec.
const Named kCodecs[] = {
    {kZRV5, "mpeg4"},
    {kWMV, "wmv2"},
    {kMJPEG, "mjpeg"},
    {kFLV, "flv1"},
    {kMPEG1Video, "mpeg1video"},
    {kMPEG2Video, "mpeg2video"},
    {kLame, "mp3"},
    {kAAC, "aac"},
    {kAMR, "amr_nb"},
    {kG726, "adpcm_g726"},
    {kIMAADPCM, "adpcm_ima_wav"},
    {kPCM, "pcm_s16le"},
    {kWMA, "wmav2"},
    {kLayer2, "mp2"},
};

template <size_t Count>
const char* NameOf(const Named (&names)[Count], const std::string& key)
{
    for (const Named& named : names)
        if (key == named.key)
            return named.name;
    // A missing key gives a real string and not null, because a caller compares the result with a
    // std::string.
    return "unknown";
}

// Returns null when the list has no choice. The sign is tested before the cast, which would turn
// -1 into a huge index.
CPSDOM* CurrentCodec(CPSStaticListBase& codecs)
{
    const LONG choice = codecs.GetChoice();
    return choice < 0 ? nullptr : codecs.GetItem(static_cast<ULONG>(choice));
}

class CatalogueBatchTest : public ::testing::TestWithParam<CatalogueProfileRow> {
protected:
    void SetUp() override
    {
        writertest::RegisterSettingsClasses();
        ASSERT_TRUE(runner.Ready());
    }

    // gtest builds a new fixture for each profile, so no queue or error list carries over from the
    // one before.
    workertest::BatchRunner runner;
};

TEST_P(CatalogueBatchTest, ClipConvertsToWhatTheProfileHolds)
{
    const CatalogueProfileRow& row = GetParam();
    CRavloBEProfile* profile = FindCatalogueProfile(BuiltCatalogue(row.list), row);
    ASSERT_NE(nullptr, profile);
    // A reference, so the job and the expectations below read the same settings object.
    CRavloBECmFileFormatSettings& settings = profile->m_CmFile;
    const LONG container = settings.eContainerFormat.GetSelectedValue(nullptr);
    const std::string input = Clip();
    ASSERT_FALSE(input.empty());

    // The label keeps the stems apart. WrittenFile falls back to matching by stem, so a shared one
    // could return another profile's file.
    const std::string destination = writertest::OutputPath(std::string("profile-") + row.label + ".out");
    auto job = workertest::MakeConversionJob(workertest::JobSource{input}, destination, settings);
    ASSERT_EQ(S_OK, runner.Engine().AddJob(job.get()));
    ASSERT_TRUE(runner.Run(kBatchSeconds));
    EXPECT_EQ(0, runner.stopResult);
    // The streamed text is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(runner.errors.empty()) << runner.errors.front().szMessage << " " << runner.errors.front().szErrorText;
    const std::string file = workertest::WrittenFile(destination);
    ASSERT_FALSE(file.empty());

    // A substring search, because ffprobe may answer with a list of names, such as
    // "mov,mp4,m4a,3gp,3g2,mj2", in which "mp4" has to be found.
    EXPECT_NE(std::string::npos,
              Probe(file, "format", "format_name").find(NameOf(kFormats, std::to_string(container))));

    CPSDOM* video = CurrentCodec(settings.m_CmVideo);
    ASSERT_NE(nullptr, video);
    EXPECT_EQ(NameOf(kCodecs, video->GetClassName()), Probe(file, "v", "codec_name"));
    const VideoValues picture = VideoOf(video);
    ASSERT_NE(nullptr, picture.width);
    // A size of 0 keeps the clip's.
    const bool sized = picture.width->value > 0 && picture.height->value > 0;
    // One zero is enough to fall back on both sides: settings of 320 by 0 expect 160 by 120.
    EXPECT_EQ(std::to_string(sized ? picture.width->value : kClipWidth), Probe(file, "v", "width"));
    EXPECT_EQ(std::to_string(sized ? picture.height->value : kClipHeight), Probe(file, "v", "height"));
    const double rate = settings.bChangeFrameRate.GetValue() ? settings.dFrameRate.GetValue() : kClipRate;
    // ASF keeps no frame rate: the picture count shows it.
    if (NameOf(kFormats, std::to_string(container)) != std::string("asf")) {
        // The tolerance lets a setting of 29.97 match a stream of 30000/1001, which is about
        // 29.97003.
        EXPECT_NEAR(rate, ProbeNumber(file, "v", "r_frame_rate"), 0.01);
    }
    // A changed rate may close on one more picture at the clip's end.
    EXPECT_NEAR(kClipSeconds * rate, writertest::CountVideoFrames(file), rate == kClipRate ? 1.0 : 1.5);

    CPSDOM* audio = CurrentCodec(settings.m_CmAudio);
    // No chosen sound codec means no sound stream in the file. The return also keeps the null
    // pointer from the calls below.
    if (!audio) {
        EXPECT_EQ("", Probe(file, "a", "codec_name")) << "sound without a codec";
        return;
    }
    EXPECT_EQ(NameOf(kCodecs, audio->GetClassName()), Probe(file, "a", "codec_name"));
    // The rate is compared only if the codec's settings yield one.
    if (const std::optional<long> sampleRate = AudioListValue(audio, "Samplerate")) {
        EXPECT_EQ(std::to_string(*sampleRate), Probe(file, "a", "sample_rate"));
    }
}

// The label becomes the test's name suffix, so gtest needs it unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueBatchTest, ::testing::ValuesIn(CatalogueProfiles()),
                         [](const ::testing::TestParamInfo<CatalogueProfileRow>& info) { return info.param.label; });

} // namespace
