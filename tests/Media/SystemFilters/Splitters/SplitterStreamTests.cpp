/*
 * Plays fixtures through SplitterGraph and compares what arrives with what ffprobe reports or with
 * hand-worked figures. The first suite covers the whole table: pin count, durations, packet counts
 * and end of stream. The second plays a section of a file and checks both preroll and rebased time
 * stamps. A last test covers the seeking calls a pin must refuse.
 */
#include "SplitterFixtures.h"
#include "SplitterGraph.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/EventInterfaces.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr LONG kPlayTimeoutMs = 30000;
// Media times count in units of 100 ns, so 0.5 s is 5,000,000.
constexpr double kUnitsPerSecond = 1e7;
// One frame at the fixtures' 10 frames per second.
constexpr double kDurationTolerance = 0.1;

// The probed streams in the order the parser's pins carry them.
std::vector<ProbedStream> InPinOrder(const ProbedFile& probed, const std::vector<GUID>& majors)
{
    // Video and audio wait in separate queues, each in probe order. If ffprobe lists audio then
    // video while the pins are video then audio, the result is video, audio.
    std::vector<ProbedStream> video;
    std::vector<ProbedStream> audio;
    for (const ProbedStream& stream : probed.streams)
        (stream.codecType == "video" ? video : audio).push_back(stream);
    std::vector<ProbedStream> ordered;
    std::size_t nextVideo = 0;
    std::size_t nextAudio = 0;
    for (const GUID& major : majors) {
        // A pin takes from the audio queue when it is not video or when no video is left. With
        // that queue empty too it adds nothing, and the shorter result fails the caller's size
        // check.
        if (IsEqualGUID(major, MEDIATYPE_Video) && nextVideo < video.size())
            ordered.push_back(video[nextVideo++]);
        else if (nextAudio < audio.size())
            ordered.push_back(audio[nextAudio++]);
    }
    return ordered;
}

std::vector<GUID> MajorTypes(const SplitterGraph& graph)
{
    std::vector<GUID> majors;
    for (const ComPtr<IPin>& pin : graph.Outputs()) {
        AM_MEDIA_TYPE type = {};
        if (SUCCEEDED(pin->ConnectionMediaType(&type))) {
            majors.push_back(type.majortype);
            FreeMediaType(type);
        }
    }
    return majors;
}

class SplitterStreamTest : public ::testing::TestWithParam<std::size_t> {
protected:
    // The parameter is a row number in the table rather than the row itself, which lets the suite
    // cover it with a plain range.
    const SplitterCase& Case() const { return kSplitterCases[GetParam()]; }
};

