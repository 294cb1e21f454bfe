// The catalogue's decoder modules: each decodes its streams completely,
// is known to the mapper with its merit and input types, and answers its
// private interface in the slots the engine calls.

#include "DecoderTestCase.h"

#include "Filters/VXDTSDecoder/DtsDecoder.h"
#include "Filters/VXDeinterlacer/SimpleDeinterlacer.h"
#include "Filters/VxMpegDc/MpegVideoDecoder.h"
#include "Filters/ZRV5AACDecoder/AacDecoder.h"
#include "Filters/ZRV5AMRDecoder/AmrDecoder.h"
#include "Filters/ZRV5H263Decoder/H263Decoder.h"
#include "Filters/ZRV5LPCMDecoder/LpcmDecoder.h"
#include "Filters/ZRV5MpegAudioCodec/MpegAudioDecoder.h"
#include "Filters/ZRV5x2Codec/H264Decoder.h"
#include "Filters/ac3filter/Ac3Decoder.h"
#include "Filters/zrv5_dshow/Zrv5VideoDecoder.h"
#include "Media/DecodedTypes.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Mapper/FilterMapper.h"

#include <array>
#include <cstring>

namespace DecoderTest {
namespace {

// ComTest brings COM up and down around each case, and the parameter interface hands the case to
// the test body.
class ModuleDecodeTest : public ComTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(ModuleDecodeTest, DecodesEveryFrameFfprobeFinds)
{
    // A failed ASSERT inside the helper returns from the helper alone, so anything added after
    // this call would still run.
    ExpectWholeStreamDecoded(GetParam());
}

// Fixtures with two streams appear once per kind, so a failure points at one decoder. The name
// field becomes the end of the test's name, so it must be unique here and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ModuleDecodeTest,
    ::testing::Values(
        DecodeCase{"xvid_in_avi", Fixture::AviXvidMp3, AVMEDIA_TYPE_VIDEO, CLSID_Zrv5VideoDecoder},
        DecodeCase{"mp3_in_avi", Fixture::AviXvidMp3, AVMEDIA_TYPE_AUDIO, CLSID_VxMpegAudioDecoder},
        DecodeCase{"h264_in_mp4", Fixture::Mp4H264AacShort, AVMEDIA_TYPE_VIDEO, CLSID_VxH264Decoder},
        DecodeCase{"aac_in_mp4", Fixture::Mp4H264AacShort, AVMEDIA_TYPE_AUDIO, CLSID_VxAacDecoder},
        DecodeCase{"mpeg2_in_vob", Fixture::MpegProgramMpeg2Ac3, AVMEDIA_TYPE_VIDEO, CLSID_VxMpegVideoDecoder},
        DecodeCase{"ac3_in_vob", Fixture::MpegProgramMpeg2Ac3, AVMEDIA_TYPE_AUDIO, CLSID_VxAc3Decoder},
        DecodeCase{"mpeg1_in_vob", Fixture::MpegProgramMpeg1Lpcm, AVMEDIA_TYPE_VIDEO, CLSID_VxMpegVideoDecoder},
        DecodeCase{"lpcm_in_vob", Fixture::MpegProgramMpeg1Lpcm, AVMEDIA_TYPE_AUDIO, CLSID_VxLpcmDecoder},
        DecodeCase{"dts_in_vob", Fixture::MpegProgramDts, AVMEDIA_TYPE_AUDIO, CLSID_VxDtsDecoder},
        DecodeCase{"h263_in_3gp", Fixture::ThreeGpH263Aac, AVMEDIA_TYPE_VIDEO, CLSID_VxH263Decoder},
        DecodeCase{"flv1_in_flv", Fixture::FlvFlv1Mp3Short, AVMEDIA_TYPE_VIDEO, CLSID_VxH263Decoder},
        DecodeCase{"mp3_in_flv", Fixture::FlvFlv1Mp3Short, AVMEDIA_TYPE_AUDIO, CLSID_VxMpegAudioDecoder},
        DecodeCase{"amr_nb", Fixture::AmrNarrowBand, AVMEDIA_TYPE_AUDIO, CLSID_VxAmrDecoder}),
    [](const auto& info) { return std::string(info.param.name); });

// What the mapper must report for one class. The class ID is written out as text instead of taken
// from the module's header, so a changed constant there makes the test fail. The two type GUIDs
// form one input pair the filter has to accept; it may accept others too.
struct RegistrationCase {
    const char* name;
    const char16_t* clsid;
    const char16_t* friendlyName;
    DWORD merit;
    GUID majortype;
    GUID subtype;
};

class ModuleRegistrationTest : public ComTest, public ::testing::WithParamInterface<RegistrationCase> {};

TEST_P(ModuleRegistrationTest, MapperKnowsTheClassWithItsMeritAndAnInputType)
{
    const RegistrationCase& expected = GetParam();
    CLSID wanted = CLSID_NULL;
    // The parse must succeed before the lookup, as wanted would otherwise not hold the ID under
    // test.
    ASSERT_EQ(S_OK, CLSIDFromString(expected.clsid, &wanted));
    const std::optional<RegisteredFilter> found = FilterMapper::Instance().FindFilter(wanted);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(std::u16string(expected.friendlyName), found->name);
    EXPECT_EQ(expected.merit, found->merit);
    EXPECT_TRUE(found->AcceptsInput(expected.majortype, expected.subtype));

    // A mapper entry alone does not prove that the class can be made, so the filter is created as
    // well and has to report the ID it was created by.
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(S_OK, CoCreateInstance(wanted, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     filter.ReleaseAndGetVoidAddressOf()));
    CLSID clsid = CLSID_NULL;
    EXPECT_EQ(S_OK, filter->GetClassID(&clsid));
    EXPECT_EQ(wanted, clsid);
}

// The array reference of five takes exactly four characters and the terminator, so a literal of
// another length does not compile. The first character lands in the lowest byte: "DX50" becomes
// 0x30355844.
constexpr GUID FourCCType(const char (&text)[5])
{
    return MediaSubtypeFromFourCC(MAKEFOURCC(text[0], text[1], text[2], text[3]));
}

// Merit is compared for equality, so raising or lowering one in a module needs the same change
// here. The deinterlacer alone has MERIT_DO_NOT_USE, which in DirectShow keeps a filter out of
// automatic graph building. Types without a four-character code pass their number straight to
// MediaSubtypeFromFourCC.
INSTANTIATE_TEST_SUITE_P(
    Classes, ModuleRegistrationTest,
    ::testing::Values(RegistrationCase{"mpeg_video", u"{1D137034-E075-428F-8A43-C0C73B7F6674}",
                                       u"Kestrava MPEG Video Decoder", MERIT_NORMAL, MEDIATYPE_Video,
                                       MEDIASUBTYPE_MPEG2_VIDEO},
                      RegistrationCase{"zrv5", u"{4444BBA8-4D61-492B-B650-EE19B5E69821}", u"ZRV5 Video Decoder",
                                       MERIT_NORMAL, MEDIATYPE_Video, FourCCType("DX50")},
                      RegistrationCase{"ac3", u"{A753A1EC-973E-4718-AF8E-A3F554D45C44}", u"AC3 Decoder", MERIT_NORMAL,
                                       MEDIATYPE_Audio, MEDIASUBTYPE_DOLBY_AC3},
                      RegistrationCase{"amr", u"{BCEB672C-1F69-4DBF-BCBF-1940A35E8629}", u"VX AMR Decoder",
                                       MERIT_NORMAL, MEDIATYPE_Audio, MediaSubtypeFromFourCC(0x3A)},
                      RegistrationCase{"aac", u"{717CDBC7-BBE3-4580-B742-8E4A60E7C1B9}", u"VX AAC Audio Decoder",
                                       MERIT_NORMAL, MEDIATYPE_Audio, MediaSubtypeFromFourCC(0xAAC)},
                      RegistrationCase{"lpcm", u"{A0669B00-1458-4A68-BD50-2C434653B412}", u"VX LPCM DVD Audio decoder",
                                       MERIT_NORMAL, MEDIATYPE_Audio, MEDIASUBTYPE_DVD_LPCM_AUDIO},
                      RegistrationCase{"deinterlacer", u"{6998F0F6-7903-493A-A18D-7FA1695EECAA}",
                                       u"Simple video deinterlacer", MERIT_DO_NOT_USE, MEDIATYPE_Video,
                                       MEDIASUBTYPE_RGB32},
                      RegistrationCase{"dts", u"{FD18B7DF-14CD-4B33-BCC1-A1BD88115521}", u"DTS Audio decoder",
                                       MERIT_NORMAL, MEDIATYPE_Audio, MediaSubtypeFromFourCC(0xFFAA)},
                      RegistrationCase{"h264", u"{872BA198-578D-472D-B91A-A2CD7F0168C1}", u"H264 Decoder", MERIT_NORMAL,
                                       MEDIATYPE_Video, FourCCType("avc1")},
                      RegistrationCase{"h263", u"{FE3AC0B3-EE36-49E7-9B11-952EF038FC20}", u"H263/FLV Decoder",
                                       MERIT_NORMAL, MEDIATYPE_Video, FourCCType("FLV1")},
                      RegistrationCase{"mpeg_audio", u"{56AABF11-9BAA-43A4-8B31-793BF1D42BC1}",
                                       u"ZRV5 MPEG Audio Codec", MERIT_NORMAL, MEDIATYPE_Audio, MEDIASUBTYPE_MP3}),
    [](const auto& info) { return std::string(info.param.name); });

using ModuleDecoderTest = ComTest;

TEST_F(ModuleDecoderTest, OtherVendorsDecodersStayUnregistered)
{
    const CLSID absent[] = {
        {0x2EEB4ADF, 0x4578, 0x4D10, {0xBC, 0xA7, 0xBB, 0x95, 0x5F, 0x56, 0x32, 0x0A}},
        {0x941A4793, 0xA705, 0x4312, {0x8D, 0xFC, 0xC1, 0x1C, 0xA0, 0x5F, 0x39, 0x7E}},
        {0x238D0F23, 0x5DC9, 0x45A6, {0x9B, 0xE2, 0x66, 0x61, 0x60, 0xC3, 0x24, 0xDD}},
    };
    // EXPECT keeps the loop going after a failure, so one run reports each class that turns out to
    // be registered. Only REGDB_E_CLASSNOTREG counts; a class that is found but fails to start
    // gives another code and fails the test.
    for (const CLSID& clsid : absent) {
        ComPtr<IBaseFilter> filter;
        EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                                        filter.ReleaseAndGetVoidAddressOf()));
    }
}

