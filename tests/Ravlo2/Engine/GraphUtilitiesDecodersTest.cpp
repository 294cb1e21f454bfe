// The decoder choice for source output pins: the audio and video tables,
// the ACM trial and the test-renderer trial, on pins with known types. The
// catalogue's modules serve their rows when they are built; stand-ins
// answer for the classes that only COM would know.

#include "Ravlo2/Engine/GraphUtilities.h"
#include "Ravlo2/Engine/GraphUtilitiesDetail.h"

#include "SourceTestFilters.h"

#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Mapper/FilterMapper.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// These are the expected answers, compared with what the chosen decoder reports. They must equal
// the classes that the decoder choice itself uses; a changed digit fails the test even when the
// choice is right.
constexpr CLSID CLSID_Ac3 = {0xA753A1EC, 0x973E, 0x4718, {0xAF, 0x8E, 0xA3, 0xF5, 0x54, 0xD4, 0x5C, 0x44}};
constexpr CLSID CLSID_MpegAudio = {0x56AABF11, 0x9BAA, 0x43A4, {0x8B, 0x31, 0x79, 0x3B, 0xF1, 0xD4, 0x2B, 0xC1}};
constexpr CLSID CLSID_Lpcm = {0xA0669B00, 0x1458, 0x4A68, {0xBD, 0x50, 0x2C, 0x43, 0x46, 0x53, 0xB4, 0x12}};
constexpr CLSID CLSID_Amr = {0xBCEB672C, 0x1F69, 0x4DBF, {0xBC, 0xBF, 0x19, 0x40, 0xA3, 0x5E, 0x86, 0x29}};
constexpr CLSID CLSID_G726 = {0x6B2EBB90, 0xADAA, 0x432D, {0x90, 0xCE, 0xDE, 0xEA, 0x62, 0xE0, 0x5D, 0xAE}};
constexpr CLSID CLSID_Wma = {0x2EEB4ADF, 0x4578, 0x4D10, {0xBC, 0xA7, 0xBB, 0x95, 0x5F, 0x56, 0x32, 0x0A}};
constexpr CLSID CLSID_Aac = {0x717CDBC7, 0xBBE3, 0x4580, {0xB7, 0x42, 0x8E, 0x4A, 0x60, 0xE7, 0xC1, 0xB9}};
constexpr CLSID CLSID_Dts = {0xFD18B7DF, 0x14CD, 0x4B33, {0xBC, 0xC1, 0xA1, 0xBD, 0x88, 0x11, 0x55, 0x21}};
constexpr CLSID CLSID_Acm = {0x6A08CF80, 0x0E18, 0x11CF, {0xA2, 0x4D, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}};
constexpr CLSID CLSID_Zrv5 = {0x4444BBA8, 0x4D61, 0x492B, {0xB6, 0x50, 0xEE, 0x19, 0xB5, 0xE6, 0x98, 0x21}};
constexpr CLSID CLSID_MpegVideo = {0x1D137034, 0xE075, 0x428F, {0x8A, 0x43, 0xC0, 0xC7, 0x3B, 0x7F, 0x66, 0x74}};
constexpr CLSID CLSID_Mjpeg = {0x301056D0, 0x6DFF, 0x11D2, {0x9E, 0xEB, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};
constexpr CLSID CLSID_H264 = {0x872BA198, 0x578D, 0x472D, {0xB9, 0x1A, 0xA2, 0xCD, 0x7F, 0x01, 0x68, 0xC1}};
constexpr CLSID CLSID_H263 = {0xFE3AC0B3, 0xEE36, 0x49E7, {0x9B, 0x11, 0x95, 0x2E, 0xF0, 0x38, 0xFC, 0x20}};

// A subtype with that first word and a tail that no wave-format subtype has.
constexpr GUID Data1Subtype(DWORD code)
{
    // Data1Subtype(0x2000) shares only its first word with the wave-format subtype for 0x2000. A
    // decoder found for it therefore comes from a comparison of Data1 alone, not of the whole
    // GUID.
    return {code, 0x1111, 0x2222, {0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA}};
}
// Taking an array of five admits only literals of four characters plus the terminator; a code of
// another length doesn't compile.
constexpr GUID FourCCType(const char (&code)[5])
{
    return MediaSubtypeFromFourCC(MAKEFOURCC(code[0], code[1], code[2], code[3]));
}
constexpr DWORD FourCC(const char (&code)[5]) { return MAKEFOURCC(code[0], code[1], code[2], code[3]); }

// The format tag is the low 16 bits of the subtype's first word: 0x92 stays 0x92, while the four
// characters "WRMA" are cut to 0x5257, the letters W and R.
MediaType Audio(REFGUID subtype) { return WaveType(static_cast<WORD>(subtype.Data1), subtype); }

// A null filter gives GUID_NULL, so a decoder that wasn't found shows up as a wrong class and not
// as a crash.
CLSID ClassOf(IBaseFilter* filter)
{
    CLSID clsid = GUID_NULL;
    if (filter)
        filter->GetClassID(&clsid);
    return clsid;
}

size_t FilterCount(IFilterGraph* graph)
{
    ComPtr<IEnumFilters> filters;
    graph->EnumFilters(&filters);
    size_t count = 0;
    ComPtr<IBaseFilter> filter;
    ULONG fetched = 0;
    // Asking for one filter at a time, Next gives S_OK for each one delivered and S_FALSE at the
    // end.
    while (filters->Next(1, &filter, &fetched) == S_OK)
        ++count;
    return count;
}

class DecoderChoiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Stand-ins for the catalogue rows whose module is not built, and for the COM-only classes.
        CoRegisterBuiltinClass(CLSID_Ac3, &CreateAudioStubOf<CLSID_Ac3>);
        CoRegisterBuiltinClass(CLSID_MpegAudio, &CreateAudioStubOf<CLSID_MpegAudio>);
        CoRegisterBuiltinClass(CLSID_Lpcm, &CreateAudioStubOf<CLSID_Lpcm>);
        CoRegisterBuiltinClass(CLSID_Amr, &CreateAudioStubOf<CLSID_Amr>);
        CoRegisterBuiltinClass(CLSID_G726, &CreateAudioStubOf<CLSID_G726>);
        CoRegisterBuiltinClass(CLSID_Wma, &CreateAudioStubOf<CLSID_Wma>);
        CoRegisterBuiltinClass(CLSID_Aac, &CreateAudioStubOf<CLSID_Aac>);
        CoRegisterBuiltinClass(CLSID_Dts, &CreateAudioStubOf<CLSID_Dts>);
        CoRegisterBuiltinClass(CLSID_Zrv5, &CreateVideoStubOf<CLSID_Zrv5>);
        CoRegisterBuiltinClass(CLSID_MpegVideo, &CreateVideoStubOf<CLSID_MpegVideo>);
        CoRegisterBuiltinClass(CLSID_H264, &CreateVideoStubOf<CLSID_H264>);
        CoRegisterBuiltinClass(CLSID_H263, &CreateVideoStubOf<CLSID_H263>);
        FilterMapper& mapper = FilterMapper::Instance();
        // Goes to the filter mapper and not to the class list above: the graph finds it by media
        // type when it looks for a filter to put between two pins. That is the route the renderer
        // trial depends on.
        mapper.RegisterFilter({CLSID_TrialAudioDecoder, u"Trial audio decoder", MERIT_NORMAL,
                               {{MEDIATYPE_Audio, SUBTYPE_TrialAudio}}, &CreateAudioStubOf<CLSID_TrialAudioDecoder>, {}});
        mapper.RegisterFilter({CLSID_TrialVideoDecoder, u"Trial video decoder", MERIT_NORMAL,
                               {{MEDIATYPE_Video, SUBTYPE_TrialVideo}}, &CreateVideoStubOf<CLSID_TrialVideoDecoder>, {}});
    }
    static void TearDownTestSuite()
    {
        // Must name the same classes that SetUpTestSuite registered. One left out would go on
        // being served to later suites in this process.
        for (const CLSID& clsid : {CLSID_Ac3, CLSID_MpegAudio, CLSID_Lpcm, CLSID_Amr, CLSID_G726, CLSID_Wma,
                                   CLSID_Aac, CLSID_Dts, CLSID_Zrv5, CLSID_MpegVideo, CLSID_H264, CLSID_H263})
            CoRevokeBuiltinClass(clsid);
        FilterMapper::Instance().UnregisterFilter(CLSID_TrialAudioDecoder);
        FilterMapper::Instance().UnregisterFilter(CLSID_TrialVideoDecoder);
    }

    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null graph.
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                         graph.ReleaseAndGetVoidAddressOf()));
    }
    void TearDown() override
    {
        // Both references must be gone before CoUninitialize, because the objects belong to the
        // COM session that it ends.
        source.Reset();
        graph.Reset();
        CoUninitialize();
    }

    // A source in the graph whose one output pin offers the types.
    IPin* SourcePin(std::vector<MediaType> types)
    {
        // The outer list has one entry for each output pin and the inner one holds that pin's
        // types, so this makes a single pin.
        source = OfferingFilter::Create({std::move(types)});
        EXPECT_EQ(S_OK, graph->AddFilter(source, u"Source"));
        // The caller gets a bare pointer without a reference to release; the pin is good only
        // while source holds this filter.
        return static_cast<OfferingFilter*>(source.Get())->Output(0);
    }

    // The decoder found, and checks that the search left only the source in the graph.
    HRESULT Find(bool audio, std::vector<MediaType> types, ComPtr<IBaseFilter>& decoder)
    {
        // One route for both kinds, so the checks on what the search leaves behind apply to audio
        // and video, to hits and to failures alike.
        IPin* pin = SourcePin(std::move(types));
        const HRESULT hr = audio ? FindAudioDecoder(graph, pin, &decoder) : FindVideoDecoder(graph, pin, &decoder);
        // The source alone may remain: a trial renderer or a candidate decoder left behind would
        // raise the count.
        EXPECT_EQ(1u, FilterCount(graph));
        ComPtr<IPin> peer;
        EXPECT_EQ(VFW_E_NOT_CONNECTED, pin->ConnectedTo(&peer));
        if (decoder) {
            // A decoder is handed out belonging to no graph, so the caller can add it to its own,
            // as the fixture source does. pGraph comes with a reference when it is set, hence the
            // release below.
            FILTER_INFO info = {};
            EXPECT_EQ(S_OK, decoder->QueryFilterInfo(&info));
            EXPECT_EQ(nullptr, info.pGraph);
            if (info.pGraph)
                info.pGraph->Release();
        }
        // Empties the graph for the next call. The case loops call Find many times on one graph,
        // and the count of 1 above holds only if the previous source is gone.
        graph->RemoveFilter(source);
        return hr;
    }

    ComPtr<IGraphBuilder> graph;
    ComPtr<IBaseFilter> source;
};

