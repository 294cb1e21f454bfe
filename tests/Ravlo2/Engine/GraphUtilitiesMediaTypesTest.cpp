// Media-type queries, pin lookups and the stream records over pins with
// known types.

#include "Ravlo2/Engine/GraphUtilities.h"

#include "SourceTestFilters.h"

#include "Platform/Com/ComApi.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace enginetest;

namespace {

// Feeds media types with known contents to the query functions and checks which type they pick,
// what they copy out of its format block and which code they return. Most tests build a filter
// whose pins offer a chosen list of types, then ask one pin or the whole filter. Many cases turn
// on the order of the offered types or on a block that is a few bytes too short, since a block may
// be read only up to its stated length. Output structures are often filled with a pattern first,
// to tell cleared fields from untouched ones.
constexpr GUID FourCCType(const char (&code)[5])
{
    return MediaSubtypeFromFourCC(MAKEFOURCC(code[0], code[1], code[2], code[3]));
}

// A filter with one output pin offering the types.
ComPtr<IBaseFilter> OneOutput(std::vector<MediaType> types)
{
    // The outer list has one entry and therefore makes one pin. An empty list of types still gives
    // that pin, only with nothing to offer.
    return OfferingFilter::Create({std::move(types)});
}

// The cast is unchecked, so the filter must come from OfferingFilter::Create. The result is a
// plain pointer that holds no reference; callers keep the filter alive while they use it.
IPin* OutputOf(IBaseFilter* filter, size_t index = 0)
{
    return static_cast<OfferingFilter*>(filter)->Output(index);
}

// The lists hold particular spellings and do not ignore case: "XVID" and "xvid" match, "Xvid" does
// not. The two lists overlap, as "DX50" is in both, so neither result can be derived from the
// other.
TEST(FourCCListTest, CompareExactlyWithCase)
{
    struct Case {
        const char* code;
        HRESULT divx;
        HRESULT mpeg4;
    };
    const Case cases[] = {
        {"XVID", S_FALSE, S_OK}, {"xvid", S_FALSE, S_OK}, {"Xvid", S_FALSE, S_FALSE},
        {"DIV1", S_OK, S_FALSE}, {"DIV2", S_OK, S_FALSE}, {"DX50", S_OK, S_OK},
        {"divx", S_FALSE, S_OK}, {"M4S2", S_OK, S_FALSE}, {"zrv5", S_FALSE, S_OK},
        {"3IV3", S_FALSE, S_OK}, {"H264", S_FALSE, S_FALSE},
    };
    for (const Case& c : cases) {
        const DWORD code = MAKEFOURCC(c.code[0], c.code[1], c.code[2], c.code[3]);
        EXPECT_EQ(c.divx, IsDivXFourCC(code)) << c.code;
        EXPECT_EQ(c.mpeg4, IsMpeg4Part2FourCC(code)) << c.code;
    }
}

TEST(FourCCListTest, Mpeg4FourCCComesFromEitherVideoHeader)
{
    DWORD code = 0;
    const MediaType vih = VideoInfoType(FourCCType("XVID"), MAKEFOURCC('X', 'V', 'I', 'D'));
    EXPECT_EQ(S_OK, GetMpeg4Part2FourCC(&vih, &code));
    EXPECT_EQ(MAKEFOURCC('X', 'V', 'I', 'D'), code);
    const MediaType vih2 = VideoInfo2Type(FourCCType("mp4v"), MAKEFOURCC('m', 'p', '4', 'v'));
    // The code is optional; with null the call only answers whether the type matches.
    EXPECT_EQ(S_OK, GetMpeg4Part2FourCC(&vih2, nullptr));
    const MediaType h264 = VideoInfoType(MEDIASUBTYPE_H264, MAKEFOURCC('H', '2', '6', '4'));
    // S_FALSE means that the header was read and holds another code. E_FAIL, as for the MPEG
    // format below, means that no code could be read at all.
    EXPECT_EQ(S_FALSE, GetMpeg4Part2FourCC(&h264, &code));
    const MediaType mpeg = TypeWithBlock(MEDIATYPE_Video, MEDIASUBTYPE_MPEG1Payload, FORMAT_MPEGVideo, nullptr, 0);
    EXPECT_EQ(E_FAIL, GetMpeg4Part2FourCC(&mpeg, &code));
    // A block too short for its header is not read.
    MediaType shortBlock = VideoInfoType(FourCCType("XVID"), MAKEFOURCC('X', 'V', 'I', 'D'));
    // In a VIDEOINFOHEADER the bitmap header starts at byte 48 and its compression code at byte
    // 64, so a stated length of 60 ends before the code. Only the length is lowered; the call has
    // to respect it even though the memory behind it is larger.
    shortBlock.cbFormat = 60;
    EXPECT_EQ(E_FAIL, GetMpeg4Part2FourCC(&shortBlock, &code));
    EXPECT_EQ(E_POINTER, GetMpeg4Part2FourCC(nullptr, &code));
}

// The set covers audio as well as video, which is why PCM belongs to it. GUID_NULL counts as not
// uncompressed.
TEST(UncompressedSubtypeTest, KnowsTheUncompressedSet)
{
    for (const GUID& subtype : {MEDIASUBTYPE_RGB24, MEDIASUBTYPE_ARGB32, MEDIASUBTYPE_YV12, MEDIASUBTYPE_CLPL,
                                MEDIASUBTYPE_PCM, MEDIASUBTYPE_RGB1})
        EXPECT_TRUE(IsUncompressedSubtype(subtype));
    for (const GUID& subtype : {MEDIASUBTYPE_MJPG, MEDIASUBTYPE_H264, MEDIASUBTYPE_MP3, GUID_NULL})
        EXPECT_FALSE(IsUncompressedSubtype(subtype));
}

// The cases show the flags as bits. Bit 2 asks for a VideoInfo block and bit 4 for a VideoInfo2
// block that is not interlaced, so 6 asks for both and fails for either kind. With bit 1 added, 7
// accepts the YUY2 type that 6 refuses, yet an audio type is still refused with 1.
TEST(CheckVideoMediaTypeTest, FlagsAndSubtypes)
{
    const MediaType yuy2 = VideoInfoType(MEDIASUBTYPE_YUY2, MAKEFOURCC('Y', 'U', 'Y', '2'));
    const MediaType yv12Vih2 = VideoInfo2Type(MEDIASUBTYPE_YV12, MAKEFOURCC('Y', 'V', '1', '2'));
    const MediaType interlaced = VideoInfo2Type(MEDIASUBTYPE_RGB32, 0, 64, 48, 4, 3, AMINTERLACE_IsInterlaced);
    // Names the VideoInfo2 format but carries no block. Bit 4 needs the interlace flags from that
    // block, hence E_POINTER and not E_INVALIDARG.
    const MediaType noBlock(MEDIATYPE_Video, MEDIASUBTYPE_RGB24, FORMAT_VideoInfo2);
    const MediaType mjpg = VideoInfoType(MEDIASUBTYPE_MJPG, MAKEFOURCC('M', 'J', 'P', 'G'));
    const MediaType audio = WaveType(1, MEDIASUBTYPE_PCM);
    // A list replaces the built-in uncompressed set instead of adding to it: with this one MJPG
    // passes and YUY2 fails. An empty list accepts nothing, unlike a null list, which selects the
    // built-in set.
    const std::vector<GUID> onlyMjpg = {MEDIASUBTYPE_MJPG};
    const std::vector<GUID> empty;
    struct Case {
        const MediaType* mt;
        DWORD flags;
        const std::vector<GUID>* list;
        HRESULT expected;
    };
    const Case cases[] = {
        {&yuy2, 0, nullptr, S_OK},
        {&yuy2, 2, nullptr, S_OK},
        {&yuy2, 4, nullptr, E_INVALIDARG},
        {&yuy2, 6, nullptr, E_INVALIDARG},
        {&yv12Vih2, 6, nullptr, E_INVALIDARG},
        {&yuy2, 7, nullptr, S_OK},
        {&yv12Vih2, 4, nullptr, S_OK},
        {&interlaced, 4, nullptr, E_INVALIDARG},
        {&interlaced, 0, nullptr, S_OK},
        {&noBlock, 4, nullptr, E_POINTER},
        {&mjpg, 0, nullptr, E_INVALIDARG},
        {&mjpg, 2, &onlyMjpg, S_OK},
        {&yuy2, 0, &onlyMjpg, E_INVALIDARG},
        {&yuy2, 0, &empty, E_INVALIDARG},
        {&audio, 1, nullptr, E_INVALIDARG},
        {nullptr, 0, nullptr, E_POINTER},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].expected, CheckVideoMediaType(cases[i].mt, cases[i].flags, cases[i].list)) << "case " << i;
}