TEST_F(ModuleDecoderTest, MpegVideoDecoderTakesTheDvdSubpictureOnItsSecondInput)
{
    ComPtr<IBaseFilter> decoder;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxMpegVideoDecoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     decoder.ReleaseAndGetVoidAddressOf()));
    // The index counts from zero among the input pins, so 1 is the second input.
    ComPtr<IPin> subpicture = PinOf(decoder, PINDIR_INPUT, 1);
    ASSERT_TRUE(subpicture);
    MediaType dvd(MEDIATYPE_Video, MEDIASUBTYPE_DVD_SUBPICTURE);
    EXPECT_EQ(S_OK, subpicture->QueryAccept(&dvd));
    // The mapper case above lists this type as an input of the same class, so the refusal shows
    // that the two input pins are not interchangeable. The check is for "not S_OK" because
    // QueryAccept may refuse with S_FALSE, which is a success code and would slip past a FAILED
    // test.
    MediaType mpeg(MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO);
    EXPECT_NE(S_OK, subpicture->QueryAccept(&mpeg));
}

// Calls the method in the given vtable slot, as a caller with only the slot number would.
template <class Signature, class Interface>
Signature* Slot(Interface* object, int slot)
{
    // A COM object begins with the pointer to its method table, so one read through the object
    // gives the table. The object itself is an ordinary first argument here, which is why each
    // Signature names it. Nothing checks the slot number or the signature against the interface;
    // both must match its declaration order.
    void** table = *reinterpret_cast<void***>(object);
    return reinterpret_cast<Signature*>(table[slot]);
}

