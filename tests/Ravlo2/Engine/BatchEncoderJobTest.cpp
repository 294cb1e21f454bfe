// AddJob of the batch encoder on fixtures made at run time: the measured
// range of a job that gives none (against ffprobe on files of the ffmpeg
// tool and of GStreamer, from an audio-CD image and from the DVD-Video disc
// authored with dvdauthor), the refusals that leave the queue as it was,
// deep copies in the queue, and the queue operations outside a batch.

#include "BatchEncoderTestSupport.h"

#include "Ravlo2/Settings/CPropContainerFormat.h"

#include "Ravlo2/Engine/CRavloPlayerMediaDetector.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettings.h"
#include "Ravlo2/Settings/SourceTypeGuids.h"
#include "tests/Support/CdImage.h"
#include "tests/Support/CommandOutput.h"
#include "tests/Support/DvdFixture.h"
#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using batchtest::ComScope;
using batchtest::InspectableEncoder;
using batchtest::JobRequest;
using batchtest::MakeJob;

// One frame at 25 frames per second in units of 100 ns: 10,000,000 / 25 = 400,000. It is the
// tolerance for the DVD durations.
constexpr double kFrame = 1e7 / 25;

// ffprobe's duration of the first stream of a kind, in seconds; 0 when it
// has none. Summing the packets gives the true length of a file whose
// headers say nothing or something wrong.
double ProbedDuration(const std::string& path, const char* kind, bool packets)
{
    const std::string selection = std::string("ffprobe -v error -select_streams ") + kind + ":0 ";
    const std::string file = " " + TestSupport::Quoted(path);
    if (!packets) {
        // The csv=p=0 format prints the bare value. atof turns empty output or "N/A" into 0, which
        // is how a missing stream or duration shows up.
        return std::atof(TestSupport::WithoutTrailingLineEnds(TestSupport::CommandOutput(
                             selection + "-show_entries stream=duration -of csv=p=0" + file))
                             .c_str());
    }
    // One line per packet, each with its duration in seconds. A packet without a known duration
    // adds 0 to the sum.
    std::istringstream lines(
        TestSupport::CommandOutput(selection + "-show_entries packet=duration_time -of csv=p=0" + file));
    double total = 0;
    for (std::string line; std::getline(lines, line);)
        total += std::atof(line.c_str());
    return total;
}

// The result points into the job and is not a copy, so writing through it changes that job. Null
// comes back for a null job or a missing source.
CRavloBESourceSegment* FirstSegment(CRavloBEJobEntry* job)
{
    CRavloBEOneFileSource* source = job ? job->GetSource(0) : nullptr;
    return source ? source->GetSegment(0) : nullptr;
}