TEST(PinQueryTest, FirstVideoTypePassingTheTest)
{
    // The order matters. With flags 0 the compressed MJPG is passed over and RGB24 wins; with
    // flags 4 RGB24 drops out too, as it has a VideoInfo block, and YV12 is taken.
    const ComPtr<IBaseFilter> filter = OneOutput({
        VideoInfoType(MEDIASUBTYPE_MJPG, MAKEFOURCC('M', 'J', 'P', 'G')),
        VideoInfoType(MEDIASUBTYPE_RGB24, 0),
        VideoInfo2Type(MEDIASUBTYPE_YV12, MAKEFOURCC('Y', 'V', '1', '2')),
    });
    AM_MEDIA_TYPE mt;
    ASSERT_EQ(S_OK, GetFirstVideoMediaType(OutputOf(filter), &mt, 0, nullptr));
    EXPECT_EQ(MEDIASUBTYPE_RGB24, mt.subtype);
    // The returned type owns its format block, so it has to be freed before the variable is used
    // for the next call.
    FreeMediaType(mt);
    ASSERT_EQ(S_OK, GetFirstVideoMediaType(OutputOf(filter), &mt, 4, nullptr));
    EXPECT_EQ(MEDIASUBTYPE_YV12, mt.subtype);
    ASSERT_EQ(sizeof(VIDEOINFOHEADER2), mt.cbFormat);
    FreeMediaType(mt);
    const std::vector<GUID> none = {MEDIASUBTYPE_H264};
    EXPECT_EQ(E_FAIL, GetFirstVideoMediaType(OutputOf(filter), &mt, 0, &none));
    const ComPtr<IBaseFilter> withInput = OfferingFilter::Create({}, 1);
    EXPECT_EQ(E_INVALIDARG, GetFirstVideoMediaType(static_cast<OfferingFilter*>(withInput.Get())->Input(0), &mt, 0,
                                                   nullptr));
}

