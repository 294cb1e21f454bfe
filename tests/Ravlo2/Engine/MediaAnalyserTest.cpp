// The media analyser on every kind of file the source side reads, made by
// the ffmpeg tool, and on audio-CD images: detected type, type name, stream
// records and durations against ffprobe's view of the same files, the
// fallbacks, and the failures of broken or absent disc sources.

#include "Ravlo2/Engine/CRavloPlayerMediaDetector.h"

#include "ExtraFixtures.h"
#include "SplitterFixtures.h"
#include "Ravlo2/Engine/Sources/SourceTypeDetection.h"
#include "Ravlo2/Settings/SourceTypeGuids.h"
#include "tests/Support/CdImage.h"
#include "tests/Support/CommandOutput.h"
#include "tests/Support/TemporaryFolder.h"

#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Mapper/SourceRule.h"
#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/Module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// What ffprobe says about one stream, beside the decoded length.
struct ProbedFormat {
    std::string codecType;
    int width = 0;
    int height = 0;
    int channels = 0;
    int sampleRate = 0;
    double frameRate = 0;
};

// Turns ffprobe's rate text into a number: "30000/1001" gives about 29.97. Text of another form,
// or a zero denominator as in "0/0", gives 0, which callers read as no rate.
double Ratio(const std::string& text)
{
    int numerator = 0;
    int denominator = 0;
    if (std::sscanf(text.c_str(), "%d/%d", &numerator, &denominator) == 2 && denominator > 0)
        return static_cast<double>(numerator) / denominator;
    return 0;
}

// Runs ffprobe with flat output, one line per field, such as streams.stream.0.width=176, and
// gathers the fields by stream index. The result is in index order, and a field ffprobe does not
// print keeps its zero or empty default.
std::vector<ProbedFormat> ProbeFormats(const std::string& path)
{
    std::istringstream lines(TestSupport::CommandOutput(
        "ffprobe -v error -show_entries stream=codec_type,width,height,channels,sample_rate,r_frame_rate -of flat " +
        TestSupport::Quoted(path)));
    std::map<int, ProbedFormat> streams;
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        int index = 0;
        char field[64] = {};
        // Only the part before the equals sign is scanned, so the value cannot run into the field
        // name. Both the index and the name must be found; %63s leaves room for the terminator in
        // the 64-byte buffer.
        if (equals == std::string::npos ||
            std::sscanf(line.substr(0, equals).c_str(), "streams.stream.%d.%63s", &index, field) != 2)
            continue;
        std::string value = line.substr(equals + 1);
        // Flat output puts strings in quotes, as in codec_type="video", and leaves numbers bare;
        // without stripping them the comparisons with "video" and "audio" would fail.
        if (value.size() >= 2 && value.front() == '"')
            value = value.substr(1, value.size() - 2);
        // The first field seen for an index creates its record, later ones fill it in.
        ProbedFormat& stream = streams[index];
        const std::string key = field;
        if (key == "codec_type")
            stream.codecType = value;
        else if (key == "width")
            stream.width = std::atoi(value.c_str());
        else if (key == "height")
            stream.height = std::atoi(value.c_str());
        else if (key == "channels")
            stream.channels = std::atoi(value.c_str());
        else if (key == "sample_rate")
            stream.sampleRate = std::atoi(value.c_str());
        else if (key == "r_frame_rate")
            stream.frameRate = Ratio(value);
    }
    std::vector<ProbedFormat> ordered;
    for (const auto& [index, stream] : streams)
        ordered.push_back(stream);
    return ordered;
}

// Keeps COM initialised for the length of a test. As a fixture member it is set up before the test
// body creates an object and is torn down after the body's interface pointers have been released.
class ComScope {
public:
    ComScope() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
    ~ComScope() { CoUninitialize(); }
};

// One analyser and its three interfaces.
struct Analyser {
    // Must stay ahead of detector. Members are initialised in declaration order, so placed later
    // its E_FAIL would overwrite the result the constructor had stored through the pointer.
    HRESULT created = E_FAIL;
    CRavloPlayerMediaDetector detector{&created};
    // The three pointers are declared after the detector and therefore released before it is
    // destroyed; the other order would leave them pointing at a dead object.
    ComPtr<IPlayerMediaAnalyzer> analyzer;
    ComPtr<IPlayerDVDInfo> dvd;
    ComPtr<IRavloSourceMediaInfo> media;

