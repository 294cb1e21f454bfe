/*
 * Reads fixture files through Demuxer and compares the container kind, packet counts, durations
 * and times with fixed tables and with ffprobe. Seeking is checked by decoding: the first frame
 * kept after a seek must be the one a full decode has at that time. The last part feeds cut and
 * randomly changed files from memory through demuxing, type mapping and decoding, where refusal is
 * a good answer but endless reading or a misleading error is not. A demuxer has one read position,
 * so a second pass over the same object needs a Seek first.
 */
#include "Media/Decoder.h"
#include "Media/Demuxer.h"
#include "Media/FFmpegError.h"
#include "Media/MediaTypeMapping.h"
#include "Media/ReferenceTime.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "MediaFixtures.h"
#include "MemoryByteSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

using namespace Media;
using namespace MediaTest;

namespace {

// REFERENCE_TIME counts units of 100 ns, so 400'000 units are 40 ms.
constexpr REFERENCE_TIME FRAME_TIME = 400'000; // 25 frames per second

// Gives null both for a missing fixture and for a failed open, so callers assert the result before
// using it.
std::unique_ptr<Demuxer> OpenFixture(Fixture fixture)
{
    const std::string path = FixturePath(fixture);
    std::unique_ptr<Demuxer> demuxer;
    if (path.empty() || FAILED(Demuxer::OpenFile(path.c_str(), &demuxer)))
        return nullptr;
    return demuxer;
}

// Reads on to the end and leaves the demuxer there; the result is indexed by stream number and
// holds 0 for streams without packets.
std::vector<long long> CountPackets(Demuxer& demuxer)
{
    std::vector<long long> counts(demuxer.StreamCount());
    DemuxedPacket packet;
    while (demuxer.ReadPacket(&packet) == S_OK)
        ++counts[packet.stream];
    return counts;
}

struct ContainerCase {
    Fixture fixture;
    ContainerKind kind;
    // GUID_NULL stands in the rows whose container kind has no stream subtype to report.
    GUID streamSubtype;
    bool hasVideo;
};

const ContainerCase CONTAINERS[] = {
    {Fixture::AviMpeg4Mp3, ContainerKind::Avi, MEDIASUBTYPE_Avi, true},
    {Fixture::Mp4H264Aac, ContainerKind::Mp4, GUID_NULL, true},
    {Fixture::MpegProgramMpeg2Mp2, ContainerKind::Mpeg2Program, MEDIASUBTYPE_MPEG2_PROGRAM, true},
    {Fixture::MpegSystemMpeg1Mp2, ContainerKind::Mpeg1System, MEDIASUBTYPE_MPEG1System, true},
    {Fixture::TransportMpeg2Mp2, ContainerKind::Mpeg2Transport, MEDIASUBTYPE_MPEG2_TRANSPORT, true},
    {Fixture::WavePcm, ContainerKind::Wave, MEDIASUBTYPE_WAVE, false},
    {Fixture::FlvFlv1Mp3, ContainerKind::Flv, GUID_NULL, true},
    {Fixture::AsfWmv2Wma2, ContainerKind::Asf, MEDIASUBTYPE_Asf, true},
    {Fixture::AsfMpeg4Wma2, ContainerKind::Asf, MEDIASUBTYPE_Asf, true},
    {Fixture::Mp3Audio, ContainerKind::MpegAudio, MEDIASUBTYPE_MPEG1Audio, false},
    {Fixture::DvRaw, ContainerKind::Dv, GUID_NULL, true},
};

class DemuxerContainerTest : public testing::TestWithParam<ContainerCase> {};

} // namespace

TEST_P(DemuxerContainerTest, ClassifiesTheContainer)
{
    auto demuxer = OpenFixture(GetParam().fixture);
    ASSERT_TRUE(demuxer);
    EXPECT_EQ(demuxer->Kind(), GetParam().kind) << demuxer->FormatName();
    EXPECT_EQ(StreamSubtypeOf(demuxer->Kind()), GetParam().streamSubtype);
    // BestStream answers with a negative number when there is no stream of the type, which the
    // audio-only rows rely on.
    EXPECT_EQ(demuxer->BestStream(AVMEDIA_TYPE_VIDEO) >= 0, GetParam().hasVideo);
    EXPECT_GE(demuxer->BestStream(AVMEDIA_TYPE_AUDIO), 0);
}