TEST(PinQueryTest, FirstPinTypeAndOffers)
{
    const ComPtr<IBaseFilter> filter = OfferingFilter::Create(
        {{WaveType(0x55, MEDIASUBTYPE_MP3), WaveType(1, MEDIASUBTYPE_PCM)}, {}}, 1);
    auto* offering = static_cast<OfferingFilter*>(filter.Get());
    AM_MEDIA_TYPE mt;
    ASSERT_EQ(S_OK, GetFirstPinMediaType(offering->Output(0), &mt));
    EXPECT_EQ(MEDIASUBTYPE_MP3, mt.subtype);
    ASSERT_EQ(sizeof(WAVEFORMATEX), mt.cbFormat);
    FreeMediaType(mt);
    // A pin without types gives S_FALSE, which is still a success code. The caller must test for
    // S_OK before it uses the type.
    EXPECT_EQ(S_FALSE, GetFirstPinMediaType(offering->Output(1), &mt));
    EXPECT_EQ(S_FALSE, GetFirstPinMediaType(offering->Input(0), &mt));

    // PCM is the second type on this pin, so the search has to look past the first one. A null
    // subtype accepts any subtype of the major type, but the major type itself must not be
    // GUID_NULL.
    EXPECT_EQ(S_OK, PinOffersMediaType(offering->Output(0), MEDIATYPE_Audio, &MEDIASUBTYPE_PCM));
    EXPECT_EQ(S_OK, PinOffersMediaType(offering->Output(0), MEDIATYPE_Audio, nullptr));
    EXPECT_EQ(E_FAIL, PinOffersMediaType(offering->Output(0), MEDIATYPE_Video, nullptr));
    EXPECT_EQ(E_INVALIDARG, PinOffersMediaType(offering->Output(0), GUID_NULL, nullptr));
}