    Analyser()
    {
        detector.NonDelegatingQueryInterface(IID_IPlayerMediaAnalyzer, analyzer.ReleaseAndGetVoidAddressOf());
        detector.NonDelegatingQueryInterface(IID_IPlayerDVDInfo, dvd.ReleaseAndGetVoidAddressOf());
        detector.NonDelegatingQueryInterface(IID_IRavloSourceMediaInfo, media.ReleaseAndGetVoidAddressOf());
    }
    HRESULT Analyse(const std::string& path) { return analyzer->AnalyseA(path.c_str(), 0); }
    GUID MediaType()
    {
        // The null GUID stands for "no type" when the call writes nothing, which lets tests
        // compare without looking at the result code.
        GUID type = GUID_NULL;
        analyzer->GetMediaType(&type);
        return type;
    }
    CLSID SourceClsid()
    {
        CLSID clsid = GUID_NULL;
        analyzer->GetSourceCLSID(&clsid);
        return clsid;
    }
    std::string TypeName()
    {
        char name[64] = {};
        // Stays 0 if no length is written, so the returned string is then empty. The length does
        // not count the terminator: "Media file" gives 10.
        LONG length = 0;
        analyzer->GetSourceTypeName(name, sizeof(name), &length);
        return std::string(name, static_cast<size_t>(length));
    }
    LONG VideoCount()
    {
        // Starting at -1 keeps an unwritten count from passing for a true count of 0.
        LONG count = -1;
        media->GetVideoStreamCount(&count);
        return count;
    }
    LONG AudioCount()
    {
        LONG count = -1;
        media->GetAudioStreamCount(&count);
        return count;
    }
};

// The path of the splitter tests' fixture of that name, made on first use.
std::string FixtureNamed(const std::string& name)
{
    // Names are matched exactly, and an unknown one ends in an empty path.
    for (std::size_t i = 0; i < kSplitterCaseCount; ++i) {
        if (name == kSplitterCases[i].recipe.name)
            return FixturePath(kSplitterCases[i].recipe);
    }
    return {};
}

// A splitter case's expected analysis.
GUID ExpectedMediaType(const SplitterCase& c)
{
    const std::string name = c.recipe.name;
    // The order of the tests decides. An MPEG-2 program or transport stream is reported by its
    // container subtype whatever the file is called; only then does the extension pick MP4 or FLV.
    if (c.readerSubtype == MEDIASUBTYPE_MPEG2_PROGRAM || c.readerSubtype == MEDIASUBTYPE_MPEG2_TRANSPORT)
        return c.readerSubtype;
    if (name.ends_with(".mp4") || name.ends_with(".3gp"))
        return GUID_FileTypeMP4;
    if (name.ends_with(".flv"))
        return GUID_FileTypeFLV;
    // What remains is reported as the class of the splitter that took the file. A case without a
    // splitter is expected to go to the ASF reader.
    return c.splitter == GUID_NULL ? CLSID_TestAsfReader : c.splitter;
}

// Trial renders report the class they found; the other analyses none.
bool ByTrialRender(const SplitterCase& c)
{
    // Worked out by exclusion, so a further type that is recognised without a trial render has to
    // be added here as well as in ExpectedMediaType; otherwise the tests would expect a source
    // CLSID for it.
    const GUID type = ExpectedMediaType(c);
    return type != MEDIASUBTYPE_MPEG2_PROGRAM && type != MEDIASUBTYPE_MPEG2_TRANSPORT && type != GUID_FileTypeMP4 &&
           type != GUID_FileTypeFLV;
}

// The expected codec name follows the container, not the actual codec. Trial renders give an empty
// name, and the two MPEG-2 stream types are what is left for the last answer.
const char* VideoCodecName(const SplitterCase& c)
{
    const GUID type = ExpectedMediaType(c);
    if (type == GUID_FileTypeMP4)
        return "MPEG4";
    if (type == GUID_FileTypeFLV)
        return "FLV";
    return ByTrialRender(c) ? "" : "MPEG2";
}

// "mpeg2-ac3.vob" as "mpeg2_ac3_vob".
std::string CaseName(std::string text)
{
    // GoogleTest accepts only letters, digits and underscores in parameter names, and the names
    // must differ within a suite.
    for (char& c : text) {
        // The cast matters for bytes above 127: isalnum is undefined for negative values, which a
        // signed char would give.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return text;
}

struct AnalysedFile {
    std::string name;
    SplitterCase splitterCase;
    // Made from the raw DV fixture, which ffmpeg cannot write.
    bool typeOneDv = false;
};

// Runs when GoogleTest registers its tests, so it only describes the files. They are made later,
// when a running test calls PathOf.
std::vector<AnalysedFile> AnalysedFiles()
{
    std::vector<AnalysedFile> files;
    for (std::size_t i = 0; i < kSplitterCaseCount; ++i)
        files.push_back({CaseName(kSplitterCases[i].recipe.name), kSplitterCases[i]});
    // One interleaved stream, which the analyser hands to the DV splitter.
    files.push_back({"dv_type1_avi", {{"dv-type1.avi", "", ""}, MEDIASUBTYPE_Avi, CLSID_TestAviSplitter}, true});
    return files;
}

// The type-one DV entry has a recipe with a name and nothing else, so its path has to come from
// its own helper.
std::string PathOf(const AnalysedFile& file)
{
    return file.typeOneDv ? TypeOneDvPath(true) : FixturePath(file.splitterCase.recipe);
}

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const AnalysedFile& file, std::ostream* out) { *out << file.name; }