TEST_P(SplitterStreamTest, DeliversEveryPacketAndReportsTheProbedDuration)
{
    const std::string path = FixturePath(Case().fixture);
    ASSERT_FALSE(path.empty()) << "ffmpeg could not make " << FixtureFileName(Case().fixture);
    const ProbedFile probed = ProbeFile(path);
    ASSERT_TRUE(probed.ok);

    SplitterGraph graph;
    ASSERT_EQ(S_OK, graph.Open(path, Case().splitter));
    ASSERT_EQ(probed.streams.size(), graph.Outputs().size());
    const std::vector<ProbedStream> expected = InPinOrder(probed, MajorTypes(graph));
    // Guards the loops below, which use one index for pins, probed streams and counters.
    ASSERT_EQ(expected.size(), graph.Outputs().size());

    for (std::size_t i = 0; i < expected.size(); ++i) {
        ComPtr<IMediaSeeking> seeking;
        ASSERT_EQ(S_OK, graph.Outputs()[i].As(IID_IMediaSeeking, &seeking));
        LONGLONG duration = 0;
        ASSERT_EQ(S_OK, seeking->GetDuration(&duration));
        // The pin answers in 100 ns units and ffprobe in seconds, hence the division before
        // comparing.
        EXPECT_NEAR(expected[i].duration, duration / kUnitsPerSecond, kDurationTolerance) << "pin " << i;
    }

    LONG code = 0;
    ASSERT_EQ(S_OK, graph.Play(kPlayTimeoutMs, &code));
    // S_OK from Play only says that the graph finished; the event code tells normal completion
    // from an abort.
    EXPECT_EQ(EC_COMPLETE, code);
    const std::vector<CountedStream> counts = graph.Counts();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Audio that starts before the file's first sound (encoder delay) comes as preroll.
        EXPECT_EQ(expected[i].packets, counts[i].samples + counts[i].prerollSamples) << "pin " << i;
        EXPECT_LE(counts[i].prerollSamples, 1) << "pin " << i;
        EXPECT_TRUE(counts[i].ended) << "pin " << i;
        // Nothing was sought, so the segment must begin at the start of the file.
        EXPECT_EQ(0, counts[i].segmentStart) << "pin " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SplitterStreamTest, ::testing::Range<std::size_t>(0, kSplitterCaseCount),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so clip.avi would become clip_avi.
                             std::string name = FixtureFileName(kSplitterCases[info.param].fixture);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Times are in seconds. expectedPictures leaves out the preroll: 0.5 s to 1.5 s at 10 pictures per
// second is 10.
struct SegmentCase {
    Fixture fixture;
    double start;
    double stop;
    int expectedPictures;
    // Pictures decoded only to reach the start: those after the key frame before it.
    int expectedPreroll;
};

const SegmentCase kSegmentCases[] = {
    // Every MJPEG picture is a key frame: nothing before the start is needed.
    {Fixture::SplitterAviMjpegTwoSeconds, 0.5, 1.5, 10, 0},
    // Key frames every 5 pictures: 0.7 s needs the pictures from 0.5 s.
    {Fixture::SplitterAviMpeg4TwoSeconds, 0.7, 1.7, 10, 2},
};

class SegmentTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentTest, DeliversTheRangeWithTimesFromTheStart)
{
    const SegmentCase& segment = GetParam();
    const std::string path = FixturePath(segment.fixture);
    ASSERT_FALSE(path.empty());
    SplitterGraph graph;
    ASSERT_EQ(S_OK, graph.Open(path, CLSID_TestAviSplitter));
    ComPtr<IMediaSeeking> seeking = graph.Seeking();
    ASSERT_TRUE(seeking);
    // SetPositions takes pointers, so both values need variables of their own; the checks after
    // playback use them again.
    LONGLONG start = static_cast<LONGLONG>(segment.start * kUnitsPerSecond);
    LONGLONG stop = static_cast<LONGLONG>(segment.stop * kUnitsPerSecond);
    // Twice, as callers do: the second call must change nothing.
    for (int call = 0; call < 2; ++call)
        ASSERT_EQ(S_OK, seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop,
                                              AM_SEEKING_AbsolutePositioning));
    LONG code = 0;
    ASSERT_EQ(S_OK, graph.Play(kPlayTimeoutMs, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    // The AVI's video is expected on the first pin; at() throws if the graph has no renderer at
    // all.
    const CountedStream video = graph.Counts().at(0);
    EXPECT_EQ(segment.expectedPictures, video.samples);
    // For a start at 0.7 s, pictures 5 and 6 come as preroll and pictures 7 to 16 are the ten
    // counted ones.
    EXPECT_EQ(segment.expectedPreroll, video.prerollSamples);
    // The segment carries the absolute start, while sample times restart from 0 at that point.
    EXPECT_EQ(start, video.segmentStart);
    EXPECT_EQ(0, video.firstStart);
    // The last picture starts one frame, 1,000,000 units, before the stop: 17,000,000 - 7,000,000
    // - 1,000,000 = 9,000,000.
    EXPECT_EQ(stop - start - 1'000'000, video.lastStart);
}

INSTANTIATE_TEST_SUITE_P(Segments, SegmentTest, ::testing::ValuesIn(kSegmentCases));

TEST(SplitterSeekingTest, RefusesAStopBeforeTheStartAndRatesOtherThanOne)
{
    const std::string path = FixturePath(kSplitterCases[1].fixture);
    ASSERT_FALSE(path.empty());
    SplitterGraph graph;
    ASSERT_EQ(S_OK, graph.Open(path, CLSID_TestAviSplitter));
    ComPtr<IMediaSeeking> pin;
    ASSERT_EQ(S_OK, graph.Outputs().at(0).As(IID_IMediaSeeking, &pin));
    // 0.5 s and 0.1 s: each lies within reach on its own, and only their order is wrong.
    LONGLONG start = 5'000'000;
    LONGLONG stop = 1'000'000;
    EXPECT_EQ(E_INVALIDARG, pin->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop,
                                              AM_SEEKING_AbsolutePositioning));
    EXPECT_EQ(E_INVALIDARG, pin->SetRate(2.0));
    EXPECT_EQ(S_OK, pin->SetRate(1.0));
    // The start is flagged as absolute but has no value to read. The stop is null as well, but its
    // flag asks for no positioning.
    EXPECT_EQ(E_POINTER, pin->SetPositions(nullptr, AM_SEEKING_AbsolutePositioning, nullptr,
                                           AM_SEEKING_NoPositioning));
}

} // namespace