TEST(PinQueryTest, WaveFormatOfTheFirstAudioType)
{
    MediaType noBlock(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx);
    MediaType shortBlock = WaveType(2, MediaSubtypeFromFourCC(2));
    // A WAVEFORMATEX takes 18 bytes, so 16 is too short to be copied whole.
    shortBlock.cbFormat = 16;
    const ComPtr<IBaseFilter> filter = OneOutput(
        {VideoInfoType(MEDIASUBTYPE_RGB24, 0), noBlock, shortBlock, WaveType(0x2000, MediaSubtypeFromFourCC(0x2000), 6, 48000, 0)});
    WAVEFORMATEX wfx = {};
    // Three types are passed over before the match: a video type, an audio type without a block
    // and one with a short block. An unusable audio type does not end the search.
    ASSERT_EQ(S_OK, GetPinWaveFormat(OutputOf(filter), &wfx));
    EXPECT_EQ(0x2000, wfx.wFormatTag);
    EXPECT_EQ(6, wfx.nChannels);
    EXPECT_EQ(48000u, wfx.nSamplesPerSec);

    const ComPtr<IBaseFilter> video = OneOutput({VideoInfoType(MEDIASUBTYPE_RGB24, 0)});
    // The pattern shows that the structure is left untouched when there is no audio type. A caller
    // that wants zeros has to clear it beforehand.
    std::memset(&wfx, 0x5A, sizeof(wfx));
    EXPECT_EQ(S_FALSE, GetPinWaveFormat(OutputOf(video), &wfx));
    EXPECT_EQ(0x5A5A, wfx.wFormatTag);
}