class MediaFileAnalysisTest : public ::testing::TestWithParam<AnalysedFile> {
protected:
    ComScope com;
};

TEST_P(MediaFileAnalysisTest, ReportsTheFilesTypeStreamsAndDurations)
{
    const AnalysedFile& file = GetParam();
    const std::string path = PathOf(file);
    // Stops here when the fixture could not be produced, so that the analyser is not blamed for an
    // empty path.
    ASSERT_FALSE(path.empty()) << "fixture not made";
    Analyser analyser;
    ASSERT_EQ(S_OK, analyser.created);
    ASSERT_EQ(S_OK, analyser.Analyse(path));
    EXPECT_EQ(ExpectedMediaType(file.splitterCase), analyser.MediaType());
    // For a trial render the media type and the source CLSID are the same class; for the rest the
    // source CLSID must be null.
    EXPECT_EQ(ByTrialRender(file.splitterCase) ? ExpectedMediaType(file.splitterCase) : GUID_NULL,
              analyser.SourceClsid());
    EXPECT_EQ("Media file", analyser.TypeName());
    EXPECT_EQ(S_OK, analyser.analyzer->IsMediaFile());
    EXPECT_EQ(S_FALSE, analyser.analyzer->IsAudioCD());

    const ProbedFile probed = ProbeFile(path);
    const std::vector<ProbedFormat> formats = ProbeFormats(path);
    ASSERT_TRUE(probed.ok);
    // The two probes are joined by position: durations come from one and formats from the other,
    // so equal sizes are needed before index i can be used in both.
    ASSERT_EQ(probed.streams.size(), formats.size());
    // The analyser numbers video and audio streams separately, while ffprobe numbers them
    // together. In a file with video, audio, audio, the stream at i = 2 is audio 1.
    ULONG videos = 0;
    ULONG audios = 0;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const ProbedFormat& format = formats[i];
        const double duration = probed.streams[i].duration;
        if (format.codecType == "video") {
            VideoStreamRecord record = {};
            ASSERT_EQ(S_OK, analyser.media->GetVideoStream(videos, &record)) << "video " << videos;
            EXPECT_EQ(sizeof(record), record.cbSize);
            EXPECT_EQ(static_cast<LONG>(videos), record.lStreamIndex);
            EXPECT_STREQ(VideoCodecName(file.splitterCase), record.szCodecName);
            EXPECT_EQ(format.width, record.lWidth);
            // A bitmap height can carry a sign that tells the row order, so only its size is
            // compared.
            EXPECT_EQ(format.height, std::abs(record.lHeight));
            EXPECT_NEAR(format.frameRate, record.dFrameRate, 0.01 * format.frameRate);
            // Allows one frame of difference: 0.04 s at 25 frames per second.
            const double frame = 1.0 / format.frameRate;
            EXPECT_NEAR(duration, record.dDurationSeconds, frame) << "video " << videos;
            // rtDuration counts units of 100 ns, ten million to the second. A difference of one
            // unit leaves room for rounding or cutting off.
            EXPECT_NEAR(record.dDurationSeconds * 1e7, static_cast<double>(record.rtDuration), 1.0);
            ++videos;
        } else if (format.codecType == "audio") {
            AudioStreamRecord record = {};
            ASSERT_EQ(S_OK, analyser.media->GetAudioStream(audios, &record)) << "audio " << audios;
            EXPECT_EQ(static_cast<LONG>(audios), record.lStreamIndex);
            EXPECT_EQ(format.channels, record.nChannels);
            EXPECT_EQ(static_cast<DWORD>(format.sampleRate), record.nSamplesPerSec);
            // One audio frame: 1152 samples of MPEG audio are the longest here.
            EXPECT_NEAR(duration, record.dDurationSeconds, 1152.0 / format.sampleRate) << "audio " << audios;
            ++audios;
        }
    }
    // The loop proves that the expected streams exist; the totals prove that no further ones are
    // reported. Streams of other kinds count towards neither.
    EXPECT_EQ(static_cast<LONG>(videos), analyser.VideoCount());
    EXPECT_EQ(static_cast<LONG>(audios), analyser.AudioCount());
}

INSTANTIATE_TEST_SUITE_P(Files, MediaFileAnalysisTest, ::testing::ValuesIn(AnalysedFiles()),
                         [](const auto& info) { return info.param.name; });