// Splitters refuse other containers through the check, before the streams are probed.
TEST_P(DemuxerContainerTest, ContainerCheckSeesTheKindAndCanRefuse)
{
    const std::string path = FixturePath(GetParam().fixture);
    ASSERT_FALSE(path.empty());
    // The check runs before the streams are probed, when MPEG-1 and MPEG-2 program streams may
    // still be taken for one another. Either kind therefore matches the other here, while all
    // other kinds must be equal.
    const auto sameFamily = [](ContainerKind seen, ContainerKind final) {
        const auto programStream = [](ContainerKind kind) {
            return kind == ContainerKind::Mpeg1System || kind == ContainerKind::Mpeg2Program;
        };
        return seen == final || (programStream(seen) && programStream(final));
    };
    std::vector<ContainerKind> seen;
    std::unique_ptr<Demuxer> demuxer;
    EXPECT_EQ(Demuxer::OpenFile(path.c_str(), &demuxer, [&](ContainerKind kind) {
                  seen.push_back(kind);
                  return false;
              }),
              VFW_E_TYPE_NOT_ACCEPTED);
    EXPECT_FALSE(demuxer);
    // The check is to be asked exactly once for each open, even when it refuses.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(sameFamily(seen[0], GetParam().kind));

    ASSERT_EQ(Demuxer::OpenFile(path.c_str(), &demuxer, [](ContainerKind) { return true; }), S_OK);
    // After a complete open the kind must be exact; the allowance for program streams no longer
    // applies.
    EXPECT_EQ(demuxer->Kind(), GetParam().kind);
}

TEST_P(DemuxerContainerTest, PacketCountsMatchFfprobe)
{
    const std::string path = FixturePath(GetParam().fixture);
    auto demuxer = OpenFixture(GetParam().fixture);
    ASSERT_TRUE(demuxer);
    const int video = demuxer->BestStream(AVMEDIA_TYPE_VIDEO);
    const int audio = demuxer->BestStream(AVMEDIA_TYPE_AUDIO);
    const std::vector<long long> counts = CountPackets(*demuxer);
    // Audio-only files give -1 for the video stream, which must not be used as an index.
    if (video >= 0) {
        EXPECT_EQ(counts[video], ProbePacketCount(path, "v:0"));
    }
    EXPECT_EQ(counts[audio], ProbePacketCount(path, "a:0"));
}

TEST_P(DemuxerContainerTest, DurationMatchesFfprobe)
{
    const std::string path = FixturePath(GetParam().fixture);
    auto demuxer = OpenFixture(GetParam().fixture);
    ASSERT_TRUE(demuxer);
    const double probed = std::atof(ProbeEntry(path, "format=duration", "").c_str());
    // The tolerance of 0.04 s is one frame at 25 frames per second.
    EXPECT_NEAR(static_cast<double>(demuxer->Duration()) / UNITS_PER_SECOND, probed, 0.04);
    const int main = GetParam().hasVideo ? demuxer->BestStream(AVMEDIA_TYPE_VIDEO) : demuxer->BestStream(AVMEDIA_TYPE_AUDIO);
    // The fixtures last about three seconds; the wider tolerance leaves room for a stream that is
    // slightly shorter or longer than its container.
    EXPECT_NEAR(static_cast<double>(demuxer->StreamDuration(main)) / UNITS_PER_SECOND, 3.0, 0.1);
}