TEST_F(DecoderChoiceTest, AudioTableNamesTheDecoder)
{
    struct Case {
        const char* what;
        std::vector<MediaType> types;
        CLSID decoder;
    };
    // Types are tried in the order in which the pin offers them. In the last case both LPCM and
    // AC3 have a decoder and LPCM, offered first, wins; in the COOK case the first decoder can't
    // be created, so the search moves on to AAC.
    const Case cases[] = {
        {"AC3", {Audio(MEDIASUBTYPE_DOLBY_AC3)}, CLSID_Ac3},
        {"AC3 wave 0x92", {Audio(MediaSubtypeFromFourCC(0x92))}, CLSID_Ac3},
        {"AC3 wave 0x240", {Audio(MediaSubtypeFromFourCC(0x240))}, CLSID_Ac3},
        {"AC3 wave 0x241", {Audio(MediaSubtypeFromFourCC(0x241))}, CLSID_Ac3},
        {"AC3 Data1 0x2000", {Audio(Data1Subtype(0x2000))}, CLSID_Ac3},
        {"MPEG-1 packet", {Audio(MEDIASUBTYPE_MPEG1Packet)}, CLSID_MpegAudio},
        {"MPEG-1 payload", {Audio(MEDIASUBTYPE_MPEG1Payload)}, CLSID_MpegAudio},
        {"wave 0x50", {Audio(MediaSubtypeFromFourCC(0x50))}, CLSID_MpegAudio},
        {"MPEG-2 audio", {Audio(MEDIASUBTYPE_MPEG2_AUDIO)}, CLSID_MpegAudio},
        {"MP3", {Audio(MEDIASUBTYPE_MP3)}, CLSID_MpegAudio},
        {"LPCM", {Audio(MEDIASUBTYPE_DVD_LPCM_AUDIO)}, CLSID_Lpcm},
        {"AMR wave 0x3A", {Audio(MediaSubtypeFromFourCC(0x3A))}, CLSID_Amr},
        {"AMR Data1 0x3A", {Audio(Data1Subtype(0x3A))}, CLSID_Amr},
        {"AMR NRMA", {Audio(FourCCType("NRMA"))}, CLSID_Amr},
        {"AMR WRMA", {Audio(Data1Subtype(FourCC("WRMA")))}, CLSID_Amr},
        {"G.726", {Audio(MediaSubtypeFromFourCC(0x45))}, CLSID_G726},
        {"WMA through COM", {Audio(MediaSubtypeFromFourCC(0x161))}, CLSID_Wma},
        {"AAC", {Audio(MediaSubtypeFromFourCC(0xAAC))}, CLSID_Aac},
        {"DTS", {Audio(Data1Subtype(0xFFAA))}, CLSID_Dts},
        {"video types are skipped", {VideoInfoType(MEDIASUBTYPE_MJPG, FourCC("MJPG")), Audio(MEDIASUBTYPE_MP3)},
         CLSID_MpegAudio},
        // No RealAudio decoder is registered: the search goes on with the next type.
        {"uncreatable decoder", {Audio(FourCCType("COOK")), Audio(MediaSubtypeFromFourCC(0xAAC))}, CLSID_Aac},
        {"first matching row wins", {Audio(MEDIASUBTYPE_DVD_LPCM_AUDIO), Audio(MEDIASUBTYPE_DOLBY_AC3)}, CLSID_Lpcm},
    };
    // The decoder pointer is new for each case, so a result can't be left over from the one
    // before.
    for (const Case& c : cases) {
        ComPtr<IBaseFilter> decoder;
        EXPECT_EQ(S_OK, Find(true, c.types, decoder)) << c.what;
        EXPECT_EQ(c.decoder, ClassOf(decoder)) << c.what;
    }
}