// Where each stream's last decoded frame ends, in seconds from the
// earliest frame of the file, as ffprobe decodes it.
std::vector<double> DecodedEnds(const std::string& path)
{
    // Supplies the sample and frame rates used below and the number of streams, which fixes the
    // size of the result.
    const std::vector<ProbedFormat> formats = ProbeFormats(path);
    // Each frame becomes one line of key=value fields separated by bars, for example
    // stream_index=0|best_effort_timestamp_time=0.040000. The keys are kept, so the parsing does
    // not depend on the order of the fields.
    std::istringstream lines(TestSupport::CommandOutput(
        "ffprobe -v error -show_entries frame=stream_index,best_effort_timestamp_time,pkt_duration_time,nb_samples "
        "-of compact=p=0:nk=0 " + TestSupport::Quoted(path)));
    std::map<int, double> ends;
    // Larger than any real timestamp, so the first frame accepted replaces it.
    double origin = 1e30;
    for (std::string line; std::getline(lines, line);) {
        int stream = -1;
        double time = -1;
        double duration = 0;
        double samples = 0;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '|');) {
            const auto equals = field.find('=');
            const std::string key = field.substr(0, equals);
            // A field without an equals sign is treated like ffprobe's N/A and leaves the default
            // in place.
            const std::string value = equals == std::string::npos ? "N/A" : field.substr(equals + 1);
            if (value == "N/A")
                continue;
            if (key == "stream_index")
                stream = std::atoi(value.c_str());
            else if (key == "best_effort_timestamp_time")
                time = std::atof(value.c_str());
            else if (key == "pkt_duration_time")
                duration = std::atof(value.c_str());
            else if (key == "nb_samples")
                samples = std::atof(value.c_str());
        }
        // A frame that lacks a stream or a time cannot be placed and is skipped, as is one stamped
        // before zero. The upper bound protects the indexing of formats.
        if (stream < 0 || time < 0 || static_cast<std::size_t>(stream) >= formats.size())
            continue;
        const ProbedFormat& format = formats[static_cast<std::size_t>(stream)];
        // The sample count is preferred because it gives the decoded length: 1152 samples at
        // 48,000 Hz are 0.024 s. Otherwise the packet's duration stays, and failing that one frame
        // interval is used, 0.04 s at 25 frames per second.
        if (samples > 0 && format.sampleRate > 0)
            duration = samples / format.sampleRate;
        else if (duration <= 0 && format.frameRate > 0)
            duration = 1 / format.frameRate;
        // One origin serves all streams, so the end of a stream that starts late includes the wait
        // before it. Audio that starts 1.5 s after the video and plays for 1.44 s ends at 2.94 s.
        origin = std::min(origin, time);
        // A new map entry starts at 0. Taking the maximum keeps the latest end even if frames are
        // listed out of time order.
        ends[stream] = std::max(ends[stream], time + duration);
    }
    // A stream without a usable frame keeps the length 0.
    std::vector<double> result(formats.size(), 0);
    for (const auto& [stream, end] : ends)
        result[static_cast<std::size_t>(stream)] = end - origin;
    return result;
}

// Files of other producers than FFmpeg's muxers, whose headers hold no
// true length or whose streams start far apart.
struct ProducerCase {
    // Serves as the test name and as the stem of the file name, so it is limited to letters,
    // digits and underscores.
    const char* name;
    const char* extension;
    // A shell command; %s stands for the output file.
    const char* command;
};