TEST_F(ModuleDecoderTest, Zrv5ConfigurationExchangesItsBlockInSlotThree)
{
    ComPtr<IBaseFilter> decoder;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_Zrv5VideoDecoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     decoder.ReleaseAndGetVoidAddressOf()));
    ComPtr<IZrv5Configuration> configuration;
    ASSERT_EQ(S_OK, decoder.As(IID_IZrv5Configuration, &configuration));
    using Exchange = HRESULT(IZrv5Configuration*, INT, void*, INT);
    // Slots 0 to 2 belong to IUnknown, so 3 is the interface's first own method. Adding a method
    // ahead of it would break callers that know only the number.
    Exchange* exchange = Slot<Exchange>(configuration.Get(), 3);

    // The engine's sequence: read with the version set, clear words 1 and 7, write.
    std::array<DWORD, 12> block{};
    // Word 0 carries the version and has to be set even for a read; the last check below shows 4
    // being refused.
    block[0] = 5;
    // The second argument chooses the direction: 3 fills the caller's block, 5 takes the block
    // over.
    ASSERT_EQ(S_OK, exchange(configuration, 3, block.data(), 0));
    EXPECT_EQ(5u, block[0]);
    block[1] = 0;
    block[7] = 0;
    // A value of the test's own, so that the read below proves the write arrived.
    block[4] = 1234;
    ASSERT_EQ(S_OK, exchange(configuration, 5, block.data(), 0));
    std::array<DWORD, 12> readBack{};
    readBack[0] = 5;
    ASSERT_EQ(S_OK, exchange(configuration, 3, readBack.data(), 0));
    // All twelve words are compared, so the 1234 in word 4 must return together with the cleared
    // words 1 and 7.
    EXPECT_EQ(block, readBack);

    EXPECT_EQ(E_POINTER, exchange(configuration, 3, nullptr, 0));
    // The block still has version 5, so it is the 4 in the second argument that is refused.
    EXPECT_EQ(E_INVALIDARG, exchange(configuration, 4, block.data(), 0));
    // Here the direction is a valid 3, which leaves the version as the reason for the refusal.
    std::array<DWORD, 12> wrongVersion{};
    wrongVersion[0] = 4;
    EXPECT_EQ(E_INVALIDARG, exchange(configuration, 3, wrongVersion.data(), 0));
}

