/*
 * Checks the translation between FFmpeg codec parameters and DirectShow media types in both
 * directions. Streams from fixture files go through Demuxer and MediaTypeFromCodec, and a Decoder
 * built from the resulting type has to yield as many frames as ffprobe counts. Hand-made
 * parameters then make the round trip through CodecFromMediaType, with separate cases for DV
 * aspect and multichannel PCM. The last tests feed alternative codec names, damaged format blocks
 * and incomplete parameters. FixturePath needs ffmpeg to make its files, so the fixture tests fail
 * where neither the tool nor an earlier file is there.
 */
#include "Media/Decoder.h"
#include "Media/Demuxer.h"
#include "Media/MediaTypeMapping.h"
#include "MediaFixtures.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Media;
using namespace MediaTest;

namespace {

struct ParametersDeleter {
    // FFmpeg frees the struct together with its extradata and clears the pointer it is given, here
    // just the local copy. Extradata put into such a struct must therefore come from the av_malloc
    // family.
    void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
using ParametersPtr = std::unique_ptr<AVCodecParameters, ParametersDeleter>;

ParametersPtr MakeParameters()
{
    return ParametersPtr(avcodec_parameters_alloc());
}

// The bitmap header lies at a different offset in VIDEOINFOHEADER and MPEG2VIDEOINFO, so
// formattype has to pick the struct. A format that is neither of the first two is read as
// MPEG2VIDEOINFO, so callers must pass a type with one of the three formats and a full block.
const BITMAPINFOHEADER& BitmapOf(const MediaType& type)
{
    if (type.formattype == FORMAT_VideoInfo)
        return reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
    if (type.formattype == FORMAT_MPEGVideo)
        return reinterpret_cast<const MPEG1VIDEOINFO*>(type.pbFormat)->hdr.bmiHeader;
    return reinterpret_cast<const MPEG2VIDEOINFO*>(type.pbFormat)->hdr.bmiHeader;
}

struct SplitterCase {
    Fixture fixture;
    AVMediaType kind;
    GUID subtype;
    GUID format;
    // biCompression for video, wFormatTag for audio.
    DWORD tag;
    // Compared with cbSequenceHeader for MPEG-1 and MPEG-2 video, with biSize beyond the plain
    // header for other video, and with cbSize for audio.
    bool carriesExtraData;
};

// One row for each stream under test. Subtype and tag can differ: AAC has the subtype of 0xAAC but
// the wave tag 0xFF. Extra data depends on the container as well, as MP3 has some from AVI and
// none from FLV.
const SplitterCase SPLITTER_TYPES[] = {
    {Fixture::AviMpeg4Mp3, AVMEDIA_TYPE_VIDEO, MediaSubtypeFromFourCC(MAKEFOURCC('F', 'M', 'P', '4')), FORMAT_VideoInfo,
     MAKEFOURCC('F', 'M', 'P', '4'), true},
    {Fixture::AviMpeg4Mp3, AVMEDIA_TYPE_AUDIO, MEDIASUBTYPE_MP3, FORMAT_WaveFormatEx, 0x55, true},
    {Fixture::Mp4H264Aac, AVMEDIA_TYPE_VIDEO, MEDIASUBTYPE_AVC1, FORMAT_VideoInfo, MAKEFOURCC('A', 'V', 'C', '1'), true},
    {Fixture::Mp4H264Aac, AVMEDIA_TYPE_AUDIO, MediaSubtypeFromFourCC(0xAAC), FORMAT_WaveFormatEx, 0xFF, true},
    {Fixture::MpegProgramMpeg2Mp2, AVMEDIA_TYPE_VIDEO, MEDIASUBTYPE_MPEG2_VIDEO, FORMAT_MPEG2Video, 0, true},
    {Fixture::MpegProgramMpeg2Mp2, AVMEDIA_TYPE_AUDIO, MEDIASUBTYPE_MPEG1AudioPayload, FORMAT_WaveFormatEx, 0x50, false},
    {Fixture::MpegSystemMpeg1Mp2, AVMEDIA_TYPE_VIDEO, MEDIASUBTYPE_MPEG1Payload, FORMAT_MPEGVideo, 0, true},
    {Fixture::TransportMpeg2Mp2, AVMEDIA_TYPE_VIDEO, MEDIASUBTYPE_MPEG2_VIDEO, FORMAT_MPEG2Video, 0, true},
    {Fixture::WavePcm, AVMEDIA_TYPE_AUDIO, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, 1, false},
    {Fixture::FlvFlv1Mp3, AVMEDIA_TYPE_VIDEO, MediaSubtypeFromFourCC(MAKEFOURCC('F', 'L', 'V', '1')), FORMAT_VideoInfo,
     MAKEFOURCC('F', 'L', 'V', '1'), false},
    {Fixture::FlvFlv1Mp3, AVMEDIA_TYPE_AUDIO, MEDIASUBTYPE_MP3, FORMAT_WaveFormatEx, 0x55, false},
    {Fixture::AsfWmv2Wma2, AVMEDIA_TYPE_VIDEO, MediaSubtypeFromFourCC(MAKEFOURCC('W', 'M', 'V', '2')), FORMAT_VideoInfo,
     MAKEFOURCC('W', 'M', 'V', '2'), true},
    {Fixture::AsfWmv2Wma2, AVMEDIA_TYPE_AUDIO, MediaSubtypeFromFourCC(0x161), FORMAT_WaveFormatEx, 0x161, true},
    // The extra data is the DVINFO that names the display aspect.
    {Fixture::DvRaw, AVMEDIA_TYPE_VIDEO, MEDIASUBTYPE_dvsd, FORMAT_VideoInfo, MAKEFOURCC('d', 'v', 's', 'd'), true},
};

class SplitterTypeTest : public testing::TestWithParam<SplitterCase> {};

} // namespace

TEST_P(SplitterTypeTest, StreamsGetTheAgreedTypes)
{
    std::unique_ptr<Demuxer> demuxer;
    // A fixture that ffmpeg could not make has an empty path, and the test should stop here. The
    // ASSERT checks guard values that later lines dereference.
    ASSERT_EQ(Demuxer::OpenFile(FixturePath(GetParam().fixture).c_str(), &demuxer), S_OK);
    const int index = demuxer->BestStream(GetParam().kind);
    ASSERT_GE(index, 0);
    const AVStream& stream = demuxer->Stream(index);
    MediaType type;
    ASSERT_EQ(MediaTypeFromCodec(*stream.codecpar, stream.avg_frame_rate, demuxer->Kind(), &type), S_OK);
    EXPECT_EQ(type.subtype, GetParam().subtype);
    EXPECT_EQ(type.formattype, GetParam().format);
    if (GetParam().kind == AVMEDIA_TYPE_VIDEO) {
        EXPECT_EQ(type.majortype, MEDIATYPE_Video);
        const BITMAPINFOHEADER& bitmap = BitmapOf(type);
        EXPECT_EQ(bitmap.biCompression, GetParam().tag);
        EXPECT_EQ(bitmap.biWidth, stream.codecpar->width);
        EXPECT_EQ(bitmap.biHeight, stream.codecpar->height);
        // The three video format blocks share their leading fields up to AvgTimePerFrame, so this
        // cast holds for each of them. The unit is 100 ns: 10,000,000 / 25 frames per second is
        // 400,000.
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
        EXPECT_NEAR(static_cast<double>(info->AvgTimePerFrame), 400000.0, 1.0);
        if (type.formattype == FORMAT_MPEGVideo) {
            EXPECT_GE(type.cbFormat, 104u);
            EXPECT_EQ(reinterpret_cast<const MPEG1VIDEOINFO*>(type.pbFormat)->cbSequenceHeader > 0,
                      GetParam().carriesExtraData);
        } else if (type.formattype == FORMAT_MPEG2Video) {
            const auto* mpeg2 = reinterpret_cast<const MPEG2VIDEOINFO*>(type.pbFormat);
            // 136 is the struct with one DWORD of sequence header: 112 bytes of VIDEOINFOHEADER2,
            // five DWORD fields and that one. A longer header makes the block grow.
            EXPECT_GE(type.cbFormat, 136u);
            EXPECT_EQ(mpeg2->cbSequenceHeader > 0, GetParam().carriesExtraData);
            // The fixture has square pixels, so 176:144 reduces by 16 to 11:9.
            EXPECT_EQ(mpeg2->hdr.dwPictAspectRatioX, 11u);
            EXPECT_EQ(mpeg2->hdr.dwPictAspectRatioY, 9u);
        } else {
            // Extra data follows the header directly and is counted in biSize, so a size above the
            // plain 40 bytes shows that some is there.
            EXPECT_EQ(bitmap.biSize > sizeof(BITMAPINFOHEADER), GetParam().carriesExtraData);
        }
    } else {
        EXPECT_EQ(type.majortype, MEDIATYPE_Audio);
        ASSERT_GE(type.cbFormat, sizeof(WAVEFORMATEX));
        const auto* wave = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
        EXPECT_EQ(wave->wFormatTag, GetParam().tag);
        EXPECT_EQ(wave->nChannels, 1);
        EXPECT_EQ(wave->nSamplesPerSec, static_cast<DWORD>(stream.codecpar->sample_rate));
        EXPECT_EQ(wave->cbSize > 0, GetParam().carriesExtraData);
        // No slack is allowed: the block ends exactly where cbSize says the extra bytes end.
        EXPECT_EQ(type.cbFormat, sizeof(WAVEFORMATEX) + wave->cbSize);
    }
}

// A decoder built from the media type alone, as a decoder filter builds it,
// decodes the stream as ffprobe does.
TEST_P(SplitterTypeTest, DecoderFromTheTypeDecodesEveryFrame)
{
    const std::string path = FixturePath(GetParam().fixture);
    std::unique_ptr<Demuxer> demuxer;
    ASSERT_EQ(Demuxer::OpenFile(path.c_str(), &demuxer), S_OK);
    const int index = demuxer->BestStream(GetParam().kind);
    const AVStream& stream = demuxer->Stream(index);
    MediaType type;
    ASSERT_EQ(MediaTypeFromCodec(*stream.codecpar, stream.avg_frame_rate, demuxer->Kind(), &type), S_OK);
    ParametersPtr parameters = MakeParameters();
    AVRational frameRate = {0, 1};
    // From here on the codec comes from the type alone; the stream lends the decoder just its time
    // base, which a media type does not hold.
    ASSERT_EQ(CodecFromMediaType(type, parameters.get(), &frameRate), S_OK);
    EXPECT_EQ(parameters->codec_id, stream.codecpar->codec_id);
    std::unique_ptr<Decoder> decoder;
    ASSERT_EQ(Decoder::Create(*parameters, stream.time_base, 1, &decoder), S_OK);
    long long frames = 0;
    const FrameSink sink = [&](AVFrame&) {
        ++frames;
        return S_OK;
    };
    DemuxedPacket packet;
    // Any result but S_OK ends the loop, a read error included. A stream cut short that way shows
    // up in the frame count below.
    while (demuxer->ReadPacket(&packet) == S_OK) {
        if (packet.stream == index) {
            ASSERT_EQ(decoder->Decode(packet.packet.get(), sink), S_OK);
        }
    }
    // A null packet marks the end of the stream and brings out the frames the decoder still holds,
    // such as those delayed by B pictures. Without it the count would fall short.
    ASSERT_EQ(decoder->Decode(nullptr, sink), S_OK);
    EXPECT_EQ(frames, ProbeFrameCount(path, GetParam().kind == AVMEDIA_TYPE_VIDEO ? "v:0" : "a:0"));
}

// Names come out as mpeg4_mp3_avi_video. Googletest refuses duplicates, so a fixture may have one
// row per kind.
INSTANTIATE_TEST_SUITE_P(Fixtures, SplitterTypeTest, testing::ValuesIn(SPLITTER_TYPES), [](const auto& info) {
    return FixtureName(info.param.fixture) + (info.param.kind == AVMEDIA_TYPE_VIDEO ? "_video" : "_audio");
});

namespace {

struct RoundTripCase {
    AVCodecID codec;
    AVMediaType kind;
    GUID subtype;
    int channels;
    bool extraData;
};

// MPEG-4 is expected as MP4V here but as FMP4 in the AVI row above: these parameters carry no
// codec_tag and the container is Other.
const RoundTripCase ROUND_TRIPS[] = {
    {AV_CODEC_ID_MPEG1VIDEO, AVMEDIA_TYPE_VIDEO, MEDIASUBTYPE_MPEG1Payload, 0, true},
    {AV_CODEC_ID_MPEG2VIDEO, AVMEDIA_TYPE_VIDEO, MEDIASUBTYPE_MPEG2_VIDEO, 0, true},
    {AV_CODEC_ID_MPEG4, AVMEDIA_TYPE_VIDEO, MediaSubtypeFromFourCC(MAKEFOURCC('M', 'P', '4', 'V')), 0, true},
    {AV_CODEC_ID_H264, AVMEDIA_TYPE_VIDEO, MEDIASUBTYPE_AVC1, 0, true},
    {AV_CODEC_ID_H263, AVMEDIA_TYPE_VIDEO, MediaSubtypeFromFourCC(MAKEFOURCC('H', '2', '6', '3')), 0, false},
    {AV_CODEC_ID_FLV1, AVMEDIA_TYPE_VIDEO, MediaSubtypeFromFourCC(MAKEFOURCC('F', 'L', 'V', '1')), 0, false},
    {AV_CODEC_ID_MJPEG, AVMEDIA_TYPE_VIDEO, MEDIASUBTYPE_MJPG, 0, false},
    {AV_CODEC_ID_DVVIDEO, AVMEDIA_TYPE_VIDEO, MEDIASUBTYPE_dvsd, 0, false},
    {AV_CODEC_ID_MSMPEG4V3, AVMEDIA_TYPE_VIDEO, MediaSubtypeFromFourCC(MAKEFOURCC('M', 'P', '4', '3')), 0, false},
    {AV_CODEC_ID_WMV1, AVMEDIA_TYPE_VIDEO, MediaSubtypeFromFourCC(MAKEFOURCC('W', 'M', 'V', '1')), 0, true},
    {AV_CODEC_ID_WMV2, AVMEDIA_TYPE_VIDEO, MediaSubtypeFromFourCC(MAKEFOURCC('W', 'M', 'V', '2')), 0, true},
    {AV_CODEC_ID_WMV3, AVMEDIA_TYPE_VIDEO, MEDIASUBTYPE_WMV3, 0, true},
    {AV_CODEC_ID_PCM_S16LE, AVMEDIA_TYPE_AUDIO, MEDIASUBTYPE_PCM, 2, false},
    {AV_CODEC_ID_PCM_S24LE, AVMEDIA_TYPE_AUDIO, MEDIASUBTYPE_PCM, 6, false},
    {AV_CODEC_ID_MP3, AVMEDIA_TYPE_AUDIO, MEDIASUBTYPE_MP3, 2, false},
    {AV_CODEC_ID_MP2, AVMEDIA_TYPE_AUDIO, MEDIASUBTYPE_MPEG1AudioPayload, 2, false},
    {AV_CODEC_ID_AC3, AVMEDIA_TYPE_AUDIO, MEDIASUBTYPE_DOLBY_AC3, 6, false},
    {AV_CODEC_ID_DTS, AVMEDIA_TYPE_AUDIO, MediaSubtypeFromFourCC(0xFFAA), 6, false},
    {AV_CODEC_ID_PCM_DVD, AVMEDIA_TYPE_AUDIO, MEDIASUBTYPE_DVD_LPCM_AUDIO, 2, false},
    {AV_CODEC_ID_AAC, AVMEDIA_TYPE_AUDIO, MediaSubtypeFromFourCC(0xAAC), 2, true},
    {AV_CODEC_ID_AMR_NB, AVMEDIA_TYPE_AUDIO, MediaSubtypeFromFourCC(0x3A), 1, false},
    {AV_CODEC_ID_ADPCM_G726, AVMEDIA_TYPE_AUDIO, MediaSubtypeFromFourCC(0x45), 1, false},
    {AV_CODEC_ID_ADPCM_IMA_WAV, AVMEDIA_TYPE_AUDIO, MediaSubtypeFromFourCC(0x11), 2, true},
    {AV_CODEC_ID_WMAV1, AVMEDIA_TYPE_AUDIO, MediaSubtypeFromFourCC(0x160), 2, true},
    {AV_CODEC_ID_WMAV2, AVMEDIA_TYPE_AUDIO, MediaSubtypeFromFourCC(0x161), 2, true},
    {AV_CODEC_ID_WMAPRO, AVMEDIA_TYPE_AUDIO, MediaSubtypeFromFourCC(0x162), 2, true},
    {AV_CODEC_ID_VORBIS, AVMEDIA_TYPE_AUDIO, MediaSubtypeFromFourCC(0x674F), 2, true},
};

class TypeRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

} // namespace

TEST_P(TypeRoundTripTest, CodecSurvivesTheMediaType)
{
    const RoundTripCase& c = GetParam();
    ParametersPtr original = MakeParameters();
    original->codec_type = c.kind;
    original->codec_id = c.codec;
    // Nine bytes do not fill whole DWORDs, so a size rounded up for the DWORD array of
    // MPEG2VIDEOINFO would fail the size check.
    const BYTE extra[] = {0x00, 0x00, 0x01, 0xB3, 0x16, 0x00, 0xF0, 0x15, 0xFF};
    if (c.extraData) {
        // FFmpeg wants zeroed padding behind extradata because its bit readers may run past the
        // end, and the padding is not counted in extradata_size.
        original->extradata = static_cast<uint8_t*>(av_mallocz(sizeof extra + AV_INPUT_BUFFER_PADDING_SIZE));
        std::memcpy(original->extradata, extra, sizeof extra);
        original->extradata_size = sizeof extra;
    }
    if (c.kind == AVMEDIA_TYPE_VIDEO) {
        original->width = 720;
        original->height = 576;
        // With 720x576 this gives 720 * 16 : 576 * 15, or 11520 : 8640, a display aspect of 4:3.
        original->sample_aspect_ratio = {16, 15};
    } else {
        original->sample_rate = 48000;
        av_channel_layout_default(&original->ch_layout, c.channels);
        original->bit_rate = 192000;
        original->block_align = 768;
    }
    MediaType type;
    ASSERT_EQ(MediaTypeFromCodec(*original, AVRational{25, 1}, ContainerKind::Other, &type), S_OK);
    EXPECT_EQ(type.subtype, c.subtype);

    ParametersPtr back = MakeParameters();
    AVRational frameRate = {0, 1};
    ASSERT_EQ(CodecFromMediaType(type, back.get(), &frameRate), S_OK);
    EXPECT_EQ(back->codec_id, c.codec);
    EXPECT_EQ(back->codec_type, c.kind);
    // A DV type always carries a DVINFO (its display aspect), tested below.
    if (c.codec != AV_CODEC_ID_DVVIDEO) {
        // Has to hold before the memcmp below, which reads nine bytes from the new extradata. Rows
        // without extra data must come back with none.
        ASSERT_EQ(back->extradata_size, original->extradata_size);
    }
    if (c.extraData) {
        EXPECT_EQ(std::memcmp(back->extradata, extra, sizeof extra), 0);
    }
    if (c.kind == AVMEDIA_TYPE_VIDEO) {
        EXPECT_EQ(back->width, 720);
        EXPECT_EQ(back->height, 576);
        EXPECT_EQ(av_cmp_q(frameRate, AVRational{25, 1}), 0);
        // VIDEOINFOHEADER and MPEG1VIDEOINFO have no aspect fields, so the ratio is checked just
        // for MPEG-2. On the way back 4 * 576 : 3 * 720 is 2304 : 2160, which is 16:15 again.
        if (type.formattype == FORMAT_MPEG2Video) {
            const auto* info = reinterpret_cast<const MPEG2VIDEOINFO*>(type.pbFormat);
            EXPECT_EQ(info->hdr.dwPictAspectRatioX, 4u);
            EXPECT_EQ(info->hdr.dwPictAspectRatioY, 3u);
            EXPECT_EQ(av_cmp_q(back->sample_aspect_ratio, AVRational{16, 15}), 0);
        }
    } else {
        EXPECT_EQ(back->sample_rate, 48000);
        EXPECT_EQ(back->ch_layout.nb_channels, c.channels);
        // PCM is left out because its sizes follow from the samples: two channels of 16 bits make
        // blocks of 4 bytes, not the 768 set above.
        if (c.codec != AV_CODEC_ID_PCM_S16LE && c.codec != AV_CODEC_ID_PCM_S24LE) {
            EXPECT_EQ(back->bit_rate, 192000);
            EXPECT_EQ(back->block_align, 768);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, TypeRoundTripTest, testing::ValuesIn(ROUND_TRIPS),
                         [](const auto& info) { return TestName(avcodec_get_name(info.param.codec)); });

namespace {

// The video control pack's display mode (PC2 bits 0..2) in a DVINFO.
constexpr DWORD DisplayMode(DWORD mode)
{
    // Puts the mode into the second lowest byte, so DisplayMode(2) is 0x200 and DisplayMode(7) is
    // 0x700.
    return mode << 8;
}

struct DvAspectCase {
    const char* label;
    int height;
    AVRational sampleAspect; // {0, 1}: unknown
    // The stream's own DVINFO control pack; absent when 0.
    DWORD controlPack;
    AVRational display;
};

// The all-ones pack has 7 in its mode bits just like DisplayMode(7), yet must give 4:3 instead of
// 16:9, so the mode bits alone cannot decide. In the last row the 16:15 of the parameters beats
// the wide mode 2 of the block.
const DvAspectCase DV_ASPECTS[] = {
    {"pal_4_3", 576, {16, 15}, 0, {4, 3}},
    {"pal_16_9", 576, {64, 45}, 0, {16, 9}},
    {"ntsc_4_3", 480, {8, 9}, 0, {4, 3}},
    {"ntsc_16_9", 480, {32, 27}, 0, {16, 9}},
    {"unknown_ratio_is_4_3", 576, {0, 1}, 0, {4, 3}},
    {"own_block_wide", 576, {0, 1}, DisplayMode(2), {16, 9}},
    {"own_block_consumer_wide", 576, {0, 1}, DisplayMode(7), {16, 9}},
    {"own_block_without_the_pack", 576, {0, 1}, 0xFFFFFFFF, {4, 3}},
    // The ratio read from the frames wins over the block's.
    {"ratio_over_own_block", 576, {16, 15}, 0xFFFFF800 | DisplayMode(2), {4, 3}},
};

class DvAspectTest : public testing::TestWithParam<DvAspectCase> {};

} // namespace

TEST_P(DvAspectTest, DisplayAspectSurvivesTheMediaType)
{
    const DvAspectCase& c = GetParam();
    ParametersPtr original = MakeParameters();
    original->codec_type = AVMEDIA_TYPE_VIDEO;
    original->codec_id = AV_CODEC_ID_DVVIDEO;
    original->width = 720;
    original->height = c.height;
    original->sample_aspect_ratio = c.sampleAspect;
    if (c.controlPack != 0) {
        DVINFO own = {};
        own.dwDVVAuxCtl = c.controlPack;
        original->extradata = static_cast<uint8_t*>(av_mallocz(sizeof own + AV_INPUT_BUFFER_PADDING_SIZE));
        std::memcpy(original->extradata, &own, sizeof own);
        original->extradata_size = sizeof own;
    }
    MediaType type;
    ASSERT_EQ(MediaTypeFromCodec(*original, AVRational{25, 1}, ContainerKind::Avi, &type), S_OK);
    ASSERT_EQ(type.formattype, FORMAT_VideoInfo);
    // The type carries a DVINFO even when the stream had none. It comes after the video header, 88
    // + 32 bytes together, and biSize counts it too, giving 40 + 32.
    ASSERT_EQ(type.cbFormat, sizeof(VIDEOINFOHEADER) + sizeof(DVINFO));
    EXPECT_EQ(BitmapOf(type).biSize, sizeof(BITMAPINFOHEADER) + sizeof(DVINFO));

    ParametersPtr back = MakeParameters();
    AVRational frameRate = {0, 1};
    ASSERT_EQ(CodecFromMediaType(type, back.get(), &frameRate), S_OK);
    // For pal_16_9, 64:45 times 720:576 is 46080:25920, which av_mul_q reduces to 16:9. An unknown
    // ratio must have been filled in by now, since zero would not match.
    const AVRational display = av_mul_q(back->sample_aspect_ratio, AVRational{720, c.height});
    EXPECT_EQ(av_cmp_q(display, c.display), 0) << display.num << ":" << display.den;
}

// The labels are used as they stand, so they must hold just letters, digits and underscores and be
// unique.
INSTANTIATE_TEST_SUITE_P(Dv, DvAspectTest, testing::ValuesIn(DV_ASPECTS),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(TypeRoundTripTest, MultichannelPcmIsExtensibleWithItsSpeakers)
{
    ParametersPtr original = MakeParameters();
    original->codec_type = AVMEDIA_TYPE_AUDIO;
    original->codec_id = AV_CODEC_ID_PCM_S16LE;
    original->sample_rate = 48000;
    const AVChannelLayout surround = AV_CHANNEL_LAYOUT_5POINT1;
    av_channel_layout_copy(&original->ch_layout, &surround);
    MediaType type;
    ASSERT_EQ(MediaTypeFromCodec(*original, AVRational{0, 1}, ContainerKind::Wave, &type), S_OK);
    ASSERT_EQ(type.cbFormat, sizeof(WAVEFORMATEXTENSIBLE));
    const auto* wave = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(type.pbFormat);
    EXPECT_EQ(wave->Format.wFormatTag, WAVE_FORMAT_EXTENSIBLE);
    // Six channels of two bytes. The source left block_align and bit_rate unset, so the 12 and the
    // 576,000 bytes per second have to be worked out.
    EXPECT_EQ(wave->Format.nBlockAlign, 12);
    EXPECT_EQ(wave->Format.nAvgBytesPerSec, 48000u * 12);
    // 0x00F stands for front left, front right, centre and low frequency, and 0x600 for the side
    // pair that this 5.1 layout uses.
    EXPECT_EQ(wave->dwChannelMask, 0x60Fu);
    EXPECT_EQ(wave->SubFormat, MEDIASUBTYPE_PCM);
    ParametersPtr back = MakeParameters();
    AVRational rate;
    ASSERT_EQ(CodecFromMediaType(type, back.get(), &rate), S_OK);
    EXPECT_EQ(back->codec_id, AV_CODEC_ID_PCM_S16LE);
    // Zero means equal layouts. The speaker positions, not just the count of six, must survive.
    EXPECT_EQ(av_channel_layout_compare(&back->ch_layout, &surround), 0);
}

namespace {

// Subtype and compression are separate arguments, so a test can make them disagree. biSize covers
// the bare header, which means no extra data.
MediaType VideoTypeWith(REFGUID subtype, DWORD compression)
{
    MediaType type(MEDIATYPE_Video, subtype, FORMAT_VideoInfo);
    VIDEOINFOHEADER info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 320;
    info.bmiHeader.biHeight = 240;
    info.bmiHeader.biCompression = compression;
    type.SetFormat(&info, sizeof info);
    return type;
}

MediaType AudioTypeWith(REFGUID subtype, WORD tag)
{
    MediaType type(MEDIATYPE_Audio, subtype, FORMAT_WaveFormatEx);
    WAVEFORMATEX wave = {tag, 2, 44100, 16000, 1, 0, 0};
    type.SetFormat(&wave, sizeof wave);
    return type;
}

// A failed conversion becomes AV_CODEC_ID_NONE, which then differs from the codec a row expects.
AVCodecID CodecOf(const MediaType& type)
{
    ParametersPtr parameters = MakeParameters();
    AVRational rate;
    return SUCCEEDED(CodecFromMediaType(type, parameters.get(), &rate)) ? parameters->codec_id : AV_CODEC_ID_NONE;
}

} // namespace

// The names other filters and files use for the same codecs.
TEST(TypeAliasTest, EveryNameOfACodecFindsIt)
{
    const struct {
        const char* fourcc;
        AVCodecID codec;
    } video[] = {
        {"H264", AV_CODEC_ID_H264},  {"h264", AV_CODEC_ID_H264},  {"AVCC", AV_CODEC_ID_H264},
        {"AVC1", AV_CODEC_ID_H264},  {"avc1", AV_CODEC_ID_H264},  {"X264", AV_CODEC_ID_H264},
        {"x264", AV_CODEC_ID_H264},  {"VSSH", AV_CODEC_ID_H264},  {"XVID", AV_CODEC_ID_MPEG4},
        {"DX50", AV_CODEC_ID_MPEG4}, {"DIVX", AV_CODEC_ID_MPEG4}, {"3IV2", AV_CODEC_ID_MPEG4},
        {"MP4S", AV_CODEC_ID_MPEG4}, {"ZRV5", AV_CODEC_ID_MPEG4}, {"FMP4", AV_CODEC_ID_MPEG4},
        {"DIV3", AV_CODEC_ID_MSMPEG4V3}, {"MP42", AV_CODEC_ID_MSMPEG4V2}, {"h263", AV_CODEC_ID_H263},
        {"DVSD", AV_CODEC_ID_DVVIDEO}, {"WMV3", AV_CODEC_ID_WMV3},
    };
    for (const auto& v : video) {
        // Case matters in the code, so H264 and h264 are different numbers and need their own
        // rows.
        const DWORD code = MAKEFOURCC(v.fourcc[0], v.fourcc[1], v.fourcc[2], v.fourcc[3]);
        EXPECT_EQ(CodecOf(VideoTypeWith(MediaSubtypeFromFourCC(code), code)), v.codec) << v.fourcc;
    }
    // A subtype the tables do not know falls back to biCompression.
    EXPECT_EQ(CodecOf(VideoTypeWith(MEDIATYPE_Stream, MAKEFOURCC('X', 'V', 'I', 'D'))), AV_CODEC_ID_MPEG4);

    const struct {
        DWORD tag;
        AVCodecID codec;
    } audio[] = {
        {0x2000, AV_CODEC_ID_AC3},   {0x92, AV_CODEC_ID_AC3},    {0x240, AV_CODEC_ID_AC3},
        {0xFFAA, AV_CODEC_ID_DTS},   {0x2001, AV_CODEC_ID_DTS},  {0xAAC, AV_CODEC_ID_AAC},
        {0xFF, AV_CODEC_ID_AAC},     {0x1600, AV_CODEC_ID_AAC},  {0x50, AV_CODEC_ID_MP2},
        {0x55, AV_CODEC_ID_MP3},     {0x45, AV_CODEC_ID_ADPCM_G726}, {0x11, AV_CODEC_ID_ADPCM_IMA_WAV},
        {0x161, AV_CODEC_ID_WMAV2},  {MAKEFOURCC('N', 'R', 'M', 'A'), AV_CODEC_ID_AMR_NB},
    };
    // The cast to WORD cuts the NRMA code to 0x524E, so the full code of that row is found in the
    // subtype alone.
    for (const auto& a : audio)
        EXPECT_EQ(CodecOf(AudioTypeWith(MediaSubtypeFromFourCC(a.tag), static_cast<WORD>(a.tag))), a.codec) << a.tag;
    // These two subtypes are GUIDs of their own, not built from a tag as in the loop above.
    EXPECT_EQ(CodecOf(AudioTypeWith(MEDIASUBTYPE_MPEG2_AUDIO, 0x50)), AV_CODEC_ID_MP2);
    EXPECT_EQ(CodecOf(AudioTypeWith(MEDIASUBTYPE_DTS, 0x2001)), AV_CODEC_ID_DTS);
    // The MPEG-1 packet and payload subtypes serve audio and video alike.
    for (const GUID* subtype : {&MEDIASUBTYPE_MPEG1Packet, &MEDIASUBTYPE_MPEG1Payload}) {
        EXPECT_EQ(CodecOf(AudioTypeWith(*subtype, 0x50)), AV_CODEC_ID_MP2);
        EXPECT_EQ(CodecOf(VideoTypeWith(*subtype, 0)), AV_CODEC_ID_MPEG1VIDEO);
    }
}

TEST(TypeValidationTest, BrokenFormatBlocksAreRefused)
{
    ParametersPtr parameters = MakeParameters();
    AVRational rate;

    MediaType shortVideo = VideoTypeWith(MEDIASUBTYPE_MJPG, MAKEFOURCC('M', 'J', 'P', 'G'));
    shortVideo.cbFormat = sizeof(VIDEOINFOHEADER) - 1;
    EXPECT_EQ(CodecFromMediaType(shortVideo, parameters.get(), &rate), VFW_E_INVALID_MEDIA_TYPE);
    shortVideo.cbFormat = sizeof(VIDEOINFOHEADER);

    MediaType noBlock(MEDIATYPE_Video, MEDIASUBTYPE_MJPG, FORMAT_VideoInfo);
    EXPECT_EQ(CodecFromMediaType(noBlock, parameters.get(), &rate), VFW_E_INVALID_MEDIA_TYPE);

    MediaType huge = VideoTypeWith(MEDIASUBTYPE_MJPG, 0);
    reinterpret_cast<VIDEOINFOHEADER*>(huge.pbFormat)->bmiHeader.biWidth = 100000;
    EXPECT_EQ(CodecFromMediaType(huge, parameters.get(), &rate), VFW_E_INVALID_MEDIA_TYPE);
    // Back to a good width, so the next refusal is owed to the height alone. A negative height is
    // legal for top-down pictures, but INT32_MIN has no positive counterpart.
    reinterpret_cast<VIDEOINFOHEADER*>(huge.pbFormat)->bmiHeader.biWidth = 320;
    reinterpret_cast<VIDEOINFOHEADER*>(huge.pbFormat)->bmiHeader.biHeight = INT32_MIN;
    EXPECT_EQ(CodecFromMediaType(huge, parameters.get(), &rate), VFW_E_INVALID_MEDIA_TYPE);

    // biSize claims extra data the block does not hold: only what is there is taken.
    MediaType overlong = VideoTypeWith(MEDIASUBTYPE_MJPG, 0);
    reinterpret_cast<VIDEOINFOHEADER*>(overlong.pbFormat)->bmiHeader.biSize = 100000;
    ASSERT_EQ(CodecFromMediaType(overlong, parameters.get(), &rate), S_OK);
    EXPECT_EQ(parameters->extradata_size, 0);

    MediaType mpeg(MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO, FORMAT_MPEG2Video);
    MPEG2VIDEOINFO info = {};
    info.hdr.bmiHeader.biWidth = 720;
    info.hdr.bmiHeader.biHeight = 576;
    // The struct has room for one DWORD, 4 bytes, so a claim of 5 runs one byte past the block.
    // Unlike an oversized biSize, this is refused rather than cut.
    info.cbSequenceHeader = 5;
    mpeg.SetFormat(&info, sizeof info);
    EXPECT_EQ(CodecFromMediaType(mpeg, parameters.get(), &rate), VFW_E_INVALID_MEDIA_TYPE);

    // Unknown in biCompression too, so the fallback finds nothing. The block itself is well
    // formed, hence a different error.
    MediaType unknown = VideoTypeWith(MediaSubtypeFromFourCC(MAKEFOURCC('Q', 'Q', 'Q', 'Q')), MAKEFOURCC('Q', 'Q', 'Q', 'Q'));
    EXPECT_EQ(CodecFromMediaType(unknown, parameters.get(), &rate), VFW_E_TYPE_NOT_ACCEPTED);

    MediaType audio = AudioTypeWith(MEDIASUBTYPE_MP3, 0x55);
    // The block ends right after the WAVEFORMATEX, so even one extra byte is more than it holds.
    reinterpret_cast<WAVEFORMATEX*>(audio.pbFormat)->cbSize = 1;
    EXPECT_EQ(CodecFromMediaType(audio, parameters.get(), &rate), VFW_E_INVALID_MEDIA_TYPE);
    reinterpret_cast<WAVEFORMATEX*>(audio.pbFormat)->cbSize = 0;
    reinterpret_cast<WAVEFORMATEX*>(audio.pbFormat)->nChannels = 0;
    EXPECT_EQ(CodecFromMediaType(audio, parameters.get(), &rate), VFW_E_INVALID_MEDIA_TYPE);

    MediaType stream(MEDIATYPE_Stream, MEDIASUBTYPE_Avi, GUID_NULL);
    EXPECT_EQ(CodecFromMediaType(stream, parameters.get(), &rate), VFW_E_TYPE_NOT_ACCEPTED);
    // The type is unacceptable as well, so E_POINTER shows that the null check comes first.
    EXPECT_EQ(CodecFromMediaType(stream, nullptr, &rate), E_POINTER);
}

TEST(TypeValidationTest, StreamsWithoutSizesOrRatesGetNoType)
{
    ParametersPtr parameters = MakeParameters();
    MediaType type;
    parameters->codec_type = AVMEDIA_TYPE_VIDEO;
    parameters->codec_id = AV_CODEC_ID_MPEG4;
    // Width and height are still zero from the allocation.
    EXPECT_EQ(MediaTypeFromCodec(*parameters, AVRational{0, 1}, ContainerKind::Avi, &type), VFW_E_INVALID_MEDIA_TYPE);
    parameters->codec_type = AVMEDIA_TYPE_AUDIO;
    parameters->codec_id = AV_CODEC_ID_MP3;
    EXPECT_EQ(MediaTypeFromCodec(*parameters, AVRational{0, 1}, ContainerKind::Avi, &type), VFW_E_INVALID_MEDIA_TYPE);
    // The codec is still MP3 and the sample rate still zero, so the changed result shows that the
    // kind of stream is judged before its numbers.
    parameters->codec_type = AVMEDIA_TYPE_SUBTITLE;
    EXPECT_EQ(MediaTypeFromCodec(*parameters, AVRational{0, 1}, ContainerKind::Avi, &type), VFW_E_UNSUPPORTED_STREAM);
    EXPECT_EQ(MediaTypeFromCodec(*parameters, AVRational{0, 1}, ContainerKind::Avi, nullptr), E_POINTER);
}