// The fixture files, made once for every test of the program.
class JobFixtures {
public:
    static JobFixtures& Get()
    {
        // A function-local static is built on the first call and then shared, so the external
        // tools run once per program and not once per test.
        static JobFixtures fixtures;
        return fixtures;
    }
    std::string File(const std::string& name) const { return folder.File(name); }
    // Once false it stays false: each step is written as ok && step, so after the first failure
    // the remaining commands are not even started. SetUp then fails every test that uses the
    // fixtures.
    bool ok = true;

private:
    JobFixtures()
    {
        // Video and audio both last 3.5 s, so the expected stop is about 35,000,000 units.
        Run("-f lavfi -i testsrc=size=160x120:rate=10:duration=3.5 -f lavfi -i sine=sample_rate=22050:duration=3.5 "
            "-c:v mpeg4 -c:a pcm_s16le " + TestSupport::Quoted(File("clip.avi")));
        // Has no video stream, which forces the measurement to use the audio stream, here 2.5 s.
        Run("-f lavfi -i sine=sample_rate=22050:duration=2.5 -c:a pcm_s16le " + TestSupport::Quoted(File("tone.wav")));
        // A VBR MP3 without a VBR header, whose bit-rate estimate is twice its length.
        ok = ok && std::system(("gst-launch-1.0 -q audiotestsrc wave=silence num-buffers=40 samplesperbuffer=1102 ! "
                                "audio/x-raw,rate=44100,channels=2 ! concat name=c ! audioconvert ! "
                                "lamemp3enc target=quality quality=0 ! filesink location=" +
                                TestSupport::Quoted(File("vbr.mp3")) +
                                " audiotestsrc wave=white-noise num-buffers=80 samplesperbuffer=1102 ! "
                                "audio/x-raw,rate=44100,channels=2 ! c.")
                                   .c_str()) == 0;
        // The single subtitle cue is wrapped in a Matroska file below. The result is a readable
        // container with neither video nor audio, for the refusal case that needs one.
        std::ofstream(File("cues.srt")) << "1\n00:00:00,000 --> 00:00:01,000\nonly text\n";
        Run("-i " + TestSupport::Quoted(File("cues.srt")) + " -c:s srt " + TestSupport::Quoted(File("subtitles.mkv")));
        // A wave file without any samples, so its measured length is too short for a valid range.
        ok = ok && TestSupport::CdImage::WriteWave(File("empty.wav"), {}, 2, 44100);
        std::ofstream(File("garbage.bin")) << std::string(4096, 'x');
        fs::create_directory(File("dvd"));
        // Carries the file name of a DVD-Video structure file but only plain text as content, so
        // loading the structure has to fail.
        std::ofstream(File("dvd/VIDEO_TS.IFO")) << "not a disc structure";
        fs::create_directory(File("cd"));
        // This image has two tracks. The case disc_track_past_the_end asks for chapter 9 and
        // relies on the disc being that short.
        ok = ok && TestSupport::CdImage(File("cd"), {{88}, {40}}).Ok();
        fs::create_directory(File("recording"));
        // The twelve characters and 500 zero bytes make 512 bytes. Inserting a std::string writes
        // its full length, embedded zeros included, which a plain C string would not do.
        std::ofstream(File("recording/VR_MANGR.IFO"), std::ios::binary) << "DVD_RTR_VMG0" << std::string(500, '\0');
    }
    void Run(const std::string& arguments)
    {
        // The -y option keeps ffmpeg from asking before it overwrites a file, and an exit code
        // other than 0 counts as failure.
        ok = ok && std::system(("ffmpeg -v error -y " + arguments).c_str()) == 0;
    }
    TestSupport::TemporaryFolder folder{"ravlo-batch-"};
};

class BatchEncoderJobs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fixtures.ok);
        ASSERT_EQ(S_OK, created);
    }

    ComScope com;
    // The files are shared between tests, but the engine below is new for each test, so every test
    // starts with an empty queue.
    JobFixtures& fixtures = JobFixtures::Get();
    // Declared before the engine because the engine's constructor writes its result here; a later
    // initialiser would overwrite it.
    HRESULT created = E_FAIL;
    InspectableEncoder engine{&created};
};

// A source without a range gets the length of its first video stream, or
// of its first audio stream when it has no video.
struct MeasuredFile {
    const char* name;
    const char* file;
    // The stream letter in ffprobe's notation, "v" for video or "a" for audio. It names the stream
    // whose length the engine is expected to use.
    const char* kind;
    // Whether the job already carries an open segment. Without one, AddJob has to leave exactly
    // one segment in the source.
    bool segment;
    // In seconds; the test multiplies it by 1e7 to compare in 100 ns units.
    double tolerance;
    // Selects the packet sum in ProbedDuration. The MP3 holds 120 buffers of 1102 samples at
    // 44,100 Hz, about 3.0 s, while an estimate from its quiet, low bit-rate beginning would be
    // far too long.
    bool packets = false;
};

const MeasuredFile kMeasuredFiles[] = {
    {"open_segment_avi", "clip.avi", "v", true, 0.1},
    {"no_segment_avi", "clip.avi", "v", false, 0.1},
    {"audio_only_wave", "tone.wav", "a", true, 0.01},
    {"vbr_mp3_without_header", "vbr.mp3", "a", true, 0.05, true},
};

class BatchEncoderMeasurement : public BatchEncoderJobs, public ::testing::WithParamInterface<MeasuredFile> {};