TEST(PinQueryTest, DetectsDVStreams)
{
    DVINFO info = {};
    info.dwDVAAuxSrc = 0x11223344;
    const MediaType interleaved =
        TypeWithBlock(MEDIATYPE_Interleaved, FourCCType("dvsd"), FORMAT_DvInfo, &info, sizeof(info));
    const MediaType dvVideo = TypeWithBlock(MEDIATYPE_Video, FourCCType("DVSD"), FORMAT_DvInfo, &info, sizeof(info));
    // The block is four bytes shorter than a DVINFO. The stream is still recognised by its types,
    // but the details are returned as zeros instead of being copied in part.
    const MediaType dvLongBlock =
        TypeWithBlock(MEDIATYPE_Video, FourCCType("dvhd"), FORMAT_DvInfo, &info, sizeof(info) - 4);
    const MediaType otherVideo = VideoInfoType(MEDIASUBTYPE_MJPG, MAKEFOURCC('M', 'J', 'P', 'G'));
    struct Case {
        std::vector<MediaType> types;
        HRESULT result;
        DVStreamKind kind;
        DWORD auxSrc;
    };
    const Case cases[] = {
        {{interleaved}, S_OK, DVStreamKind_Interleaved, 0x11223344},
        {{dvVideo}, S_OK, DVStreamKind_Video, 0x11223344},
        {{dvLongBlock}, S_OK, DVStreamKind_Video, 0},
        {{otherVideo, dvVideo}, S_FALSE, DVStreamKind_None, 0},
        {{}, S_FALSE, DVStreamKind_None, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ComPtr<IBaseFilter> filter = OneOutput(cases[i].types);
        DVStreamKind kind = DVStreamKind_Video;
        DVINFO out;
        // The structure and the kind start with values that differ from the expected failure
        // result, so the cases with S_FALSE also prove that both are reset.
        std::memset(&out, 0xFF, sizeof(out));
        EXPECT_EQ(cases[i].result, DetectDVStream(OutputOf(filter), &kind, &out)) << "case " << i;
        EXPECT_EQ(cases[i].kind, kind) << "case " << i;
        EXPECT_EQ(cases[i].auxSrc, out.dwDVAAuxSrc) << "case " << i;
    }
}

TEST(PinLookupTest, PinsByDirectionAndKind)
{
    const ComPtr<IBaseFilter> filter = OfferingFilter::Create(
        {{VideoInfoType(MEDIASUBTYPE_RGB24, 0)}, {WaveType(1, MEDIASUBTYPE_PCM)}, {}, {WaveType(0x55, MEDIASUBTYPE_MP3)}},
        2);
    auto* offering = static_cast<OfferingFilter*>(filter.Get());
    ULONG inputs = 9;
    ULONG outputs = 9;
    ASSERT_EQ(S_OK, CountPins(filter, &inputs, &outputs));
    EXPECT_EQ(2u, inputs);
    EXPECT_EQ(4u, outputs);

    ComPtr<IPin> pin;
    ASSERT_EQ(S_OK, GetOutputPin(filter, 3, &pin));
    EXPECT_EQ(offering->Output(3), pin.Get());
    ASSERT_EQ(S_OK, GetInputPin(filter, 1, &pin));
    EXPECT_EQ(offering->Input(1), pin.Get());
    // Indexes start at 0 within each direction, so 2 is one past the last of two input pins. The
    // failed call also clears the pin left over from the lookup before.
    EXPECT_EQ(E_FAIL, GetInputPin(filter, 2, &pin));
    EXPECT_EQ(nullptr, pin.Get());
    EXPECT_EQ(E_FAIL, GetPinByDirection(filter, PINDIR_OUTPUT, 4, &pin));

    // The index counts matching pins, not all output pins. Audio is offered by outputs 1 and 3, so
    // index 1 means output 3 and index 2 finds nothing.
    ASSERT_EQ(S_OK, GetOutputPinWithMediaType(filter, 1, MEDIATYPE_Audio, nullptr, &pin));
    EXPECT_EQ(offering->Output(3), pin.Get());
    ASSERT_EQ(S_OK, GetOutputPinWithMediaType(filter, 0, MEDIATYPE_Audio, &MEDIASUBTYPE_MP3, &pin));
    EXPECT_EQ(offering->Output(3), pin.Get());
    EXPECT_EQ(E_FAIL, GetOutputPinWithMediaType(filter, 2, MEDIATYPE_Audio, nullptr, &pin));

    ULONG count = 9;
    // The second argument selects what is counted: -1 gives all four outputs, 1 gives two of them
    // and 0 gives none, with S_FALSE.
    EXPECT_EQ(S_OK, CountOutputPins(filter, -1, &count));
    EXPECT_EQ(4u, count);
    EXPECT_EQ(S_OK, CountOutputPins(filter, 1, &count));
    EXPECT_EQ(2u, count);
    EXPECT_EQ(S_FALSE, CountOutputPins(filter, 0, &count));
    EXPECT_EQ(0u, count);
    const ComPtr<IBaseFilter> inputsOnly = OfferingFilter::Create({}, 1);
    count = 9;
    // The same argument 0 gives S_OK on a filter that has no output pins at all, so a count of
    // zero comes with either code.
    EXPECT_EQ(S_OK, CountOutputPins(inputsOnly, 0, &count));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(E_POINTER, CountPins(nullptr, &inputs, &outputs));
}

// GetPinVideoInfo2 on an unconnected output pin: what each offered type gives.
class VideoInfo2Test : public ::testing::Test {
protected:
    HRESULT Read(std::vector<MediaType> types, VIDEOINFOHEADER2* info)
    {
        // Kept in a member so that the filter outlives the call that reads its pin. The next Read
        // replaces and releases it.
        filter = OneOutput(std::move(types));
        return GetPinVideoInfo2(OutputOf(filter), info);
    }
    ComPtr<IBaseFilter> filter;
};

TEST_F(VideoInfo2Test, VideoInfoAspectFallsBackToTheBitmap)
{
    VIDEOINFOHEADER2 info;
    MediaType mt = VideoInfoType(MEDIASUBTYPE_YUY2, MAKEFOURCC('Y', 'U', 'Y', '2'), 320, 240);
    ASSERT_EQ(S_OK, Read({mt}, &info));
    EXPECT_EQ(320u, info.dwPictAspectRatioX);
    EXPECT_EQ(240u, info.dwPictAspectRatioY);
    EXPECT_EQ(320, info.bmiHeader.biWidth);
    EXPECT_EQ(400000, info.AvgTimePerFrame);

    // The changes below are made in the block of mt and stay there from one step to the next. The
    // aspect comes from the target rectangle if it is set, else from the source rectangle, else
    // from the bitmap size: 320 by 240, then 300 from the source, then 16 by 9 although the source
    // is still set.
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt.pbFormat);
    vih->rcSource = {0, 0, 300, 200};
    ASSERT_EQ(S_OK, Read({mt}, &info));
    EXPECT_EQ(300u, info.dwPictAspectRatioX);
    vih->rcTarget = {0, 0, 16, 9};
    ASSERT_EQ(S_OK, Read({mt}, &info));
    EXPECT_EQ(16u, info.dwPictAspectRatioX);
    EXPECT_EQ(9u, info.dwPictAspectRatioY);
    EXPECT_EQ(16, info.rcTarget.right);
}