TEST_F(ModuleDecoderTest, Ac3ProcessingAnswersTheEnginesCallsInTheirSlots)
{
    ComPtr<IBaseFilter> decoder;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxAc3Decoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     decoder.ReleaseAndGetVoidAddressOf()));
    ComPtr<IAc3Processing> processing;
    ASSERT_EQ(S_OK, decoder.As(IID_IAc3Processing, &processing));
    IAc3Processing* p = processing.Get();
    double first = 0.0;
    double second = 0.0;
    // The parentheses around each call are needed: the preprocessor would otherwise split the
    // macro's arguments at the commas between the angle brackets. The slot numbers are part of the
    // contract, so reordering the interface's methods breaks these calls even though it still
    // compiles.
    EXPECT_EQ(S_OK, (Slot<HRESULT(IAc3Processing*, double*, double*)>(p, 14)(p, &first, &second)));
    EXPECT_EQ(S_OK, (Slot<HRESULT(IAc3Processing*, double)>(p, 15)(p, 6.0)));
    EXPECT_EQ(S_OK, (Slot<HRESULT(IAc3Processing*, INT)>(p, 23)(p, 1)));
    EXPECT_EQ(S_OK, (Slot<HRESULT(IAc3Processing*, INT)>(p, 21)(p, 1)));
    EXPECT_EQ(S_OK, (Slot<HRESULT(IAc3Processing*, double)>(p, 15)(p, 6.0)));
    BYTE flag = 0;
    EXPECT_EQ(S_OK, (Slot<HRESULT(IAc3Processing*, BYTE*, double*, double*)>(p, 25)(p, &flag, &first, &second)));
    // The 6.0 given to slot 15 comes back as the second double of slot 25. It has an exact binary
    // form, so plain equality is enough.
    EXPECT_EQ(6.0, second);
    // Called by name, unlike the calls above: a null for the first result is an error even when
    // the second pointer is good.
    EXPECT_EQ(E_POINTER, p->GetLevels(nullptr, &second));
    EXPECT_EQ(E_NOTIMPL, p->Reserved3());
}