TEST_P(BatchEncoderMeasurement, JobWithoutRangeGetsTheAnalysersDuration)
{
    const MeasuredFile& file = GetParam();
    const std::string path = fixtures.File(file.file);
    const double probed = ProbedDuration(path, file.kind, file.packets);
    // ProbedDuration gives 0 when ffprobe fails or finds no such stream. Without this check a stop
    // time near 0 would then pass as correct.
    ASSERT_LT(0.0, probed);

    JobRequest request;
    request.source = path;
    request.segment = file.segment;
    auto job = MakeJob(request);
    ASSERT_EQ(S_OK, engine.AddJob(job.get()));
    ASSERT_EQ(1, engine.GetJobCount());
    CRavloBEJobEntry* queued = engine.GetJobSlot(0)->GetJob();
    // Holds for both kinds of request: an open segment is filled in, not joined by a second one,
    // and a source without a segment gains one.
    ASSERT_EQ(1u, queued->GetSource(0)->GetSegmentCount());
    CRavloBESourceSegment* segment = FirstSegment(queued);
    EXPECT_EQ(0, segment->rtStart);
    // For clip.avi 3.5 s becomes 35,000,000 units, with 0.1 s or 1,000,000 units allowed either
    // way.
    EXPECT_NEAR(probed * 1e7, static_cast<double>(segment->rtStop), file.tolerance * 1e7);
    EXPECT_EQ(segment->rtStop, queued->GetTotalDuration());

    // The caller's entry keeps what the measurement found.
    HRESULT analyserCreated = E_FAIL;
    // A separate detector analyses the same path, so the type stored by the engine is compared
    // with an independent run and not with a fixed GUID.
    CRavloPlayerMediaDetector analyser(&analyserCreated);
    ASSERT_EQ(S_OK, analyser.AnalyseA(path.c_str(), 0));
    GUID detected = GUID_NULL;
    analyser.GetMediaType(&detected);
    EXPECT_EQ(detected, job->GetSource(0)->guidFileType);
    EXPECT_EQ(detected, queued->GetSource(0)->guidFileType);
    // AddJob writes the measured stop into the entry it was given, not only into its queued copy.
    // Callers must expect their job to change.
    EXPECT_EQ(segment->rtStop, FirstSegment(job.get())->rtStop);
}