TEST_F(VideoInfo2Test, VideoInfo2PreferredAndZeroAspectReplaced)
{
    VIDEOINFOHEADER2 info;
    // The VideoInfo2 type wins although it is offered second, since it carries an aspect ratio of
    // its own.
    ASSERT_EQ(S_OK, Read({VideoInfoType(MEDIASUBTYPE_RGB24, 0, 10, 10),
                          VideoInfo2Type(MEDIASUBTYPE_YV12, MAKEFOURCC('Y', 'V', '1', '2'), 720, 576, 16, 9)},
                         &info));
    EXPECT_EQ(720, info.bmiHeader.biWidth);
    EXPECT_EQ(16u, info.dwPictAspectRatioX);
    EXPECT_EQ(9u, info.dwPictAspectRatioY);
    // One zero is enough to discard the pair: 0 by 9 becomes 720 by 576, not 720 by 9.
    ASSERT_EQ(S_OK, Read({VideoInfo2Type(MEDIASUBTYPE_YV12, 0, 720, 576, 0, 9)}, &info));
    EXPECT_EQ(720u, info.dwPictAspectRatioX);
    EXPECT_EQ(576u, info.dwPictAspectRatioY);
}

TEST_F(VideoInfo2Test, MpegBlocksNeedTheirFullLength)
{
    VIDEOINFOHEADER2 vih2 = {};
    vih2.bmiHeader.biWidth = 720;
    vih2.bmiHeader.biHeight = 480;
    vih2.dwPictAspectRatioX = 4;
    vih2.dwPictAspectRatioY = 3;
    // 136 bytes is the size of an MPEG2VIDEOINFO with its one-element sequence header; the
    // VIDEOINFOHEADER2 at its start takes the first 112.
    std::vector<BYTE> block(136, 0);
    std::memcpy(block.data(), &vih2, sizeof(vih2));
    VIDEOINFOHEADER2 info;
    ASSERT_EQ(S_OK, Read({TypeWithBlock(MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO, FORMAT_MPEG2Video, block.data(), 136)},
                         &info));
    EXPECT_EQ(720, info.bmiHeader.biWidth);
    EXPECT_EQ(4u, info.dwPictAspectRatioX);
    // At 135 bytes the leading header is still complete, but the block is refused as a whole. The
    // structure still holds 720 from the call before, so the zeros below show that it was cleared.
    ASSERT_EQ(S_FALSE,
              Read({TypeWithBlock(MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO, FORMAT_MPEG2Video, block.data(), 135)},
                   &info));
    EXPECT_EQ(0, info.bmiHeader.biWidth);
    EXPECT_EQ(0u, info.dwPictAspectRatioX);
    // MPEG-1 video info is read as a VIDEOINFOHEADER from 104 bytes on.
    std::vector<BYTE> mpeg1(104, 0);
    VIDEOINFOHEADER vih = {};
    vih.bmiHeader.biWidth = 352;
    vih.bmiHeader.biHeight = 288;
    std::memcpy(mpeg1.data(), &vih, sizeof(vih));
    ASSERT_EQ(S_OK, Read({TypeWithBlock(MEDIATYPE_Video, MEDIASUBTYPE_MPEG1Payload, FORMAT_MPEGVideo, mpeg1.data(), 104)},
                         &info));
    EXPECT_EQ(352u, info.dwPictAspectRatioX);
    EXPECT_EQ(S_FALSE, Read({TypeWithBlock(MEDIATYPE_Video, MEDIASUBTYPE_MPEG1Payload, FORMAT_MPEGVideo, mpeg1.data(), 103)},
                            &info));
    // A VideoInfo block too short to hold its header is not read.
    EXPECT_EQ(S_FALSE, Read({TypeWithBlock(MEDIATYPE_Video, MEDIASUBTYPE_RGB24, FORMAT_VideoInfo, mpeg1.data(), 40)},
                            &info));
    // A pin that offers no type at all fails with E_FAIL, whereas types that cannot be read give
    // S_FALSE.
    EXPECT_EQ(E_FAIL, Read({}, &info));
}

TEST_F(VideoInfo2Test, InputPinWithoutConnectionGivesNothing)
{
    const ComPtr<IBaseFilter> inputs = OfferingFilter::Create({}, 1);
    VIDEOINFOHEADER2 info;
    // An input pin is accepted here and merely has nothing to report, unlike
    // GetFirstVideoMediaType, which refuses one with E_INVALIDARG.
    EXPECT_EQ(S_FALSE, GetPinVideoInfo2(static_cast<OfferingFilter*>(inputs.Get())->Input(0), &info));
}