TEST_F(ModuleDecoderTest, DeinterlacerBlendsTheSecondFieldOfRgb32Pictures)
{
    const std::string path = FixturePath(Fixture::InterlacedMpeg2);
    ASSERT_FALSE(path.empty());
    // The path is pusher, MPEG video decoder, deinterlacer, recorder. The recorder is set up for
    // RGB32 with a VideoInfo2 format, the only format here that carries interlace flags.
    ComPtr<PacketPusher> pusher(new PacketPusher(path, AVMEDIA_TYPE_VIDEO));
    ComPtr<SampleRecorder> recorder(new SampleRecorder(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo2));
    ComPtr<IBaseFilter> decoder;
    ComPtr<IBaseFilter> deinterlacer;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxMpegVideoDecoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     decoder.ReleaseAndGetVoidAddressOf()));
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxDeinterlacer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     deinterlacer.ReleaseAndGetVoidAddressOf()));
    // The decoder's input is connected before its output types are listed, since the picture size
    // comes from the incoming type.
    ASSERT_EQ(S_OK, pusher->Out()->Connect(PinOf(decoder, PINDIR_INPUT), &pusher->Type()));
    // The decoder's RGB32 VideoInfo2 type, marked interlaced as a DV or DVD decoder might.
    MediaType interlaced;
    {
        ComPtr<IEnumMediaTypes> types;
        ASSERT_EQ(S_OK, PinOf(decoder, PINDIR_OUTPUT)->EnumMediaTypes(&types));
        AM_MEDIA_TYPE* type = nullptr;
        ULONG fetched = 0;
        // Each type handed out is the caller's to free, whether it matches or not, so the loop has
        // no early exit. If several match, the last one is kept.
        while (types->Next(1, &type, &fetched) == S_OK) {
            if (type->subtype == MEDIASUBTYPE_RGB32 && type->formattype == FORMAT_VideoInfo2)
                interlaced = *type;
            DeleteMediaType(type);
        }
    }
    // Stays invalid when no type matched, and the next line would then write through a missing
    // format block.
    ASSERT_TRUE(interlaced.IsValid());
    interlaced.FormatAs<VIDEOINFOHEADER2>()->dwInterlaceFlags = 1;
    // The deinterlacer must turn down YUY2 even with the right format block, so the subtype
    // decides.
    MediaType yuy2(MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_VideoInfo2);
    EXPECT_NE(S_OK, PinOf(deinterlacer, PINDIR_INPUT)->QueryAccept(&yuy2));
    // The altered type is passed explicitly; with a null type the pins would settle on one of
    // their own, without the flag.
    ASSERT_EQ(S_OK, PinOf(decoder, PINDIR_OUTPUT)->Connect(PinOf(deinterlacer, PINDIR_INPUT), &interlaced));
    ASSERT_EQ(S_OK, PinOf(deinterlacer, PINDIR_OUTPUT)->Connect(recorder->In(), nullptr));
    // The pictures leave as whole frames, so the flag set on the input must be gone from the
    // output type.
    EXPECT_EQ(0u, recorder->ConnectedType().FormatAs<VIDEOINFOHEADER2>()->dwInterlaceFlags);

    // Ordered from the receiving end, so each filter is already running when the one before it
    // starts to deliver. Stopping goes through the same order. These are plain pointers; the
    // ComPtrs above keep the filters alive.
    IBaseFilter* const chain[] = {recorder.Get(), deinterlacer.Get(), decoder.Get(), pusher.Get()};
    for (IBaseFilter* filter : chain)
        ASSERT_EQ(S_OK, filter->Run(0));
    ASSERT_EQ(S_OK, pusher->Push());
    ASSERT_TRUE(recorder->WaitForEndOfStream());
    for (IBaseFilter* filter : chain)
        filter->Stop();
    const Recording record = recorder->Record();
    EXPECT_NEAR(static_cast<double>(ProbeFrameCount(path, "v:0")), static_cast<double>(record.samples.size()), 1.0);
    // Each picture is 352 x 288 pixels of 4 bytes, 405504 in all.
    for (const RecordedSample& sample : record.samples)
        EXPECT_EQ(352 * 288 * 4, sample.length);
    // Bottom-up RGB32: odd rows from the top are the means of their neighbours.
    ASSERT_EQ(size_t{352 * 288 * 4}, record.last.size());
    // Flips the row, because the bottom row comes first in memory: row 0 from the top starts at
    // 287 x 1408 = 404096, row 287 at 0. Row 1, column 37, channel 2 is byte 402688 + 148 + 2 =
    // 402838.
    const auto byteAt = [&](int rowFromTop, int column, int channel) {
        return static_cast<int>(record.last[static_cast<size_t>((287 - rowFromTop) * 352 * 4 + column * 4 + channel)]);
    };
    // Checks rows 1 to 285; row 287 has no row below it to average with. Every 37th column gives
    // ten samples per row, and the fourth byte of a pixel is not compared. The added 1 rounds
    // halves up: neighbours 10 and 13 must give 12, not 11.
    for (int row = 1; row < 287; row += 2)
        for (int column = 0; column < 352; column += 37)
            for (int channel = 0; channel < 3; ++channel)
                ASSERT_EQ((byteAt(row - 1, column, channel) + byteAt(row + 1, column, channel) + 1) / 2,
                          byteAt(row, column, channel))
                    << "row " << row << " column " << column;

    // Disconnect releases only the pin it is called on, so both ends of all three connections are
    // undone. Connected pins hold references to each other, which would otherwise keep the filters
    // alive after the ComPtrs are gone.
    PinOf(deinterlacer, PINDIR_OUTPUT)->Disconnect();
    recorder->In()->Disconnect();
    PinOf(decoder, PINDIR_OUTPUT)->Disconnect();
    PinOf(deinterlacer, PINDIR_INPUT)->Disconnect();
    pusher->Out()->Disconnect();
    PinOf(decoder, PINDIR_INPUT)->Disconnect();
}

} // namespace
} // namespace DecoderTest