TEST(SetUpAc3DecoderTest, StopsAtTheFirstFailureAndIgnoresTheLastCall)
{
    struct Case {
        int failSlot;
        HRESULT result;
        std::vector<int> slots;
    };
    // Slot 15 is called twice in a full run. When it fails, the set-up ends at its first call, so
    // the list is 14, 15. When 25 fails, the list is complete and the result is still S_OK.
    const Case cases[] = {
        {0, S_OK, {14, 15, 23, 21, 15, 25}},
        {23, E_FAIL, {14, 15, 23}},
        {15, E_FAIL, {14, 15}},
        {25, S_OK, {14, 15, 23, 21, 15, 25}},
    };
    for (const Case& c : cases) {
        auto* stub = new StubDecoder(CLSID_Ac3, MEDIATYPE_Audio, GUID_NULL, WaveType(1, MEDIASUBTYPE_PCM));
        ComPtr<IBaseFilter> holder(stub);
        stub->failSlot = c.failSlot;
        EXPECT_EQ(c.result, SetUpAc3Decoder(holder)) << c.failSlot;
        EXPECT_EQ(c.slots, stub->calls.ac3Slots) << c.failSlot;
    }
    const ComPtr<IBaseFilter> plain = OfferingFilter::Create({});
    // A filter that isn't this decoder gives S_FALSE, which passes SUCCEEDED; only a null filter
    // is an error.
    EXPECT_EQ(S_FALSE, SetUpAc3Decoder(plain));
    EXPECT_EQ(E_POINTER, SetUpAc3Decoder(nullptr));
}