// Each command is used as a printf format, so it must hold one %s and no other percent sign.
// GStreamer's timestamp-offset is in nanoseconds: 2000000000 starts the video 2 s late, and its 25
// frames at 25 per second then end near 3 s. The MP3 case joins about 1 s of silence (40 buffers
// of 1102 samples at 44,100 Hz) to 2 s of noise, so the bit rate at the start says little about
// the whole length.
const ProducerCase kProducerCases[] = {
    {"vbr_mp3_without_header", ".mp3",
     "gst-launch-1.0 -q audiotestsrc wave=silence num-buffers=40 samplesperbuffer=1102 ! "
     "audio/x-raw,rate=44100,channels=2 ! concat name=c ! audioconvert ! lamemp3enc target=quality quality=0 ! "
     "filesink location=%s audiotestsrc wave=white-noise num-buffers=80 samplesperbuffer=1102 ! "
     "audio/x-raw,rate=44100,channels=2 ! c."},
    {"program_stream_audio_late", ".mpg",
     "gst-launch-1.0 -q videotestsrc num-buffers=50 ! video/x-raw,width=176,height=144,framerate=25/1 ! "
     "mpeg2enc format=3 ! mpegvideoparse ! mpegpsmux name=m ! filesink location=%s audiotestsrc "
     "timestamp-offset=1500000000 num-buffers=60 samplesperbuffer=1152 ! audio/x-raw,rate=48000,channels=2 ! "
     "twolamemp2enc ! mpegaudioparse ! m."},
    {"program_stream_video_late", ".mpg",
     "gst-launch-1.0 -q videotestsrc timestamp-offset=2000000000 num-buffers=25 ! "
     "video/x-raw,width=176,height=144,framerate=25/1 ! mpeg2enc format=3 ! mpegvideoparse ! mpegpsmux name=m ! "
     "filesink location=%s audiotestsrc num-buffers=40 samplesperbuffer=1152 ! audio/x-raw,rate=48000,channels=2 ! "
     "twolamemp2enc ! mpegaudioparse ! m."},
    {"asf_audio_stamps_late", ".wmv",
     "ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=10:duration=1 -itsoffset 2 -f lavfi -i "
     "sine=sample_rate=22050:duration=1 -c:v wmv2 -c:a wmav2 %s"},
    {"asf_mp3_two_streams_apart", ".asf",
     "gst-launch-1.0 -q asfmux name=m ! filesink location=%s audiotestsrc num-buffers=20 samplesperbuffer=1152 ! "
     "audio/x-raw,rate=44100,channels=1 ! lamemp3enc ! m. audiotestsrc timestamp-offset=3000000000 num-buffers=30 "
     "samplesperbuffer=1152 ! audio/x-raw,rate=44100,channels=1 ! lamemp3enc ! m."},
};

void PrintTo(const ProducerCase& producer, std::ostream* out) { *out << producer.name; }

// Each test gets a temporary folder of its own, so the generated files do not meet.
class ProducerFileTest : public ::testing::TestWithParam<ProducerCase> {
protected:
    ComScope com;
    TestSupport::TemporaryFolder folder{"ravlo-producer-"};
};

TEST_P(ProducerFileTest, DurationsAreWhatDecodingTheFileGives)
{
    const ProducerCase& producer = GetParam();
    const std::string path = folder.File(std::string(producer.name) + producer.extension);
    char command[2048];
    // The buffer has to hold the whole command together with the quoted path of the output file.
    std::snprintf(command, sizeof(command), producer.command, TestSupport::Quoted(path).c_str());
    // The external tools and their encoder plugins must be installed; a missing one ends the test
    // here, with the command in the message.
    ASSERT_EQ(0, std::system(command)) << command;
    const std::vector<ProbedFormat> formats = ProbeFormats(path);
    const std::vector<double> ends = DecodedEnds(path);
    Analyser analyser;
    ASSERT_EQ(S_OK, analyser.Analyse(path));
    ULONG videos = 0;
    ULONG audios = 0;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (formats[i].codecType == "video") {
            VideoStreamRecord record = {};
            // The index is used and then advanced, so after the loop the two counters are the
            // expected stream counts.
            ASSERT_EQ(S_OK, analyser.media->GetVideoStream(videos++, &record));
            // A tenth of a second covers encoder padding and frame rounding, yet is far below the
            // late starts of 1.5 s to 3 s, so a duration that leaves out the wait fails.
            EXPECT_NEAR(ends[i], record.dDurationSeconds, 0.1) << "stream " << i;
        } else if (formats[i].codecType == "audio") {
            AudioStreamRecord record = {};
            ASSERT_EQ(S_OK, analyser.media->GetAudioStream(audios++, &record));
            EXPECT_NEAR(ends[i], record.dDurationSeconds, 0.1) << "stream " << i;
        }
    }
    EXPECT_EQ(static_cast<LONG>(videos), analyser.VideoCount());
    EXPECT_EQ(static_cast<LONG>(audios), analyser.AudioCount());
}

INSTANTIATE_TEST_SUITE_P(Producers, ProducerFileTest, ::testing::ValuesIn(kProducerCases),
                         [](const auto& info) { return std::string(info.param.name); });

class MediaAnalyserTest : public ::testing::Test {
protected:
    ComScope com;
    TestSupport::TemporaryFolder folder{"ravlo-analyser-"};
};

