// The generic decoder filter: the output types it lists, what it drops
// before a segment start, flushing, draining at the end of the stream and
// the types it refuses.

#include "DecoderTestCase.h"

#include "Filters/VxMpegDc/MpegVideoDecoder.h"
#include "Filters/ZRV5MpegAudioCodec/MpegAudioDecoder.h"
#include "Filters/ZRV5x2Codec/H264Decoder.h"
#include "Filters/ac3filter/Ac3Decoder.h"
#include "Media/DecodedTypes.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <vector>

namespace DecoderTest {
namespace {

// DirectShow reference time counts in units of 100 ns.
constexpr REFERENCE_TIME SECOND = 10'000'000;

// Lists what a pin offers, in its own order. A pin that refuses to enumerate gives an empty list,
// so the callers can't tell that from a pin with no types.
std::vector<MediaType> OfferedTypes(IPin* pin)
{
    std::vector<MediaType> types;
    ComPtr<IEnumMediaTypes> list;
    if (FAILED(pin->EnumMediaTypes(&list)))
        return types;
    AM_MEDIA_TYPE* type = nullptr;
    ULONG fetched = 0;
    while (list->Next(1, &type, &fetched) == S_OK) {
        // The enumerator hands over a type that the caller must free, so it is stored first and
        // deleted afterwards.
        types.emplace_back(*type);
        DeleteMediaType(type);
    }
    return types;
}

using DecoderFilterTest = ComTest;

// The filters are connected by hand because DecoderChain would connect both sides at once, and
// this test has to look at the output pin before and after the input's connection.
TEST_F(DecoderFilterTest, ListsPictureTypesWithTheAspectRatioOnceTheInputIsConnected)
{
    const std::string path = FixturePath(Fixture::MpegProgramMpeg2Ac3);
    ASSERT_FALSE(path.empty());
    ComPtr<PacketPusher> pusher(new PacketPusher(path, AVMEDIA_TYPE_VIDEO));
    ASSERT_TRUE(pusher->Valid());
    ComPtr<IBaseFilter> decoder;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxMpegVideoDecoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     decoder.ReleaseAndGetVoidAddressOf()));
    ComPtr<IPin> in = PinOf(decoder, PINDIR_INPUT);
    ComPtr<IPin> out = PinOf(decoder, PINDIR_OUTPUT);
    EXPECT_TRUE(OfferedTypes(out).empty());

    ASSERT_EQ(S_OK, pusher->Out()->Connect(in, &pusher->Type()));
    const std::vector<MediaType> types = OfferedTypes(out);
    // The order matters as well as the number: indexes 0 to 3 carry a VideoInfo block and 4 to 7 a
    // VideoInfo2 block.
    ASSERT_EQ(8u, types.size());
    for (size_t i = 0; i < types.size(); ++i) {
        Media::PictureFormat format;
        EXPECT_EQ(MEDIATYPE_Video, types[i].majortype);
        EXPECT_TRUE(Media::PictureFormatOf(types[i].subtype, &format));
        EXPECT_EQ(i < 4 ? FORMAT_VideoInfo : FORMAT_VideoInfo2, types[i].formattype) << i;
    }
    // Only VIDEOINFOHEADER2 has fields for the aspect ratio. 352 by 288 alone would reduce to
    // 11:9, so 16:9 shows that the ratio comes from the stream and not from the picture size.
    for (size_t i = 4; i < 8; ++i) {
        const auto* info = types[i].FormatAs<VIDEOINFOHEADER2>();
        ASSERT_NE(nullptr, info);
        EXPECT_EQ(352, info->bmiHeader.biWidth);
        EXPECT_EQ(288, info->bmiHeader.biHeight);
        EXPECT_EQ(16u, info->dwPictAspectRatioX);
        EXPECT_EQ(9u, info->dwPictAspectRatioY);
    }

    // Each pin drops only its own side of a connection, so both are disconnected. The list must
    // then be empty again, as it rests on the input type.
    ASSERT_EQ(S_OK, in->Disconnect());
    pusher->Out()->Disconnect();
    EXPECT_TRUE(OfferedTypes(out).empty());
}