TEST_F(DecoderChoiceTest, VideoTableNamesTheDecoder)
{
    std::vector<BYTE> notMjpg(sizeof(VIDEOINFOHEADER), 0);
    struct Case {
        const char* what;
        std::vector<MediaType> types;
        CLSID decoder;
    };
    // A zero second argument leaves the format block without a code, so the subtype alone has to
    // decide. MJPG is the exception: its subtype counts only together with a block that says MJPG,
    // so the type with an H264 block is passed over and the pin's next type is taken.
    const Case cases[] = {
        {"XVID", {VideoInfoType(FourCCType("XVID"), FourCC("XVID"))}, CLSID_Zrv5},
        {"mp4v in VIH2", {VideoInfo2Type(FourCCType("mp4v"), FourCC("mp4v"))}, CLSID_Zrv5},
        {"DX50", {VideoInfoType(FourCCType("DX50"), FourCC("DX50"))}, CLSID_Zrv5},
        {"MPEG-1 video", {VideoInfoType(MEDIASUBTYPE_MPEG1Video, 0)}, CLSID_MpegVideo},
        {"MPEG-1 packet", {VideoInfoType(MEDIASUBTYPE_MPEG1Packet, 0)}, CLSID_MpegVideo},
        {"MPEG-1 payload", {VideoInfoType(MEDIASUBTYPE_MPEG1Payload, 0)}, CLSID_MpegVideo},
        {"VideoCD", {VideoInfoType(MEDIASUBTYPE_MPEG1VideoCD, 0)}, CLSID_MpegVideo},
        {"MPEG-2 video", {VideoInfoType(MEDIASUBTYPE_MPEG2_VIDEO, 0)}, CLSID_MpegVideo},
        {"MJPEG", {VideoInfoType(MEDIASUBTYPE_MJPG, FourCC("MJPG"))}, CLSID_Mjpeg},
        {"MJPG type with another block is passed over",
         {VideoInfoType(MEDIASUBTYPE_MJPG, FourCC("H264")), VideoInfoType(MEDIASUBTYPE_H264, FourCC("H264"))},
         CLSID_H264},
        {"MJPG type without a block is passed over",
         {MediaType(MEDIATYPE_Video, MEDIASUBTYPE_MJPG, FORMAT_VideoInfo), VideoInfoType(FourCCType("h263"), 0)},
         CLSID_H263},
        {"no RealVideo decoder: next type", {VideoInfoType(FourCCType("RV40"), 0), VideoInfoType(FourCCType("H263"), 0)},
         CLSID_H263},
        {"H264", {VideoInfoType(MEDIASUBTYPE_H264, FourCC("H264"))}, CLSID_H264},
        {"avc1", {VideoInfoType(FourCCType("avc1"), FourCC("avc1"))}, CLSID_H264},
        {"AVC1 by first word", {VideoInfo2Type(Data1Subtype(FourCC("AVC1")), 0)}, CLSID_H264},
        {"x264", {VideoInfoType(FourCCType("x264"), 0)}, CLSID_H264},
        {"VSSH", {VideoInfoType(FourCCType("VSSH"), 0)}, CLSID_H264},
        {"H263", {VideoInfoType(FourCCType("H263"), 0)}, CLSID_H263},
        {"unknown types are skipped", {VideoInfoType(FourCCType("XXXX"), 0), VideoInfoType(FourCCType("h264"), 0)},
         CLSID_H264},
    };
    // Goes through the same Find as the audio table, so each case also checks that the graph and
    // the pin are left unchanged.
    for (const Case& c : cases) {
        ComPtr<IBaseFilter> decoder;
        EXPECT_EQ(S_OK, Find(false, c.types, decoder)) << c.what;
        EXPECT_EQ(c.decoder, ClassOf(decoder)) << c.what;
    }
}