TEST_F(MediaAnalyserTest, AnswersTheThreeInterfacesAndRefusesMissingPointers)
{
    Analyser analyser;
    ASSERT_NE(nullptr, analyser.analyzer.Get());
    ASSERT_NE(nullptr, analyser.dvd.Get());
    ASSERT_NE(nullptr, analyser.media.Get());
    ComPtr<IUnknown> unknown;
    EXPECT_EQ(S_OK, analyser.media->QueryInterface(IID_IUnknown, unknown.ReleaseAndGetVoidAddressOf()));
    // Asking an interface for IUnknown must lead to the detector's owner, as COM identity
    // requires, even though the interface itself was obtained through the non-delegating query.
    EXPECT_EQ(analyser.detector.GetOwner(), unknown.Get());
    EXPECT_EQ(E_POINTER, analyser.detector.NonDelegatingQueryInterface(IID_IPlayerDVDInfo, nullptr));

    const std::string path = FixtureNamed("mpeg4-mp3.avi");
    ASSERT_EQ(S_OK, analyser.analyzer->Analyse(Utf8ToUtf16(path).c_str(), 0));
    // The refused null path must not disturb the analysis just made: the type name and the streams
    // checked below still come from it.
    EXPECT_EQ(E_POINTER, analyser.analyzer->Analyse(nullptr, 0));
    EXPECT_EQ(E_POINTER, analyser.analyzer->GetMediaType(nullptr));
    LONG length = 0;
    EXPECT_EQ(E_POINTER, analyser.analyzer->GetSourceTypeName(nullptr, 0, nullptr));
    // A null buffer with a length pointer is a request for the size, whereas the call above, with
    // neither, is an error.
    EXPECT_EQ(S_OK, analyser.analyzer->GetSourceTypeName(nullptr, 0, &length));
    EXPECT_EQ(10, length);
    char small[6] = "xxxxx";
    // Six bytes cannot take ten characters and a terminator. The call fails but still leaves the
    // first five characters, properly terminated.
    EXPECT_TRUE(FAILED(analyser.analyzer->GetSourceTypeName(small, sizeof(small), &length)));
    EXPECT_STREQ("Media", small);
    LONG reserved = -1;
    EXPECT_EQ(S_OK, analyser.analyzer->GetReservedValue(&reserved));
    EXPECT_EQ(0, reserved);

    SourceInformationRecord info;
    // Filling the record with a non-zero pattern shows that the zeros found afterwards were
    // written by the call.
    std::memset(&info, 0xAB, sizeof(info));
    EXPECT_EQ(S_OK, analyser.media->GetSourceInfo(&info));
    EXPECT_TRUE(std::all_of(std::begin(info.bReserved), std::end(info.bReserved), [](BYTE b) { return b == 0; }));

    VideoStreamRecord untouched;
    std::memset(&untouched, 0x5A, sizeof(untouched));
    const ULONG count = static_cast<ULONG>(analyser.VideoCount());
    // Indexes start at 0, so the count itself is the first one out of range. The record's first
    // byte must then still hold the pattern set above.
    EXPECT_EQ(E_INVALIDARG, analyser.media->GetVideoStream(count, &untouched));
    EXPECT_EQ(E_INVALIDARG, analyser.media->GetVideoStreamAt(count, &untouched));
    EXPECT_EQ(0x5A, reinterpret_cast<const BYTE*>(&untouched)[0]);
    EXPECT_EQ(E_POINTER, analyser.media->GetAudioStream(0, nullptr));
    // Both records start zeroed, because memcmp also compares padding and bytes that the calls may
    // leave unwritten.
    AudioStreamRecord audio = {};
    AudioStreamRecord audioAt = {};
    EXPECT_EQ(S_OK, analyser.media->GetAudioStream(0, &audio));
    EXPECT_EQ(S_OK, analyser.media->GetAudioStreamAt(0, &audioAt));
    EXPECT_EQ(0, std::memcmp(&audio, &audioAt, sizeof(audio)));

    // A media file has no titles to ask about.
    LONG titles = 0;
    LONGLONG duration = 0;
    EXPECT_EQ(E_FAIL, analyser.dvd->GetTitleCount(&titles));
    EXPECT_EQ(E_FAIL, analyser.dvd->GetTitleDuration(0, 0, &duration, 0));
}

TEST_F(MediaAnalyserTest, FileThatNoSplitterTakesFallsBackToTheSystemMediaDetector)
{
    // Matroska has no splitter of ours; libavformat still reads it.
    const std::string path = folder.File("fallback.mkv");
    // Makes one second of 128 by 96 video at 10 frames per second with 22,050 Hz audio; the checks
    // below repeat these numbers.
    ASSERT_EQ(0, std::system(("ffmpeg -v error -y -f lavfi -i testsrc=size=128x96:rate=10:duration=1 -f lavfi -i "
                              "sine=sample_rate=22050:duration=1 -c:v mpeg4 -c:a mp2 " +
                              TestSupport::Quoted(path))
                                 .c_str()));
    Analyser analyser;
    ASSERT_EQ(S_OK, analyser.Analyse(path));
    // The fallback names no media type but does name a source, the asynchronous file reader. This
    // sets it apart from a failed analysis, which also has a null type.
    EXPECT_EQ(GUID_NULL, analyser.MediaType());
    EXPECT_EQ(CLSID_AsyncReader, analyser.SourceClsid());
    ASSERT_EQ(1, analyser.VideoCount());
    ASSERT_EQ(1, analyser.AudioCount());
    VideoStreamRecord video = {};
    ASSERT_EQ(S_OK, analyser.media->GetVideoStream(0, &video));
    EXPECT_EQ(128, video.lWidth);
    EXPECT_EQ(128u, video.dwAspectX);
    EXPECT_NEAR(10.0, video.dFrameRate, 0.01);
    EXPECT_NEAR(1.0, video.dDurationSeconds, 0.1);
    // Here the match is exact: the seconds times ten million, cut to a whole number.
    EXPECT_EQ(static_cast<LONGLONG>(video.dDurationSeconds * 1e7), video.rtDuration);
    AudioStreamRecord audio = {};
    ASSERT_EQ(S_OK, analyser.media->GetAudioStream(0, &audio));
    EXPECT_EQ(22050u, audio.nSamplesPerSec);
    EXPECT_NEAR(1.0, audio.dDurationSeconds, 0.1);
}

