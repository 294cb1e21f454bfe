/*
 * Checks the specially made Video CD and AMR files by playing them and comparing each output pin
 * with ffprobe's figures. ExpectStreamsAgreeWithProbe builds its own graph, compares durations,
 * plays to the end and only then compares packet counts. It hands back the pins' subtypes for the
 * checks that belong to one format.
 */
#include "ExtraFixtures.h"
#include "SplitterFixtures.h"
#include "SplitterGraph.h"

#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/EventInterfaces.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <gtest/gtest.h>

namespace {

constexpr LONG kPlayTimeoutMs = 30000;
constexpr double kUnitsPerSecond = 1e7;
constexpr double kDurationTolerance = 0.1;

// Every stream's packets and duration agree with ffprobe; returns the pins' subtypes.
void ExpectStreamsAgreeWithProbe(const std::string& path, REFCLSID splitter, std::vector<GUID>* subtypes)
{
    const ProbedFile probed = ProbeFile(path);
    ASSERT_TRUE(probed.ok);
    SplitterGraph graph;
    ASSERT_EQ(S_OK, graph.Open(path, splitter));
    // Equal counts make it sound to use one index for ffprobe's streams, the pins and the tallies
    // below.
    ASSERT_EQ(probed.streams.size(), graph.Outputs().size());
    for (std::size_t i = 0; i < probed.streams.size(); ++i) {
        ComPtr<IMediaSeeking> seeking;
        ASSERT_EQ(S_OK, graph.Outputs()[i].As(IID_IMediaSeeking, &seeking));
        LONGLONG duration = 0;
        ASSERT_EQ(S_OK, seeking->GetDuration(&duration));
        EXPECT_NEAR(probed.streams[i].duration, duration / kUnitsPerSecond, kDurationTolerance) << "pin " << i;
    }
    LONG code = 0;
    ASSERT_EQ(S_OK, graph.Play(kPlayTimeoutMs, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    const std::vector<CountedStream> counts = graph.Counts();
    for (std::size_t i = 0; i < probed.streams.size(); ++i) {
        // ffprobe counts every packet, so preroll samples are added back in.
        EXPECT_EQ(probed.streams[i].packets, counts[i].samples + counts[i].prerollSamples) << "pin " << i;
        EXPECT_TRUE(counts[i].ended) << "pin " << i;
    }
    *subtypes = graph.Subtypes();
}

TEST(VideoCdTrackTest, TheReaderNamesItAndTheMpegDemuxerReadsIt)
{
    const std::string path = VideoCdTrackPath();
    ASSERT_FALSE(path.empty());
    SplitterGraph graph;
    ASSERT_EQ(S_OK, graph.Open(path, CLSID_TestMpegDemuxer));
    AM_MEDIA_TYPE type = {};
    // Looks at the type agreed between the reader and the demuxer, before the helper opens a
    // second graph for the streams.
    ASSERT_EQ(S_OK, FilterPins(graph.Source(), PINDIR_OUTPUT).at(0)->ConnectionMediaType(&type));
    EXPECT_EQ(MEDIATYPE_Stream, type.majortype);
    EXPECT_EQ(MEDIASUBTYPE_MPEG1VideoCD, type.subtype);
    FreeMediaType(type);

    std::vector<GUID> subtypes;
    ExpectStreamsAgreeWithProbe(path, CLSID_TestMpegDemuxer, &subtypes);
    // A failed ASSERT in the helper returns from the helper alone; subtypes is then still empty,
    // and this check stops the test before it is indexed.
    ASSERT_EQ(2u, subtypes.size());
    EXPECT_EQ(MEDIASUBTYPE_MPEG1Payload, subtypes[0]);
}

TEST(AmrFixtureTest, TheMp4SourceDeliversTheAmrSound)
{
    const std::string path = AmrFixturePath();
    if (path.empty())
        GTEST_SKIP() << "built without the AMR-NB encoder";
    const ProbedFile probed = ProbeFile(path);
    ASSERT_EQ(1u, probed.streams.size());
    // A frame is 160 samples at 8000 Hz, or 20 ms, so one second makes 50 packets.
    EXPECT_EQ(50, probed.streams[0].packets);
    std::vector<GUID> subtypes;
    ExpectStreamsAgreeWithProbe(path, CLSID_NULL, &subtypes);
    ASSERT_EQ(1u, subtypes.size());
    // The wave tag the AMR decoders take.
    EXPECT_EQ(MediaSubtypeFromFourCC(0x3A), subtypes[0]);
}

} // namespace
