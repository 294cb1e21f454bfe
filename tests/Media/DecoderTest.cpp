/*
 * Decodes fixture streams to their end and checks that the number of frames equals what ffprobe
 * counts in the same file. Packets go from Demuxer to Decoder, which hands frames to a sink
 * callback; a null packet then drains what the decoder still holds. Further tests fix the calling
 * rules: a drained decoder needs Flush before it takes packets again, a failing sink ends
 * decoding, and bad arguments give distinct errors.
 */
#include "Media/Decoder.h"
#include "Media/Demuxer.h"
#include "Media/FFmpegError.h"
#include "MediaFixtures.h"

#include <gtest/gtest.h>

using namespace Media;
using namespace MediaTest;

namespace {

struct DecodeCase {
    Fixture fixture;
    AVMediaType type;
    // Must name for ffprobe the stream that BestStream picks for the type, or the two counts would
    // belong to different streams.
    const char* probeStream;
    int threads;
};

const DecodeCase DECODES[] = {
    {Fixture::AviMpeg4Mp3, AVMEDIA_TYPE_VIDEO, "v:0", 1},
    {Fixture::AviMpeg4Mp3, AVMEDIA_TYPE_AUDIO, "a:0", 1},
    {Fixture::Mp4H264Aac, AVMEDIA_TYPE_VIDEO, "v:0", 4},
    {Fixture::Mp4H264Aac, AVMEDIA_TYPE_AUDIO, "a:0", 1},
    {Fixture::MpegProgramMpeg2Mp2, AVMEDIA_TYPE_VIDEO, "v:0", 0},
    {Fixture::MpegProgramMpeg2Mp2, AVMEDIA_TYPE_AUDIO, "a:0", 1},
    {Fixture::TransportMpeg2Mp2, AVMEDIA_TYPE_VIDEO, "v:0", 2},
    {Fixture::WavePcm, AVMEDIA_TYPE_AUDIO, "a:0", 1},
    {Fixture::FlvFlv1Mp3, AVMEDIA_TYPE_VIDEO, "v:0", 1},
    {Fixture::AsfWmv2Wma2, AVMEDIA_TYPE_VIDEO, "v:0", 1},
    {Fixture::AsfWmv2Wma2, AVMEDIA_TYPE_AUDIO, "a:0", 1},
    {Fixture::DvRaw, AVMEDIA_TYPE_VIDEO, "v:0", 2},
    {Fixture::DvRaw, AVMEDIA_TYPE_AUDIO, "a:0", 1},
};

class DecoderCountTest : public testing::TestWithParam<DecodeCase> {};

// Decodes one stream of the fixture to the end and counts the frames.
long long DecodeAll(Demuxer& demuxer, int stream, int threads, bool& everyFrameTimed)
{
    std::unique_ptr<Decoder> decoder;
    if (FAILED(Decoder::Create(*demuxer.Stream(stream).codecpar, demuxer.Stream(stream).time_base, threads, &decoder)))
        return -1;
    long long frames = 0;
    // Stays true if no frame arrives at all, so the timing check means something only together
    // with the frame count.
    everyFrameTimed = true;
    const FrameSink sink = [&](AVFrame& frame) {
        ++frames;
        everyFrameTimed = everyFrameTimed && frame.best_effort_timestamp != AV_NOPTS_VALUE;
        return S_OK;
    };
    DemuxedPacket packet;
    // Any result but S_OK ends the loop, so a read error is not told apart here and shows up as a
    // count that is too small.
    while (demuxer.ReadPacket(&packet) == S_OK)
        if (packet.stream == stream && FAILED(decoder->Decode(packet.packet.get(), sink)))
            return -1;
    // Reordering and threaded decoding hold frames back; without this drain the last ones would be
    // missing from the count.
    if (FAILED(decoder->Decode(nullptr, sink)))
        return -1;
    return frames;
}

} // namespace