TEST_F(MediaAnalyserTest, FailedAnalysesLeaveNothingBehind)
{
    Analyser analyser;
    // A successful analysis comes first, so that results surviving the failures below would show.
    ASSERT_EQ(S_OK, analyser.Analyse(FixtureNamed("mpeg4-mp3.avi")));
    ASSERT_LT(0, analyser.VideoCount());
    const std::string garbage = folder.File("garbage.bin");
    // The temporary stream is destroyed at the end of the statement, which writes out and closes
    // the file before it is analysed.
    std::ofstream(garbage) << std::string(4096, 'x');
    // One path does not exist, the other holds 4096 bytes of no known format. The same analyser
    // takes both, so a failure is also followed by another failure.
    for (const std::string& path : {folder.File("missing.avi"), garbage}) {
        EXPECT_TRUE(FAILED(analyser.Analyse(path))) << path;
        EXPECT_EQ(GUID_NULL, analyser.MediaType());
        EXPECT_EQ("", analyser.TypeName());
        EXPECT_EQ(0, analyser.VideoCount());
        EXPECT_EQ(0, analyser.AudioCount());
    }
}

TEST_F(MediaAnalyserTest, EachAnalysisReplacesThePreviousOne)
{
    Analyser analyser;
    ASSERT_EQ(S_OK, analyser.Analyse(FixtureNamed("mpeg4-mp3.avi")));
    EXPECT_EQ(CLSID_TestAviSplitter, analyser.SourceClsid());
    // Read now, because the next analysis replaces the stream list.
    const LONG aviAudio = analyser.AudioCount();
    // The program stream has no trial render, so no parsing filter to name.
    ASSERT_EQ(S_OK, analyser.Analyse(FixtureNamed("mpeg2-mp2.mpg")));
    EXPECT_EQ(MEDIASUBTYPE_MPEG2_PROGRAM, analyser.MediaType());
    EXPECT_EQ(GUID_NULL, analyser.SourceClsid());
    EXPECT_EQ(1, analyser.VideoCount());
    EXPECT_EQ(1, analyser.AudioCount());
    EXPECT_EQ(1, aviAudio);
}

TEST_F(MediaAnalyserTest, AudioCdImageGivesTheDiscsTracksAndDurations)
{
    const TestSupport::CdImage image(folder.Path().string(), {{88}, {40}, {157}});
    ASSERT_TRUE(image.Ok());
    // The disc's folder and the path of a single track must both lead to the analysis of the whole
    // disc.
    for (const std::string& path : {image.Folder(), image.TrackPath(2)}) {
        Analyser analyser;
        ASSERT_EQ(S_OK, analyser.Analyse(path)) << path;
        EXPECT_EQ(GUID_SourceTypeAudioCD, analyser.MediaType());
        EXPECT_EQ("Audio-CD Source", analyser.TypeName());
        EXPECT_EQ(S_OK, analyser.analyzer->IsAudioCD());
        EXPECT_EQ(S_FALSE, analyser.analyzer->IsMediaFile());
        EXPECT_EQ(S_FALSE, analyser.analyzer->IsDVD());
        EXPECT_EQ(0, analyser.VideoCount());
        // The tracks are reported through the DVD interface below and do not appear as audio
        // streams.
        EXPECT_EQ(0, analyser.AudioCount());
        LONG count = 0;
        EXPECT_EQ(S_OK, analyser.dvd->GetTitleCount(&count));
        // The disc counts as one title, number 0, with its tracks as the chapters. Chapters are
        // numbered from 1, so with three tracks 4 is the first number refused.
        EXPECT_EQ(1, count);
        EXPECT_EQ(S_OK, analyser.dvd->GetChapterCount(0, &count));
        EXPECT_EQ(3, count);
        for (int track = 1; track <= 3; ++track) {
            LONGLONG duration = 0;
            EXPECT_EQ(S_OK, analyser.dvd->GetChapterDuration(0, track, 0, &duration));
            // 588 stereo samples at 44,100 Hz per sector.
            const double seconds = image.Sectors(track) * 588.0 / 44100.0;
            // 588 / 44,100 is 1/75 s, so 75 sectors make one second, or 10,000,000 units of 100
            // ns.
            EXPECT_NEAR(seconds * 1e7, static_cast<double>(duration), 1.0) << track;
        }
        LONGLONG whole = 0;
        EXPECT_EQ(S_OK, analyser.dvd->GetTitleDuration(0, 0, &whole, 0));
        // The title's duration is held against the sector count of the whole image, which Sectors
        // gives for -1.
        EXPECT_NEAR(image.Sectors(-1) * 588.0 / 44100.0 * 1e7, static_cast<double>(whole), 1.0);
        LONGLONG duration = 0;
        EXPECT_EQ(E_INVALIDARG, analyser.dvd->GetChapterDuration(0, 4, 0, &duration));
        LONG language = 0;
        EXPECT_EQ(E_NOTIMPL, analyser.dvd->GetAudioLanguage(0, 0, &language));
    }
}