INSTANTIATE_TEST_SUITE_P(Files, BatchEncoderMeasurement, ::testing::ValuesIn(kMeasuredFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A job on the shared DVD-Video disc, named by its root or a path below it;
// null when the disc could not be authored.
std::unique_ptr<CRavloBEJobEntry> DvdJob(const std::string& below, LONG title, LONG chapter)
{
    // An empty root means that authoring failed. Callers assert on the null job, so a missing tool
    // shows up as a failure with its own message.
    const std::string& root = TestSupport::SharedDvdFixture();
    if (root.empty())
        return nullptr;
    JobRequest request;
    request.source = root + below;
    request.title = title;
    request.chapter = chapter;
    return MakeJob(request);
}

// The disc can be named by its root or by its VIDEO_TS folder; both have to be recognised and
// measured alike.
struct DvdPath {
    const char* name;
    const char* below;
};

const DvdPath kDvdPaths[] = {{"disc_root", ""}, {"video_ts_folder", "/VIDEO_TS"}};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// raw bytes of the struct.
void PrintTo(const DvdPath& path, std::ostream* out) { *out << path.name; }

class BatchEncoderDvdMeasurement : public BatchEncoderJobs, public ::testing::WithParamInterface<DvdPath> {};

// Chapter -1 asks for the whole title.
TEST_P(BatchEncoderDvdMeasurement, TitleAndChapterGetTheDurationsTheDiscWasAuthoredWith)
{
    const std::vector<TestSupport::DvdFixtureTitle>& titles = TestSupport::DvdFixtureTitles();
    for (size_t title = 0; title < titles.size(); ++title) {
        const TestSupport::DvdFixtureTitle& authored = titles[title];
        const std::vector<double>& marks = authored.chapterMarks;
        // The cast is needed because the loop starts at -1. Compared with the unsigned size, -1
        // would convert to a huge value and the loop would never run.
        for (LONG chapter = -1; chapter < static_cast<LONG>(marks.size()); ++chapter) {
            SCOPED_TRACE(::testing::Message() << "title " << title << " chapter " << chapter);
            double seconds = authored.seconds;
            if (chapter >= 0) {
                const size_t mark = static_cast<size_t>(chapter);
                // A chapter lasts until the next mark, the last one until the end of the title.
                // Marks at 0, 2 and 5 s in a title of 9 s would give 2, 3 and 4 s.
                seconds = (mark + 1 < marks.size() ? marks[mark + 1] : authored.seconds) - marks[mark];
            }
            auto job = DvdJob(GetParam().below, static_cast<LONG>(title), chapter);
            ASSERT_NE(nullptr, job) << "dvdauthor could not author the disc";
            ASSERT_EQ(S_OK, engine.AddJob(job.get()));
            // The jobs pile up in one queue over all titles and chapters, so the one just added is
            // always the last.
            CRavloBEJobEntry* queued = engine.GetJobSlot(engine.GetJobCount() - 1)->GetJob();
            EXPECT_EQ(GUID_SourceTypeDVDVideo, queued->GetSource(0)->guidFileType);
            ASSERT_EQ(1u, queued->GetSource(0)->GetSegmentCount());
            CRavloBESourceSegment* segment = FirstSegment(queued);
            // The range is relative to the chosen title or chapter: even a later chapter starts at
            // 0, and its stop equals its own length.
            EXPECT_EQ(0, segment->rtStart);
            EXPECT_NEAR(seconds * 1e7, static_cast<double>(segment->rtStop), kFrame);
            EXPECT_EQ(segment->rtStop, queued->GetTotalDuration());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, BatchEncoderDvdMeasurement, ::testing::ValuesIn(kDvdPaths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchEncoderJobs, JobWithARangeIsQueuedWithoutOpeningTheSource)
{
    JobRequest request;
    // The missing file is the proof: with a range from 1.0 to 2.5 s nothing has to be measured, so
    // the job is accepted although the source cannot be opened.
    request.source = fixtures.File("does-not-exist.avi");
    request.rtStart = 10000000;
    request.rtStop = 25000000;
    auto job = MakeJob(request);
    ASSERT_EQ(S_OK, engine.AddJob(job.get()));
    CRavloBESourceSegment* segment = FirstSegment(engine.GetJobSlot(0)->GetJob());
    EXPECT_EQ(10000000, segment->rtStart);
    EXPECT_EQ(25000000, segment->rtStop);
    // The type stays unset because the analysis that would fill it in was skipped.
    EXPECT_EQ(GUID_NULL, engine.GetJobSlot(0)->GetJob()->GetSource(0)->guidFileType);
}

// Audio-CD tracks are measured as the chapters of title 0.
TEST_F(BatchEncoderJobs, AudioCdTrackAndWholeDiscAreMeasuredFromTheDisc)
{
    TestSupport::TemporaryFolder disc{"ravlo-batch-cd-"};
    // Uses a disc of its own with three tracks, since the shared image has only two and track 2,
    // counted from 0, must exist.
    const TestSupport::CdImage image(disc.Path().string(), {{88}, {40}, {157}});
    ASSERT_TRUE(image.Ok());
    // Chapter and track count from 0, so 2 is the third track. In both columns -1 stands for the
    // whole disc.
    const struct {
        LONG chapter;
        int track;
    } cases[] = {{2, 2}, {-1, -1}};
    for (const auto& measured : cases) {
        JobRequest request;
        request.source = image.Folder();
        request.title = 0;
        request.chapter = measured.chapter;
        auto job = MakeJob(request);
        ASSERT_EQ(S_OK, engine.AddJob(job.get())) << measured.chapter;
        CRavloBEJobEntry* queued = engine.GetJobSlot(engine.GetJobCount() - 1)->GetJob();
        EXPECT_EQ(GUID_SourceTypeAudioCD, queued->GetSource(0)->guidFileType);
        // An audio-CD sector holds 588 stereo samples at 44,100 Hz, so 75 sectors make one second.
        // One sector is 133,333.3 units, not a whole number, hence the tolerance of one unit.
        const double seconds = image.Sectors(measured.track) * 588.0 / 44100.0;
        EXPECT_NEAR(seconds * 1e7, static_cast<double>(FirstSegment(queued)->rtStop), 1.0) << measured.chapter;
    }
}

// One refused job: how it is made and what AddJob answers.
struct Refusal {
    const char* name;
    // A function and not a finished job, because the parameter list is built when the tests are
    // registered. The fixture files and the DVD are thus made only when a case runs.
    std::function<std::unique_ptr<CRavloBEJobEntry>(const JobFixtures&)> make;
    // Whether the answer is exactly this HRESULT, or any failure.
    HRESULT expected;
    // When false, the expected value above is not compared and any failing HRESULT will do.
    bool exact = true;
    // The type the analysis left in the caller's source, when it is known.
    const GUID* detected = nullptr;
};

std::unique_ptr<CRavloBEJobEntry> JobOn(const JobFixtures& fixtures, const char* file,
                                        const std::function<void(JobRequest&)>& change = {})
{
    JobRequest request;
    request.source = fixtures.File(file);
    // The default argument is an empty function, which tests as false. A change is applied to the
    // request before the job is built from it.
    if (change)
        change(request);
    return MakeJob(request);
}

std::vector<Refusal> Refusals()
{
    std::vector<Refusal> refusals = {
        {"no_source",
         [](const JobFixtures&) {
             auto job = std::make_unique<CRavloBEJobEntry>();
             // The destination name is set so that the missing source is the only thing wrong with
             // this job.
             job->SetName("/tmp/out.avi");
             return job;
         },
         E_INVALIDARG},
        {"no_destination_name",
         [](const JobFixtures& f) { return JobOn(f, "clip.avi", [](JobRequest& s) { s.destination.clear(); }); },
         E_INVALIDARG},
        {"two_sources",
         [](const JobFixtures& f) {
             auto job = JobOn(f, "clip.avi");
             CRavloBEOneFileSource second;
             second.SetFileName(f.File("tone.wav").c_str());
             job->AddSource(&second);
             return job;
         },
         E_INVALIDARG},
        {"two_segments",
         [](const JobFixtures& f) {
             auto job = JobOn(f, "clip.avi");
             CRavloBESourceSegment segment;
             job->GetSource(0)->AddSegment(&segment);
             return job;
         },
         E_INVALIDARG},
        {"no_container_settings",
         [](const JobFixtures& f) { return JobOn(f, "clip.avi", [](JobRequest& s) { s.formatSettings = false; }); },
         E_FAIL},
        {"settings_of_another_class",
         [](const JobFixtures& f) {
             // The usual settings are left out first and an object of an unrelated class is put in
             // their place. The wrong class gives E_INVALIDARG, whereas no settings at all give
             // E_FAIL.
             auto job = JobOn(f, "clip.avi", [](JobRequest& s) { s.formatSettings = false; });
             CRavloBECmAudioSettings audio;
             job->SetFormatSettings(&audio);
             return job;
         },
         E_INVALIDARG},
        // The source type nobody recognises, and nothing to measure.
        {"garbage_file", [](const JobFixtures& f) { return JobOn(f, "garbage.bin"); }, E_FAIL, false},
        {"missing_file", [](const JobFixtures& f) { return JobOn(f, "missing.avi"); }, E_FAIL, false},
        {"no_video_or_audio_stream", [](const JobFixtures& f) { return JobOn(f, "subtitles.mkv"); }, E_INVALIDARG},
        // An empty range: the source measures below 100 units.
        {"empty_wave", [](const JobFixtures& f) { return JobOn(f, "empty.wav"); }, E_INVALIDARG},
        {"disc_without_title",
         [](const JobFixtures& f) { return JobOn(f, "cd", [](JobRequest& s) { s.chapter = 1; }); }, E_INVALIDARG, true,
         &GUID_SourceTypeAudioCD},
        {"disc_track_past_the_end",
         [](const JobFixtures& f) {
             return JobOn(f, "cd", [](JobRequest& s) {
                 // Title 0 is valid for an audio CD, so the refusal can only come from the
                 // chapter.
                 s.title = 0;
                 s.chapter = 9;
             });
         },
         E_INVALIDARG, true, &GUID_SourceTypeAudioCD},
        // A structure file the DVD source cannot load.
        {"broken_dvd_video_disc",
         [](const JobFixtures& f) { return JobOn(f, "dvd", [](JobRequest& s) { s.title = 0; }); }, E_NOINTERFACE},
        {"dvd_without_title", [](const JobFixtures&) { return DvdJob("", -1, 0); }, E_INVALIDARG, true,
         &GUID_SourceTypeDVDVideo},
        {"dvd_title_past_the_end",
         [](const JobFixtures&) { return DvdJob("", static_cast<LONG>(TestSupport::DvdFixtureTitles().size()), -1); },
         E_INVALIDARG, true, &GUID_SourceTypeDVDVideo},
        {"dvd_chapter_past_the_end",
         [](const JobFixtures&) {
             // Chapters count from 0, so the number of marks is itself the first index past the
             // end. The title case above uses the number of titles in the same way.
             return DvdJob("/VIDEO_TS", 0, static_cast<LONG>(TestSupport::DvdFixtureTitles()[0].chapterMarks.size()));
         },
         E_INVALIDARG, true, &GUID_SourceTypeDVDVideo},
        // Recordings are not converted.
        {"dvd_vr_recording",
         [](const JobFixtures& f) { return JobOn(f, "recording", [](JobRequest& s) { s.title = 0; }); },
         E_INVALIDARG, true, &GUID_SourceTypeDVDVR},
    };
    return refusals;
}

// Without this overload GoogleTest would dump the bytes of the struct, which says little for a
// type holding a std::function.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class BatchEncoderRefusal : public BatchEncoderJobs, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BatchEncoderRefusal, IsRefusedAndLeavesTheQueueAsItWas)
{
    JobRequest queuedSpec;
    queuedSpec.source = fixtures.File("clip.avi");
    queuedSpec.rtStart = 0;
    queuedSpec.rtStop = 10000000;
    // Gives the queue something to lose. The job has a range and so needs no measurement, and the
    // temporary entry is gone after this statement while the queued copy lives on.
    ASSERT_EQ(S_OK, engine.AddJob(MakeJob(queuedSpec).get()));
    JobSlot* before = engine.GetJobSlot(0);

    const Refusal& refusal = GetParam();
    auto job = refusal.make(fixtures);
    // DvdJob returns null when the disc could not be authored. Without the check AddJob would
    // refuse the null job and a broken fixture would look like a wrong answer.
    ASSERT_NE(nullptr, job) << "the fixture could not be made";
    const HRESULT hr = engine.AddJob(job.get());
    if (refusal.exact) {
        EXPECT_EQ(refusal.expected, hr);
    } else {
        EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    }
    if (refusal.detected) {
        // The analysis stores the type in the caller's source before the title and chapter are
        // checked, so it remains there after the refusal.
        EXPECT_EQ(*refusal.detected, job->GetSource(0)->guidFileType);
    }
    EXPECT_EQ(1, engine.GetJobCount());
    // The slot must be the same object as before. Comparing only the count would miss an entry
    // that was removed and replaced.
    EXPECT_EQ(before, engine.GetJobSlot(0));
}

INSTANTIATE_TEST_SUITE_P(Jobs, BatchEncoderRefusal, ::testing::ValuesIn(Refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchEncoderJobs, NullJobIsRefused)
{
    EXPECT_EQ(E_POINTER, engine.AddJob(nullptr));
    EXPECT_EQ(0, engine.GetJobCount());
}

TEST_F(BatchEncoderJobs, QueueHoldsDeepCopies)
{
    JobRequest request;
    request.source = fixtures.File("clip.avi");
    request.destination = "/tmp/first.avi";
    request.rtStart = 0;
    request.rtStop = 20000000;
    auto job = MakeJob(request);
    ASSERT_EQ(S_OK, engine.AddJob(job.get()));

    // Every level of the original is changed after queuing: the name, the segment, the source and
    // finally the whole entry. A part still shared with the queue would show up in the checks
    // below.
    job->SetName("/tmp/changed.avi");
    FirstSegment(job.get())->rtStop = 5;
    job->GetSource(0)->SetFileName("/tmp/other.avi");
    job->Clear();

    CRavloBEJobEntry* queued = engine.GetJobSlot(0)->GetJob();
    ASSERT_NE(job.get(), queued);
    EXPECT_STREQ("/tmp/first.avi", queued->GetFileName());
    EXPECT_STREQ(fixtures.File("clip.avi").c_str(), queued->GetSource(0)->GetFileName());
    EXPECT_EQ(20000000, FirstSegment(queued)->rtStop);
    EXPECT_NE(nullptr, queued->GetFormatSettings());
}

TEST_F(BatchEncoderJobs, TwoPassSettingsMarkTheSlotsFirstPass)
{
    // WMV is encoded by its writer filter, always in one pass.
    for (const LONG container : {CONTAINERFORMAT_AVI, CONTAINERFORMAT_ASF, CONTAINERFORMAT_WMV}) {
        // Each container is tried with and without two passes, so the one-pass case shows that the
        // flag is not simply set for the container.
        for (const bool twoPass : {true, false}) {
            JobRequest request;
            request.source = fixtures.File("clip.avi");
            request.rtStart = 0;
            request.rtStop = 10000000;
            request.container = container;
            request.twoPass = twoPass;
            ASSERT_EQ(S_OK, engine.AddJob(MakeJob(request).get()));
            JobSlot* slot = engine.GetJobSlot(engine.GetJobCount() - 1);
            // For WMV the request for two passes is ignored: the job is still accepted but its
            // slot stays in one-pass mode.
            const bool expected = twoPass && container != CONTAINERFORMAT_WMV;
            EXPECT_EQ(expected, slot->IsTwoPass()) << container;
            // The pass number is 1 when a first of two passes is due, and 0 when there is only one
            // pass.
            EXPECT_EQ(expected ? 1 : 0, slot->GetCurrentPass()) << container;
        }
    }
}

TEST_F(BatchEncoderJobs, QueueOperationsOutsideABatch)
{
    EXPECT_EQ(CRavloBatchEncoder::kStateNeverStarted, engine.GetState());
    // Starting with an empty queue is an error, while stopping when nothing runs is only S_FALSE.
    // Neither call moves the state away from never started, as the last line confirms.
    EXPECT_EQ(E_INVALIDARG, engine.Start());
    EXPECT_EQ(S_FALSE, engine.Stop());
    JobRequest request;
    request.source = fixtures.File("clip.avi");
    request.rtStart = 0;
    request.rtStop = 10000000;
    ASSERT_EQ(S_OK, engine.AddJob(MakeJob(request).get()));
    // The same request is queued twice on purpose: the queue does not reject duplicates.
    ASSERT_EQ(S_OK, engine.AddJob(MakeJob(request).get()));
    EXPECT_EQ(2, engine.GetJobCount());
    EXPECT_EQ(S_OK, engine.ClearJobs());
    EXPECT_EQ(0, engine.GetJobCount());
    // An index past the end gives null, so after ClearJobs not even slot 0 can be reached.
    EXPECT_EQ(nullptr, engine.GetJobSlot(0));
    EXPECT_EQ(CRavloBatchEncoder::kStateNeverStarted, engine.GetState());
}

TEST_F(BatchEncoderJobs, ProgressIntervalRefusesNegativeAndOversizedCounts)
{
    EXPECT_EQ(S_OK, engine.SetProgressInterval(10));
    // Zero is a valid count; only values below it and those that are too large are refused.
    EXPECT_EQ(S_OK, engine.SetProgressInterval(0));
    EXPECT_EQ(E_INVALIDARG, engine.SetProgressInterval(-1));
    // The largest value a LONG can hold is refused, so the upper limit lies somewhere below it.
    EXPECT_EQ(E_INVALIDARG, engine.SetProgressInterval(0x7FFFFFFF));
}

}  // namespace