TEST_P(DecoderCountTest, FrameCountMatchesFfprobe)
{
    const std::string path = FixturePath(GetParam().fixture);
    std::unique_ptr<Demuxer> demuxer;
    ASSERT_EQ(Demuxer::OpenFile(path.c_str(), &demuxer), S_OK);
    const int stream = demuxer->BestStream(GetParam().type);
    ASSERT_GE(stream, 0);
    bool timed = false;
    EXPECT_EQ(DecodeAll(*demuxer, stream, GetParam().threads, timed), ProbeFrameCount(path, GetParam().probeStream));
    EXPECT_TRUE(timed);
}

INSTANTIATE_TEST_SUITE_P(Streams, DecoderCountTest, testing::ValuesIn(DECODES), [](const auto& info) {
    return FixtureName(info.param.fixture) + "_" + TestName(info.param.probeStream);
});

TEST(DecoderTest, FlushAfterDrainAllowsDecodingAgain)
{
    std::unique_ptr<Demuxer> demuxer;
    ASSERT_EQ(Demuxer::OpenFile(FixturePath(Fixture::AviMpeg4Mp3).c_str(), &demuxer), S_OK);
    const int video = demuxer->BestStream(AVMEDIA_TYPE_VIDEO);
    std::unique_ptr<Decoder> decoder;
    ASSERT_EQ(Decoder::Create(*demuxer->Stream(video).codecpar, demuxer->Stream(video).time_base, 1, &decoder), S_OK);
    int frames = 0;
    const FrameSink sink = [&](AVFrame&) {
        ++frames;
        return S_OK;
    };
    DemuxedPacket first;
    do
        ASSERT_EQ(demuxer->ReadPacket(&first), S_OK);
    while (first.stream != video);
    ASSERT_EQ(decoder->Decode(first.packet.get(), sink), S_OK);
    ASSERT_EQ(decoder->Decode(nullptr, sink), S_OK);
    // Draining twice is allowed and brings no further frame, as the total below confirms.
    EXPECT_EQ(decoder->Decode(nullptr, sink), S_OK);
    // After a drain the decoder refuses packets until Flush puts it back to work.
    EXPECT_EQ(decoder->Decode(first.packet.get(), sink), E_UNEXPECTED);
    decoder->Flush();
    EXPECT_EQ(decoder->Decode(first.packet.get(), sink), S_OK);
    EXPECT_EQ(decoder->Decode(nullptr, sink), S_OK);
    // The one packet is decoded once before and once after the flush and gives one frame each
    // time: 1 + 1 = 2.
    EXPECT_EQ(frames, 2);
}

TEST(DecoderTest, SinkFailureStopsDecoding)
{
    std::unique_ptr<Demuxer> demuxer;
    ASSERT_EQ(Demuxer::OpenFile(FixturePath(Fixture::WavePcm).c_str(), &demuxer), S_OK);
    std::unique_ptr<Decoder> decoder;
    ASSERT_EQ(Decoder::Create(*demuxer->Stream(0).codecpar, demuxer->Stream(0).time_base, 1, &decoder), S_OK);
    DemuxedPacket packet;
    ASSERT_EQ(demuxer->ReadPacket(&packet), S_OK);
    // The sink's own error code has to come back unchanged, not as a general decoding failure.
    EXPECT_EQ(decoder->Decode(packet.packet.get(), [](AVFrame&) { return E_ABORT; }), E_ABORT);
}

TEST(DecoderTest, UnknownCodecAndBadArgumentsAreRefused)
{
    AVCodecParameters* parameters = avcodec_parameters_alloc();
    ASSERT_TRUE(parameters);
    parameters->codec_type = AVMEDIA_TYPE_VIDEO;
    parameters->codec_id = AV_CODEC_ID_NONE;
    std::unique_ptr<Decoder> decoder;
    EXPECT_EQ(Decoder::Create(*parameters, AVRational{1, 25}, 1, &decoder), VFW_E_NO_DECOMPRESSOR);
    // With a real codec the next two calls can fail only for the thread count and the null
    // pointer.
    parameters->codec_id = AV_CODEC_ID_MPEG4;
    EXPECT_EQ(Decoder::Create(*parameters, AVRational{1, 25}, -1, &decoder), E_INVALIDARG);
    EXPECT_EQ(Decoder::Create(*parameters, AVRational{1, 25}, 1, nullptr), E_POINTER);
    EXPECT_FALSE(decoder);
    avcodec_parameters_free(&parameters);
}