// The chain is never run: the output type has to be settled by the connection alone, before any
// packet is decoded.
TEST_F(DecoderFilterTest, AudioComesOutAsSixteenBitPcmOfTheStreamsRateAndChannels)
{
    DecoderChain chain(FixturePath(Fixture::MpegProgramMpeg2Ac3), AVMEDIA_TYPE_AUDIO, CLSID_VxAc3Decoder);
    ASSERT_EQ(S_OK, chain.Status());
    const MediaType type = chain.Recorder().ConnectedType();
    EXPECT_EQ(MEDIASUBTYPE_PCM, type.subtype);
    const auto* wave = type.FormatAs<WAVEFORMATEX>();
    ASSERT_NE(nullptr, wave);
    EXPECT_EQ(16, wave->wBitsPerSample);
    EXPECT_EQ(48000u, wave->nSamplesPerSec);
    EXPECT_EQ(1, wave->nChannels);
}

TEST_F(DecoderFilterTest, RendererThatWantsRgb32VideoInfo2GetsWholePictures)
{
    DecoderChain chain(FixturePath(Fixture::Mp4H264AacShort), AVMEDIA_TYPE_VIDEO, CLSID_VxH264Decoder, MEDIASUBTYPE_RGB32,
                       FORMAT_VideoInfo2);
    ASSERT_EQ(S_OK, chain.Status());
    ASSERT_EQ(S_OK, chain.Run());
    ASSERT_EQ(S_OK, chain.Pusher().Push());
    ASSERT_TRUE(chain.Recorder().WaitForEndOfStream());
    chain.Stop();
    const Recording record = chain.Recorder().Record();
    // Without this check the loop below would pass on a recording with no samples.
    ASSERT_FALSE(record.samples.empty());
    // RGB32 takes four bytes a pixel, so each picture must be exactly 101376 bytes, with no
    // padding and nothing cut off.
    for (const RecordedSample& sample : record.samples)
        EXPECT_EQ(176 * 144 * 4, sample.length);
}

struct SegmentCase {
    const char* name;
    Fixture fixture;
    AVMediaType kind;
    CLSID decoder;
};

// The fixture comes from ComTest, and the parameter interface is added beside it so that TEST_P
// can be used.
class DecoderSegmentTest : public ComTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(DecoderSegmentTest, DropsWhatLiesBeforeTheSegmentStart)
{
    const SegmentCase& segment = GetParam();
    const std::string path = FixturePath(segment.fixture);
    ASSERT_FALSE(path.empty());
    DecoderChain chain(path, segment.kind, segment.decoder);
    ASSERT_EQ(S_OK, chain.Status());
    ASSERT_EQ(S_OK, chain.Run());
    // Multiplied before dividing to stay in whole units: 4,000,000, or 0.4 s.
    const REFERENCE_TIME start = 4 * SECOND / 10;
    ASSERT_EQ(S_OK, chain.Pusher().Push(start));
    ASSERT_TRUE(chain.Recorder().WaitForEndOfStream());
    chain.Stop();