TEST(ConfigureZRV5DecoderTest, TwoCallsWithTheBlock)
{
    auto* stub = new StubDecoder(CLSID_Zrv5, MEDIATYPE_Video, GUID_NULL, VideoInfoType(MEDIASUBTYPE_YUY2, 0));
    ComPtr<IBaseFilter> holder(stub);
    ASSERT_EQ(S_OK, GraphUtilitiesDetail::ConfigureZRV5Decoder(holder));
    // The order matters as well as the codes: 3 goes first, then 5, both with the same block.
    ASSERT_EQ((std::vector<INT>{3, 5}), stub->calls.zrv5Codes);
    // The block is twelve DWORDs, 48 bytes, with 5 in the first and zero in the rest.
    std::vector<DWORD> expected(12, 0);
    expected[0] = 5;
    EXPECT_EQ(expected, stub->calls.zrv5Blocks[0]);
    EXPECT_EQ(expected, stub->calls.zrv5Blocks[1]);

    stub->failSlot = 3;
    // Drops the calls recorded by the first run; otherwise the list below would begin with the old
    // 3 and 5.
    stub->calls = {};
    EXPECT_EQ(E_FAIL, GraphUtilitiesDetail::ConfigureZRV5Decoder(holder));
    EXPECT_EQ((std::vector<INT>{3}), stub->calls.zrv5Codes);
    // A failure of the second and last call is reported too, unlike the last call of the AC3
    // set-up.
    stub->failSlot = 5;
    EXPECT_EQ(E_FAIL, GraphUtilitiesDetail::ConfigureZRV5Decoder(holder));
    const ComPtr<IBaseFilter> plain = OfferingFilter::Create({});
    // A filter without the needed interface is an error here, while SetUpAc3Decoder answers
    // S_FALSE in that case.
    EXPECT_EQ(E_NOINTERFACE, GraphUtilitiesDetail::ConfigureZRV5Decoder(plain));
}