TEST_P(DemuxerContainerTest, ByteSourceGivesTheSamePacketsAsTheFile)
{
    const std::string path = FixturePath(GetParam().fixture);
    auto fromFile = OpenFixture(GetParam().fixture);
    ASSERT_TRUE(fromFile);
    // Declared before the demuxer that reads from it, so that it is destroyed after it.
    MemoryByteSource source(ReadWholeFile(path));
    std::unique_ptr<Demuxer> fromSource;
    ASSERT_EQ(Demuxer::OpenSource(source, &fromSource), S_OK);
    EXPECT_EQ(fromSource->Kind(), fromFile->Kind());
    EXPECT_EQ(CountPackets(*fromSource), CountPackets(*fromFile));
}

TEST_P(DemuxerContainerTest, PacketTimesStartAtZeroAndMarkDiscontinuity)
{
    auto demuxer = OpenFixture(GetParam().fixture);
    ASSERT_TRUE(demuxer);
    std::vector<bool> seen(demuxer->StreamCount());
    // A stream without a single timed packet keeps INT64_MAX and so fails the upper bound below
    // instead of passing unnoticed.
    std::vector<REFERENCE_TIME> earliest(demuxer->StreamCount(), INT64_MAX);
    DemuxedPacket packet;
    while (demuxer->ReadPacket(&packet) == S_OK) {
        // Exactly the first packet of each stream carries the mark: seen is still false then, and
        // true for all later packets of that stream.
        EXPECT_EQ(packet.discontinuity, !seen[packet.stream]);
        seen[packet.stream] = true;
        if (packet.hasStart)
            earliest[packet.stream] = std::min(earliest[packet.stream], packet.start);
        if (packet.hasStop) {
            EXPECT_GT(packet.stop, packet.start);
        }
    }
    // Encoder delay shows as slightly negative audio times in some files,
    // and ASF starts its video a little after the audio.
    for (REFERENCE_TIME time : earliest) {
        // The bounds are -120 ms and +80 ms around zero.
        EXPECT_GE(time, -3 * FRAME_TIME);
        EXPECT_LE(time, 2 * FRAME_TIME);
    }
}

// Each picture's packet carries the time ffprobe shows the decoded picture
// at, also the MPEG anchor pictures that the file stamps with a decode time
// only; decoders that got those decode times lost pictures at the end.
class DemuxerVideoTimeTest : public testing::TestWithParam<Fixture> {};