TEST_F(MediaAnalyserTest, BrokenAudioCdImageFailsWithTheSourcesResult)
{
    const TestSupport::CdImage image(folder.Path().string(), {{88}, {40}});
    ASSERT_TRUE(image.Ok());
    // The image is removed while the rest of the folder stays, so the missing file is met when the
    // disc is opened and its Win32 error must come back unchanged.
    fs::remove(image.Image());
    Analyser analyser;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), analyser.Analyse(image.Folder()));
    EXPECT_EQ(GUID_NULL, analyser.MediaType());
    EXPECT_EQ("", analyser.TypeName());
    // The failed attempt must not leave the analyser claiming an audio CD.
    EXPECT_EQ(S_FALSE, analyser.analyzer->IsAudioCD());
    LONG count = 0;
    EXPECT_EQ(E_FAIL, analyser.dvd->GetTitleCount(&count));
}

// DVD-Video and DVD-VR folders whose structure files are garbage: without
// the module the catalogue's failure comes back, with it the refused Load.
struct DiscFolderCase {
    const char* name;
    const char* structureFile;
    // Name of the source module, looked for in the folder of the test program.
    const char* module;
    HRESULT refusedLoad;
};

void PrintTo(const DiscFolderCase& disc, std::ostream* out) { *out << disc.name; }

// MediaAnalyserTest already derives from GoogleTest's Test, so only the parameter interface is
// added; TestWithParam would bring in a second Test base.
class DiscFolderTest : public MediaAnalyserTest, public ::testing::WithParamInterface<DiscFolderCase> {};

TEST_P(DiscFolderTest, BrokenDiscFailsAndResetsTheAnalysis)
{
    const DiscFolderCase& disc = GetParam();
    std::ofstream(folder.File(disc.structureFile)) << "not a disc structure";
    // One byte more than is offered to the call, and zeroed, so the path stays terminated even if
    // it fills MAX_PATH characters.
    char exe[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    const bool moduleBuilt = fs::exists(fs::path(exe).parent_path() / disc.module);
    Analyser analyser;
    const HRESULT hr = analyser.Analyse(folder.Path().string());
    EXPECT_TRUE(FAILED(hr));
    // The exact code is checked only where the module is present and its answer is fixed. For
    // dvd_video that is E_NOINTERFACE; for dvd_vr any failure will do.
    if (moduleBuilt && disc.refusedLoad != S_OK) {
        EXPECT_EQ(disc.refusedLoad, hr);
    }
    EXPECT_EQ(GUID_NULL, analyser.MediaType());
    EXPECT_EQ("", analyser.TypeName());
    EXPECT_EQ(S_FALSE, analyser.analyzer->IsDVD());
    EXPECT_EQ(S_FALSE, analyser.analyzer->IsDVDVR());
    // The reset state counts as a media file, so S_OK here does not mean that something was
    // analysed; the null type and the empty name tell that.
    EXPECT_EQ(S_OK, analyser.analyzer->IsMediaFile());
}

// S_OK stands for "whatever the module's Load answers".
const DiscFolderCase kDiscFolderCases[] = {
    {"dvd_video", "VIDEO_TS.IFO", "VXDvdPlusSource.ax", E_NOINTERFACE},
    {"dvd_vr", "VR_MANGR.IFO", "VXMvrSource.ax", S_OK},
};

INSTANTIATE_TEST_SUITE_P(Discs, DiscFolderTest, ::testing::ValuesIn(kDiscFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