TEST_F(DecoderChoiceTest, AcmTrialHandsOutAFreshWrapper)
{
    // A-law is no row of the table; the ACM wrapper takes it.
    ComPtr<IBaseFilter> decoder;
    // Format tag 6 is A-law. Find also checks that the wrapper it gets belongs to no graph and
    // that the pin is free again, so the connection made for the trial has been undone.
    ASSERT_EQ(S_OK, Find(true, {WaveType(6, MediaSubtypeFromFourCC(6), 1, 8000, 8)}, decoder));
    EXPECT_EQ(CLSID_Acm, ClassOf(decoder));
}

TEST_F(DecoderChoiceTest, RendererTrialTakesWhatTheGraphInserts)
{
    ComPtr<IBaseFilter> decoder;
    // The decoder table has no entry for the trial subtypes. The search reaches these decoders
    // only by letting the graph connect the pin to a test renderer and taking the filter that was
    // put between them.
    ASSERT_EQ(S_OK, Find(true, {Audio(SUBTYPE_TrialAudio)}, decoder));
    EXPECT_EQ(CLSID_TrialAudioDecoder, ClassOf(decoder));
    ASSERT_EQ(S_OK, Find(false, {VideoInfoType(SUBTYPE_TrialVideo, 0)}, decoder));
    EXPECT_EQ(CLSID_TrialVideoDecoder, ClassOf(decoder));
}

TEST_F(DecoderChoiceTest, UncompressedPinsNeedNoDecoder)
{
    ComPtr<IBaseFilter> decoder;
    // S_FALSE with a null decoder means that the pin can be used as it is. It passes SUCCEEDED, so
    // callers must test the pointer before using it, as AddStreams does in the fixture source.
    EXPECT_EQ(S_FALSE, Find(true, {WaveType(1, MEDIASUBTYPE_PCM)}, decoder));
    EXPECT_EQ(nullptr, decoder.Get());
    EXPECT_EQ(S_FALSE, Find(false, {VideoInfoType(MEDIASUBTYPE_YUY2, FourCC("YUY2"))}, decoder));
    EXPECT_EQ(nullptr, decoder.Get());
    // RGB32 with a zero code in a VIDEOINFOHEADER2 block: the subtype is enough to tell that the
    // video is uncompressed.
    EXPECT_EQ(S_FALSE, Find(false, {VideoInfo2Type(MEDIASUBTYPE_RGB32, 0)}, decoder));
}

TEST_F(DecoderChoiceTest, NothingDecodesTheType)
{
    ComPtr<IBaseFilter> decoder;
    // Any failure code will do, since the test fixes only that the search fails and gives no
    // decoder.
    EXPECT_TRUE(FAILED(Find(true, {Audio(SUBTYPE_Unknown)}, decoder)));
    EXPECT_EQ(nullptr, decoder.Get());
    EXPECT_TRUE(FAILED(Find(false, {VideoInfoType(SUBTYPE_Unknown, 0)}, decoder)));
    // An audio pin that offers only video types still gets the trial, which fails.
    EXPECT_TRUE(FAILED(Find(true, {VideoInfoType(SUBTYPE_Unknown, 0)}, decoder)));
}

TEST_F(DecoderChoiceTest, RefusesBadArguments)
{
    ComPtr<IBaseFilter> decoder;
    // No output pins and one input pin. The filter is kept in a named pointer because the bare pin
    // pointer below depends on it.
    const ComPtr<IBaseFilter> withInput = OfferingFilter::Create({}, 1);
    IPin* input = static_cast<OfferingFilter*>(withInput.Get())->Input(0);
    // The pin is valid but has the wrong direction, hence E_INVALIDARG and not E_POINTER.
    EXPECT_EQ(E_INVALIDARG, FindAudioDecoder(graph, input, &decoder));
    EXPECT_EQ(E_INVALIDARG, FindVideoDecoder(graph, input, &decoder));
    // A pin whose type has a decoder, so that in the calls that use it the null argument is the
    // only reason to refuse. The source stays in the graph until TearDown.
    IPin* pin = SourcePin({Audio(MEDIASUBTYPE_MP3)});
    EXPECT_EQ(E_POINTER, FindAudioDecoder(nullptr, pin, &decoder));
    EXPECT_EQ(E_POINTER, FindVideoDecoder(graph, nullptr, &decoder));
    EXPECT_EQ(E_POINTER, FindAudioDecoder(graph, pin, nullptr));
}

} // namespace