TEST_P(DemuxerVideoTimeTest, VideoPacketsCarryTheirPicturesPresentationTimes)
{
    const std::string path = FixturePath(GetParam());
    auto demuxer = OpenFixture(GetParam());
    ASSERT_TRUE(demuxer);
    const int video = demuxer->BestStream(AVMEDIA_TYPE_VIDEO);
    ASSERT_GE(video, 0);
    std::vector<REFERENCE_TIME> starts;
    DemuxedPacket packet;
    while (demuxer->ReadPacket(&packet) == S_OK)
        if (packet.stream == video) {
            // A packet without a time would leave a gap in the list, so the test stops at the
            // first one.
            ASSERT_TRUE(packet.hasStart);
            starts.push_back(packet.start);
        }
    ASSERT_EQ(static_cast<long long>(starts.size()), ProbeFrameCount(path, "v:0"));
    // Packets come in decoding order, where a B picture follows the later picture it refers to, so
    // the times have to be sorted before they are compared.
    std::sort(starts.begin(), starts.end());
    // In a sorted list equal times are neighbours, so looking at adjacent pairs finds every
    // duplicate.
    EXPECT_EQ(std::adjacent_find(starts.begin(), starts.end()), starts.end()) << "two pictures at one time";
    // ffprobe has no time for a last anchor picture that only comes out when
    // the decoder is drained; every time it has must be a packet's.
    std::vector<double> probed = ProbeFrameTimes(path, "v:0");
    ASSERT_FALSE(probed.empty());
    std::sort(probed.begin(), probed.end());
    for (double time : probed) {
        // ffprobe's times need not start where the demuxer's do, so both sides are measured from
        // their own first picture. With a first time of 0.48, the time 0.52 gives 0.04 s, or
        // 400'000 units; rounding keeps a floating-point result just below that from losing a
        // unit.
        const auto offset = static_cast<REFERENCE_TIME>(std::llround((time - probed.front()) * 10'000'000.0));
        // The search finds the first packet not more than 1 ms too early, and the next line checks
        // that it is not more than 1 ms too late. For an offset of 400'000 the window runs from
        // 390'000 to 410'000 after the first start.
        const auto found = std::lower_bound(starts.begin(), starts.end(), starts.front() + offset - 10'000);
        EXPECT_TRUE(found != starts.end() && *found <= starts.front() + offset + 10'000) << "no packet at " << time;
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, DemuxerContainerTest, testing::ValuesIn(CONTAINERS),
                         [](const auto& info) { return FixtureName(info.param.fixture); });

INSTANTIATE_TEST_SUITE_P(Containers, DemuxerVideoTimeTest,
                         testing::Values(Fixture::AviMpeg4Mp3, Fixture::Mp4H264Aac, Fixture::MpegProgramMpeg2Mp2,
                                         Fixture::MpegSystemMpeg1Mp2, Fixture::TransportMpeg2Mp2, Fixture::FlvFlv1Mp3,
                                         Fixture::AsfWmv2Wma2, Fixture::AsfMpeg4Wma2, Fixture::DvRaw),
                         [](const auto& info) { return FixtureName(info.param); });

namespace {

// The time is in 100 ns units from the start of the file; the table writes it as a multiple of the
// frame time, so 13 frames are 5'200'000 units or 520 ms.
struct SeekCase {
    Fixture fixture;
    REFERENCE_TIME time;
};

const SeekCase SEEKS[] = {
    {Fixture::AviMpeg4Mp3, 0},
    {Fixture::AviMpeg4Mp3, 13 * FRAME_TIME},
    {Fixture::AviMpeg4Mp3, 60 * FRAME_TIME},
    {Fixture::Mp4H264Aac, 37 * FRAME_TIME},
    {Fixture::MpegProgramMpeg2Mp2, 30 * FRAME_TIME},
    {Fixture::MpegProgramMpeg2Mp2, 55 * FRAME_TIME},
    {Fixture::ShortMpegProgramVideo, 0},
    {Fixture::MpegSystemMpeg1Mp2, 41 * FRAME_TIME},
    {Fixture::TransportMpeg2Mp2, 50 * FRAME_TIME},
    {Fixture::FlvFlv1Mp3, 25 * FRAME_TIME},
    {Fixture::AsfWmv2Wma2, 31 * FRAME_TIME},
    {Fixture::AsfMpeg4Wma2, 31 * FRAME_TIME},
    {Fixture::DvRaw, 44 * FRAME_TIME},
};

class DemuxerSeekTest : public testing::TestWithParam<SeekCase> {};

} // namespace

namespace {

// Presentation times of every video frame, decoded from the start.
std::vector<REFERENCE_TIME> DecodeVideoTimes(Demuxer& demuxer, int video, size_t limit)
{
    // When no decoder can be made, the empty list goes back to the caller, whose search for the
    // expected frame then fails the test.
    std::unique_ptr<Decoder> decoder;
    std::vector<REFERENCE_TIME> times;
    if (FAILED(Decoder::Create(*demuxer.Stream(video).codecpar, demuxer.Stream(video).time_base, 1, &decoder)))
        return times;
    const FrameSink sink = [&](AVFrame& frame) {
        // Decoder timestamps are in the stream's own time base; StreamTime brings them to the
        // scale that Seek takes.
        times.push_back(demuxer.StreamTime(video, frame.best_effort_timestamp));
        return S_OK;
    };
    DemuxedPacket packet;
    // The limit is looked at between packets, so a call that delivers several frames can take the
    // list a little past it.
    while (times.size() < limit && demuxer.ReadPacket(&packet) == S_OK)
        if (packet.stream == video && FAILED(decoder->Decode(packet.packet.get(), sink)))
            break;
    // Draining is needed only when the file ended first; it brings out the last frames the decoder
    // was holding.
    if (times.size() < limit)
        decoder->Decode(nullptr, sink);
    return times;
}

} // namespace

// Seeking lands on a key frame at or before the time, so that decoding and
// dropping what comes earlier yields first the frame a full decode shows
// at that time.
TEST_P(DemuxerSeekTest, DecodingAfterSeekReachesTheRequestedFrame)
{
    const REFERENCE_TIME time = GetParam().time;
    auto demuxer = OpenFixture(GetParam().fixture);
    ASSERT_TRUE(demuxer);
    const int video = demuxer->BestStream(AVMEDIA_TYPE_VIDEO);
    ASSERT_GE(video, 0);
    // This pass moves the demuxer forward, normally to the end of the file, so the Seek below also
    // has to work from there.
    std::vector<REFERENCE_TIME> all = DecodeVideoTimes(*demuxer, video, 1000);
    std::sort(all.begin(), all.end());
    // The wanted frame is the first at or after the time. If frames lie at 0, 400'000 and 800'000,
    // a time of 400'000 selects the second and 400'001 the third.
    const auto expected = std::lower_bound(all.begin(), all.end(), time);
    ASSERT_NE(expected, all.end());

    ASSERT_EQ(demuxer->Seek(time), S_OK);
    // A new decoder holds no pictures from before the seek, so what it delivers depends only on
    // the packets read after it.
    std::unique_ptr<Decoder> decoder;
    ASSERT_EQ(Decoder::Create(*demuxer->Stream(video).codecpar, demuxer->Stream(video).time_base, 1, &decoder), S_OK);
    bool firstVideoPacket = true;
    std::vector<REFERENCE_TIME> kept;
    const FrameSink sink = [&](AVFrame& frame) {
        const REFERENCE_TIME frameTime = demuxer->StreamTime(video, frame.best_effort_timestamp);
        // Frames between the key frame and the requested time are decoded because later ones refer
        // to them, but they are not kept.
        if (frameTime >= time)
            kept.push_back(frameTime);
        return S_OK;
    };
    DemuxedPacket packet;
    // A few frames are collected and their smallest time is compared, so the order in which the
    // decoder delivers them does not decide the result. The decoder is not drained here: the
    // packets read have to be enough.
    while (kept.size() < 3 && demuxer->ReadPacket(&packet) == S_OK) {
        if (packet.stream != video)
            continue;
        // Seeking breaks the stream, so the first packet after it must be marked as a
        // discontinuity again, and it must be a key frame because decoding starts there.
        if (firstVideoPacket) {
            EXPECT_TRUE(packet.keyFrame);
            EXPECT_TRUE(packet.discontinuity);
            ASSERT_TRUE(packet.hasStart);
            // A file whose first picture comes after the requested time has no earlier key frame.
            // If the time is 0 and the first picture is at 400'000, the limit becomes 400'000.
            EXPECT_LE(packet.start, std::max(time, all.front()));
            firstVideoPacket = false;
        }
        ASSERT_TRUE(SUCCEEDED(decoder->Decode(packet.packet.get(), sink)));
    }
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(*std::min_element(kept.begin(), kept.end()), *expected);
}

// Ten thousand units are one millisecond, so 5'200'000 becomes "_at_520ms". The time belongs in
// the name because a fixture appears with several times and test names must differ.
INSTANTIATE_TEST_SUITE_P(Seeks, DemuxerSeekTest, testing::ValuesIn(SEEKS), [](const auto& info) {
    return FixtureName(info.param.fixture) + "_at_" + std::to_string(info.param.time / 10000) + "ms";
});

// Audio-only files land on the packet that holds the time.
TEST(DemuxerSeekTest, AudioFilesLandJustBeforeTheTime)
{
    // 1.5 seconds, about the middle of the fixtures.
    constexpr REFERENCE_TIME time = 15'000'000;
    for (Fixture fixture : {Fixture::Mp3Audio, Fixture::WavePcm}) {
        auto demuxer = OpenFixture(fixture);
        ASSERT_TRUE(demuxer);
        ASSERT_EQ(demuxer->Seek(time), S_OK);
        DemuxedPacket packet;
        ASSERT_EQ(demuxer->ReadPacket(&packet), S_OK);
        ASSERT_TRUE(packet.hasStart);
        EXPECT_LE(packet.start, time) << FixtureName(fixture);
        // With 1.5 s requested, the packet must start after 14'200'000 and not later than
        // 15'000'000, which is less than 80 ms before the time.
        EXPECT_GT(packet.start, time - 2 * FRAME_TIME) << FixtureName(fixture);
    }
}

TEST(DemuxerSeekTest, NegativeTimeIsRefused)
{
    auto demuxer = OpenFixture(Fixture::AviMpeg4Mp3);
    ASSERT_TRUE(demuxer);
    EXPECT_EQ(demuxer->Seek(-1), E_INVALIDARG);
}

TEST(DemuxerSeekTest, SeekingBackToZeroReadsEverythingAgain)
{
    auto demuxer = OpenFixture(Fixture::MpegProgramMpeg2Mp2);
    ASSERT_TRUE(demuxer);
    const std::vector<long long> first = CountPackets(*demuxer);
    // Counting has read up to the end, so this seek also has to clear the end-of-file state.
    ASSERT_EQ(demuxer->Seek(0), S_OK);
    EXPECT_EQ(CountPackets(*demuxer), first);
}

TEST(DemuxerStreamTest, DisabledStreamsAreSkipped)
{
    auto demuxer = OpenFixture(Fixture::AviMpeg4Mp3);
    ASSERT_TRUE(demuxer);
    const int audio = demuxer->BestStream(AVMEDIA_TYPE_AUDIO);
    // Done before the first read, so that no audio packet can already have been delivered.
    ASSERT_EQ(demuxer->EnableStream(audio, false), S_OK);
    EXPECT_EQ(CountPackets(*demuxer)[audio], 0);
    // The stream count is one past the last valid index, the smallest number that has to be
    // refused.
    EXPECT_EQ(demuxer->EnableStream(demuxer->StreamCount(), false), E_INVALIDARG);
    // For an index out of range the duration is 0, as there is no error code to return.
    EXPECT_EQ(demuxer->StreamDuration(-1), 0);
}

TEST(DemuxerBrokenInputTest, MissingFileIsFileNotFound)
{
    std::unique_ptr<Demuxer> demuxer;
    // The exact code matters: a missing file must be told apart from one that cannot be
    // understood.
    EXPECT_EQ(Demuxer::OpenFile(TemporaryPath("absent.avi").c_str(), &demuxer), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(demuxer);
    EXPECT_EQ(Demuxer::OpenFile(nullptr, &demuxer), E_POINTER);
}

TEST(DemuxerBrokenInputTest, EmptyAndRandomBytesAreRefused)
{
    // A fixed seed makes the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<BYTE> noise(256 * 1024);
    for (BYTE& b : noise)
        b = static_cast<BYTE>(random());
    for (const std::vector<BYTE>& bytes : {std::vector<BYTE>{}, noise}) {
        MemoryByteSource source(bytes);
        std::unique_ptr<Demuxer> demuxer;
        const HRESULT hr = Demuxer::OpenSource(source, &demuxer);
        EXPECT_TRUE(FAILED(hr)) << bytes.size();
        EXPECT_FALSE(demuxer);
    }
}

TEST(DemuxerBrokenInputTest, ReadFailuresAreReported)
{
    // This source serves only to learn the file size, from which the failing source gets its
    // halfway point.
    MemoryByteSource whole(ReadWholeFile(FixturePath(Fixture::AviMpeg4Mp3)));
    LONGLONG size = 0;
    whole.Length(&size);
    FailingByteSource source(ReadWholeFile(FixturePath(Fixture::AviMpeg4Mp3)), size / 2);
    std::unique_ptr<Demuxer> demuxer;
    ASSERT_EQ(Demuxer::OpenSource(source, &demuxer), S_OK);
    HRESULT hr = S_OK;
    DemuxedPacket packet;
    // The loop has no body; hr keeps the first result that is not S_OK. It must be a failure, so
    // that a broken read is not taken for a normal end.
    while ((hr = demuxer->ReadPacket(&packet)) == S_OK) {
    }
    EXPECT_TRUE(FAILED(hr));
}

namespace {
class DemuxerTruncationTest : public testing::TestWithParam<Fixture> {};
} // namespace

// A file cut anywhere opens with an error or delivers a shorter stream, and
// its packets still decode without harm.
TEST_P(DemuxerTruncationTest, CutFilesFailOrEndEarly)
{
    const std::vector<BYTE> whole = ReadWholeFile(FixturePath(GetParam()));
    ASSERT_FALSE(whole.empty());
    // The fixed cuts fall in or near the headers, the others further into the data, up to a file
    // that lacks just its last byte. A fixture needs at least 1000 bytes, because the copied range
    // must not go past its end.
    for (size_t cut : {size_t{1}, size_t{12}, size_t{100}, size_t{1000}, whole.size() / 7, whole.size() / 3,
                       whole.size() / 2, whole.size() - 1}) {
        MemoryByteSource source(std::vector<BYTE>(whole.begin(), whole.begin() + static_cast<long>(cut)));
        std::unique_ptr<Demuxer> demuxer;
        if (FAILED(Demuxer::OpenSource(source, &demuxer)))
            continue;
        std::vector<std::unique_ptr<Decoder>> decoders(demuxer->StreamCount());
        // The result is not checked: a cut header may describe a stream that no decoder takes. Its
        // slot then stays null and its packets are skipped.
        for (int i = 0; i < demuxer->StreamCount(); ++i)
            Decoder::Create(*demuxer->Stream(i).codecpar, demuxer->Stream(i).time_base, 1, &decoders[i]);
        const FrameSink ignore = [](AVFrame&) { return S_OK; };
        DemuxedPacket packet;
        int packets = 0;
        // The count limit turns endless reading into a test failure: the loop stops at exactly
        // 100000 packets, which the check after it rejects.
        while (demuxer->ReadPacket(&packet) == S_OK && packets < 100000) {
            ++packets;
            if (decoders[packet.stream])
                decoders[packet.stream]->Decode(packet.packet.get(), ignore);
        }
        // Draining after incomplete data is part of the test, since decoders finish their held
        // pictures here.
        for (auto& decoder : decoders)
            if (decoder)
                decoder->Decode(nullptr, ignore);
        EXPECT_LT(packets, 100000) << cut;
    }
}

// Files with bytes changed at random go through opening, type mapping and
// decoding without harm, whatever each step answers.
TEST_P(DemuxerTruncationTest, CorruptedFilesDoNoHarm)
{
    const std::vector<BYTE> whole = ReadWholeFile(FixturePath(GetParam()));
    ASSERT_FALSE(whole.empty());
    std::mt19937 random(11);
    // The generator is not seeded again between rounds, so each round damages other bytes while
    // the whole run stays repeatable.
    for (int round = 0; round < 12; ++round) {
        std::vector<BYTE> bytes = whole;
        // About one byte in 200 is replaced, and at least one: a file of 40'000 bytes gets 201
        // replacements, some of which may hit the same place or put back the same value.
        for (size_t i = 0; i < bytes.size() / 200 + 1; ++i)
            bytes[random() % bytes.size()] = static_cast<BYTE>(random());
        MemoryByteSource source(std::move(bytes));
        std::unique_ptr<Demuxer> demuxer;
        if (FAILED(Demuxer::OpenSource(source, &demuxer)))
            continue;
        std::vector<std::unique_ptr<Decoder>> decoders(demuxer->StreamCount());
        for (int i = 0; i < demuxer->StreamCount(); ++i) {
            const AVStream& stream = demuxer->Stream(i);
            MediaType type;
            // A stream whose damaged parameters have no media type keeps a null decoder and is
            // skipped when packets arrive.
            if (FAILED(MediaTypeFromCodec(*stream.codecpar, stream.avg_frame_rate, demuxer->Kind(), &type)))
                continue;
            // The decoder is built from parameters that went to a media type and back, not from
            // the demuxer's own, so both directions of the mapping meet the damaged values.
            AVCodecParameters* parameters = avcodec_parameters_alloc();
            AVRational rate;
            if (SUCCEEDED(CodecFromMediaType(type, parameters, &rate)))
                Decoder::Create(*parameters, stream.time_base, 1, &decoders[i]);
            // Freed whether or not the conversion worked, and while the decoder is still to be
            // used, so the decoder must not refer to them after Create.
            avcodec_parameters_free(&parameters);
        }
        const FrameSink ignore = [](AVFrame&) { return S_OK; };
        DemuxedPacket packet;
        for (int packets = 0; packets < 100000 && demuxer->ReadPacket(&packet) == S_OK; ++packets)
            if (decoders[packet.stream])
                decoders[packet.stream]->Decode(packet.packet.get(), ignore);
        // Seeking in a damaged file may fail; the test asks only that the call returns.
        demuxer->Seek(demuxer->Duration() / 2);
    }
}

// Whatever code FFmpeg's parser picks for damaged data (a bare -1, ENOMEM for
// a size it cannot believe), the answer speaks of the data, never of access
// rights or memory.
TEST_P(DemuxerTruncationTest, DamageIsReportedAsAnInvalidFile)
{
    const std::vector<BYTE> whole = ReadWholeFile(FixturePath(GetParam()));
    ASSERT_FALSE(whole.empty());
    // Success codes pass too, because some damage goes unnoticed. Codes outside the list, such as
    // E_OUTOFMEMORY or E_ACCESSDENIED, fail the test.
    const auto aboutTheData = [](HRESULT hr) {
        return SUCCEEDED(hr) || hr == VFW_E_INVALID_FILE_FORMAT || hr == VFW_E_UNKNOWN_FILE_TYPE ||
               hr == HRESULT_END_OF_FILE || hr == HRESULT_FROM_WIN32(ERROR_READ_FAULT) || hr == E_NOTIMPL;
    };
    std::mt19937 random(23);
    for (int round = 0; round < 40; ++round) {
        std::vector<BYTE> bytes = whole;
        // Headers first: that is where sizes and counts live.
        const size_t span = round % 2 == 0 ? std::min<size_t>(bytes.size(), 4096) : bytes.size();
        // Eight bytes are replaced, within the first 4096 in even rounds and anywhere in the file
        // in odd ones.
        for (int i = 0; i < 8; ++i)
            bytes[random() % span] = static_cast<BYTE>(random());
        // Rounds 3, 7, 11 and so on also lose the second half of the file, which combines damage
        // with an early end.
        if (round % 4 == 3)
            bytes.resize(bytes.size() / 2);
        MemoryByteSource source(std::move(bytes));
        std::unique_ptr<Demuxer> demuxer;
        const HRESULT opened = Demuxer::OpenSource(source, &demuxer);
        EXPECT_TRUE(aboutTheData(opened)) << std::hex << opened << " in round " << std::dec << round;
        if (FAILED(opened))
            continue;
        DemuxedPacket packet;
        HRESULT read = S_OK;
        // Stops at the first result other than S_OK, and that result is judged below. Reaching the
        // packet limit leaves S_OK, which passes.
        for (int packets = 0; packets < 100000 && read == S_OK; ++packets)
            read = demuxer->ReadPacket(&packet);
        EXPECT_TRUE(aboutTheData(read)) << std::hex << read << " in round " << std::dec << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, DemuxerTruncationTest,
                         testing::Values(Fixture::AviMpeg4Mp3, Fixture::Mp4H264Aac, Fixture::MpegProgramMpeg2Mp2,
                                         Fixture::TransportMpeg2Mp2, Fixture::FlvFlv1Mp3, Fixture::AsfWmv2Wma2,
                                         Fixture::WavePcm),
                         [](const auto& info) { return FixtureName(info.param); });