    const Recording record = chain.Recorder().Record();
    ASSERT_FALSE(record.samples.empty());
    // Times count from the segment start, so output from before it would show up as a negative
    // start.
    for (const RecordedSample& sample : record.samples)
        EXPECT_GE(sample.start, 0);
    // ffprobe's count for the whole stream is the yardstick; a count of 25 would give an expected
    // 15.
    const long long whole = ProbedUnits(path, segment.kind);
    // Everything from 0.4 s of a one-second stream.
    const long long expected = whole * 6 / 10;
    EXPECT_NEAR(static_cast<double>(expected), static_cast<double>(DeliveredUnits(chain, segment.kind)),
                static_cast<double>(Tolerance(segment.kind)));
    // The limit of 10,000 units is 1 ms. A layer III frame lasts at least 24 ms, so a decoder that
    // merely skipped to the next whole frame would usually start too late.
    if (segment.kind == AVMEDIA_TYPE_AUDIO) {
        EXPECT_LT(record.samples.front().start, 10'000) << "audio is cut at the start, not a frame later";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, DecoderSegmentTest,
    ::testing::Values(SegmentCase{"h264", Fixture::Mp4H264AacShort, AVMEDIA_TYPE_VIDEO, CLSID_VxH264Decoder},
                      SegmentCase{"mpeg2", Fixture::MpegProgramMpeg2Ac3, AVMEDIA_TYPE_VIDEO, CLSID_VxMpegVideoDecoder},
                      SegmentCase{"mp3", Fixture::AviXvidMp3, AVMEDIA_TYPE_AUDIO, CLSID_VxMpegAudioDecoder}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DecoderFilterTest, FlushForgetsWhatWasHeldAndDecodingStartsAfresh)
{
    const std::string path = FixturePath(Fixture::Mp4H264AacShort);
    DecoderChain chain(path, AVMEDIA_TYPE_VIDEO, CLSID_VxH264Decoder);
    ASSERT_EQ(S_OK, chain.Status());
    ASSERT_EQ(S_OK, chain.Run());
    // Only seven packets go in and no end of stream is sent, so the flush comes in the middle of
    // decoding.
    ASSERT_EQ(S_OK, chain.Pusher().Push(0, 7));
    ASSERT_EQ(S_OK, chain.Pusher().Flush());
    EXPECT_EQ(1, chain.Recorder().Record().flushes);
    // The pictures of the first push are cleared away, so the checks below see only what was
    // decoded after the flush.
    chain.Recorder().Clear();

    ASSERT_EQ(S_OK, chain.Pusher().Push());
    ASSERT_TRUE(chain.Recorder().WaitForEndOfStream());
    chain.Stop();
    const Recording record = chain.Recorder().Record();
    ASSERT_FALSE(record.samples.empty());
    // The first sample after a flush must be marked as a break in the stream, and its time must
    // start at 0 again instead of following on from the seven packets.
    EXPECT_TRUE(record.samples.front().discontinuity);
    EXPECT_EQ(0, record.samples.front().start);
    EXPECT_NEAR(static_cast<double>(ProbeFrameCount(path, "v:0")), static_cast<double>(record.samples.size()), 1.0);
}

TEST_F(DecoderFilterTest, EndOfStreamDrainsTheFramesTheDecoderStillHolds)
{
    const std::string path = FixturePath(Fixture::Mp4H264AacShort);
    const long long frames = ProbeFrameCount(path, "v:0");
    DecoderChain chain(path, AVMEDIA_TYPE_VIDEO, CLSID_VxH264Decoder);
    ASSERT_EQ(S_OK, chain.Status());
    ASSERT_EQ(S_OK, chain.Run());
    // The picture count is also used as the packet count. The end of the stream is sent separately
    // below, so the recording can be read between the two.
    ASSERT_EQ(S_OK, chain.Pusher().Push(0, static_cast<int>(frames)));
    const size_t beforeEnd = chain.Recorder().Record().samples.size();
    EXPECT_LT(beforeEnd, static_cast<size_t>(frames)) << "B-frames keep some pictures back";

    ASSERT_EQ(S_OK, chain.Pusher().EndOfStream());
    ASSERT_TRUE(chain.Recorder().WaitForEndOfStream());
    const Recording record = chain.Recorder().Record();
    // No tolerance here: each picture held back must come out, and the end of the stream must
    // arrive exactly once. The chain's destructor does the stopping.
    EXPECT_EQ(static_cast<size_t>(frames), record.samples.size());
    EXPECT_EQ(1, record.endOfStream);
}

struct RefusalCase {
    const char* name;
    Fixture fixture;
    AVMediaType kind;
    CLSID decoder;
};

// Each case pairs a decoder with a stream of a codec it doesn't handle.
class DecoderRefusalTest : public ComTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DecoderRefusalTest, RefusesTypesOfOtherCodecs)
{
    const RefusalCase& refusal = GetParam();
    DecoderChain chain(FixturePath(refusal.fixture), refusal.kind, refusal.decoder);
    // The constructor stores the result of the pusher's Connect. This exact code tells a refused
    // type from an unreadable fixture, which gives VFW_E_INVALID_FILE_FORMAT, and from a decoder
    // that couldn't be created.
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, chain.Status());
    ComPtr<IPin> peer;
    // The failed attempt must leave the input pin unconnected, not half joined to the pusher.
    EXPECT_EQ(VFW_E_NOT_CONNECTED, chain.DecoderIn()->ConnectedTo(&peer));
}

INSTANTIATE_TEST_SUITE_P(
    Types, DecoderRefusalTest,
    ::testing::Values(RefusalCase{"mpeg_video_takes_no_h264", Fixture::Mp4H264AacShort, AVMEDIA_TYPE_VIDEO,
                                  CLSID_VxMpegVideoDecoder},
                      RefusalCase{"h264_takes_no_audio", Fixture::Mp4H264AacShort, AVMEDIA_TYPE_AUDIO, CLSID_VxH264Decoder},
                      RefusalCase{"mpeg_audio_takes_no_ac3", Fixture::MpegProgramMpeg2Ac3, AVMEDIA_TYPE_AUDIO,
                                  CLSID_VxMpegAudioDecoder},
                      RefusalCase{"ac3_takes_no_pcm", Fixture::AviMjpegPcm, AVMEDIA_TYPE_AUDIO, CLSID_VxAc3Decoder}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace DecoderTest