TEST(StreamRecordTest, VideoFrameRateAndFields)
{
    struct Case {
        REFERENCE_TIME frame;
        double rate;
    };
    // Frame times are in units of 100 ns, so 400000 gives 10,000,000 / 400,000 = 25 frames per
    // second. A time of 100 units or less, including zero and negative values, gives a rate of 0;
    // 101 is the first that is divided.
    const Case cases[] = {{100, 0.0}, {101, 10'000'000.0 / 101.0}, {400000, 25.0}, {0, 0.0}, {-5, 0.0}};
    for (const Case& c : cases) {
        const ComPtr<IBaseFilter> filter =
            OneOutput({VideoInfoType(FourCCType("XVID"), MAKEFOURCC('X', 'V', 'I', 'D'), 176, 144, c.frame)});
        VideoStreamRecord record;
        // The pattern proves that the call clears the record: the codec name, the duration and the
        // stream index checked below come back as zero because the pin query does not supply them.
        std::memset(&record, 0x77, sizeof(record));
        ASSERT_EQ(S_OK, GetVideoStreamInfo(OutputOf(filter), &record));
        EXPECT_EQ(584u, record.cbSize);
        EXPECT_DOUBLE_EQ(c.rate, record.dFrameRate) << c.frame;
        EXPECT_EQ(176, record.lWidth);
        EXPECT_EQ(144, record.lHeight);
        EXPECT_EQ(1u, record.dwPlanes);
        EXPECT_EQ(16u, record.dwBitCount);
        EXPECT_EQ(MAKEFOURCC('X', 'V', 'I', 'D'), record.dwFourCC);
        EXPECT_EQ(176u, record.dwAspectX);
        EXPECT_EQ(144u, record.dwAspectY);
        EXPECT_EQ('\0', record.szCodecName[0]);
        EXPECT_EQ(0, record.rtDuration);
        EXPECT_EQ(0, record.lStreamIndex);
    }
    const ComPtr<IBaseFilter> audio = OneOutput({WaveType(1, MEDIASUBTYPE_PCM)});
    VideoStreamRecord record;
    EXPECT_EQ(S_FALSE, GetVideoStreamInfo(OutputOf(audio), &record));
    // The size field is set even when there is no video, while the other fields are zero. Callers
    // must go by the result code and not by cbSize.
    EXPECT_EQ(584u, record.cbSize);
    EXPECT_EQ(0, record.lWidth);
}

TEST(StreamRecordTest, AudioFieldsOrZeroWithoutWaveFormat)
{
    const ComPtr<IBaseFilter> filter = OneOutput({WaveType(0x55, MEDIASUBTYPE_MP3, 1, 22050, 0)});
    AudioStreamRecord record;
    std::memset(&record, 0x77, sizeof(record));
    ASSERT_EQ(S_OK, GetAudioStreamInfo(OutputOf(filter), &record));
    EXPECT_EQ(552u, record.cbSize);
    EXPECT_EQ(0x55, record.wFormatTag);
    EXPECT_EQ(1, record.nChannels);
    EXPECT_EQ(22050u, record.nSamplesPerSec);
    // The byte rate and the sample size are taken over from the wave format as they stand. For a
    // compressed format such as MP3 a sample size of 0 is normal and must not be used as a
    // divisor.
    EXPECT_EQ(22050u, record.nAvgBytesPerSec);
    EXPECT_EQ(0u, record.dwBitsPerSample);
    EXPECT_EQ(0.0, record.dDurationSeconds);

    const ComPtr<IBaseFilter> video = OneOutput({VideoInfoType(MEDIASUBTYPE_RGB24, 0)});
    // The record still holds the MP3 values, so the zeros below show that a pin without a wave
    // format clears it. GetPinWaveFormat leaves its structure alone in the same situation.
    EXPECT_EQ(S_FALSE, GetAudioStreamInfo(OutputOf(video), &record));
    EXPECT_EQ(552u, record.cbSize);
    EXPECT_EQ(0, record.wFormatTag);
    EXPECT_EQ(0u, record.nSamplesPerSec);
}

} // namespace
