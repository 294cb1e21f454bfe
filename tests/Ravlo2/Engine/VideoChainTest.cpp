// The video stream chain on the real encoder, corrector and resizer modules,
// fed by a filter whose pin offers a chosen picture: which filters it puts in
// front of the encoder, and the parameter block the encoder receives.

#include "SourceTestFilters.h"
#include "WriterTestSupport.h"

#include "Ravlo2/Engine/GraphUtilities.h"
#include "Ravlo2/Engine/Streams/CRavloBEBaseVideoStream.h"
#include "Ravlo2/Engine/Streams/ZRV5x2FLVEncoderDoc.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/CRavloBECmAudioSettings.h"

#include "Filters/ZRV5MJPEGCodec/MjpegEncoderConfig.h"
#include "Filters/ZRV5Mpeg2Codec/MpegVideoEncoderConfig.h"
#include "Filters/zrv5_dshow/Zrv5Configuration.h"
#include "Platform/Win32/CodePageText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>

using namespace enginetest;

namespace writertest {
namespace {

// Parameters print as their case names.
template <class Case>
    requires requires(const Case& c) { c.name; }
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the case structs. The constraint keeps it from taking over types without a name member.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// Frame times count units of 100 ns: 10,000,000 / 25 = 400,000, and 10,000,000 / 29.97 rounds to
// 333,667.
constexpr REFERENCE_TIME FRAME_25 = 400000;
constexpr REFERENCE_TIME FRAME_NTSC = 333667;
const DWORD YUY2 = MAKEFOURCC('Y', 'U', 'Y', '2');

MediaType Picture(LONG width, LONG height, REFERENCE_TIME frame)
{
    return VideoInfoType(MEDIASUBTYPE_YUY2, YUY2, width, height, frame);
}

// VIDEOINFOHEADER has no aspect fields, so a picture with an aspect needs the VIDEOINFOHEADER2
// form. The helper takes no frame time, which is therefore written into the format block
// afterwards.
MediaType PictureWithAspect(LONG width, LONG height, REFERENCE_TIME frame, DWORD aspectX, DWORD aspectY)
{
    MediaType type = VideoInfo2Type(MEDIASUBTYPE_YUY2, YUY2, width, height, aspectX, aspectY);
    type.FormatAs<VIDEOINFOHEADER2>()->AvgTimePerFrame = frame;
    return type;
}

// Each test follows one order: add a source, choose a codec and set its values, build the chain
// from the source pin, then configure the encoder for a pass. Results are read back from the
// filters in the graph, which are found by name.
class VideoChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSettingsClasses();
        // Starting from a failure code means that a constructor which never writes hr fails the
        // assertion below.
        HRESULT hr = E_FAIL;
        graph = std::make_unique<CRavloGraph>(&hr);
        ASSERT_EQ(S_OK, hr);
        fileFormat = MakeSettings(CONTAINERFORMAT_AVI, nullptr, nullptr);
        stream = std::make_unique<CRavloBEBaseVideoStream>(graph.get());
    }
    void TearDown() override
    {
        // The stream was built on a raw pointer to the graph, so it goes first, while the graph
        // and its filters still exist. A test may already have reset it; a second reset does
        // nothing.
        stream.reset();
        graph->RemoveAllFilters();
    }

    // The pin comes back as a raw pointer. The source member holds the filter it belongs to, so a
    // second call within one test would replace that reference.
    IPin* AddSource(const MediaType& type)
    {
        source = OfferingFilter::Create({{type}});
        EXPECT_EQ(S_OK, graph->GetGraphBuilder()->AddFilter(source, u"Source"));
        return static_cast<OfferingFilter*>(source.Get())->Output(0);
    }

    // Hands the stream video settings with the codec chosen and returns it.
    template <class Codec>
    Codec* Choose()
    {
        auto* settings = new CRavloBECmVideoSettings();
        // The item has to be selected before ChosenCodec can look up the codec object inside the
        // settings.
        settings->SelectItem(Codec::kClassName, 0, PSFIND_BY_CLASS_NAME);
        Codec* codec = ChosenCodec<Codec>(*settings);
        // Tests go on changing the returned codec after this call and expect the encoder to
        // receive the new values, so the stream has to work on this same settings object when it
        // configures the encoder.
        EXPECT_EQ(S_OK, stream->SetSettings(settings));
        return codec;
    }

    // A ZRV5 codec that keeps the source size, so that only the corrector is in question.
    CRavloBECmVideoSettingZRV5* ChooseZrv5(LONG width, LONG height)
    {
        CRavloBECmVideoSettingZRV5* zrv5 = Choose<CRavloBECmVideoSettingZRV5>();
        zrv5->iResize_width.value = width;
        zrv5->iResize_height.value = height;
        zrv5->eResize_method.SelectByValue(ZRV5_RESIZE_OFF);
        return zrv5;
    }

    // Reads the parameters back from the encoder filter itself, so a test compares what arrived
    // there and not what the stream meant to send. The graph must already hold the encoder.
    Zrv5EncoderBlock EncoderBlock()
    {
        Zrv5EncoderBlock block = {};
        // The version goes in before the exchange and everything else starts at zero.
        block.version = static_cast<INT>(ZRV5_CONFIGURATION_VERSION);
        ComPtr<IZrv5Configuration> config;
        const ComPtr<IBaseFilter> encoder = FilterNamed(graph->GetFilterGraph2(), u"Video Encoder");
        EXPECT_EQ(S_OK, encoder.As(IID_IZrv5Configuration, &config));
        // Without the interface the failure is already recorded. The block then goes back with
        // only its version set, and the test carries on instead of calling through a null pointer.
        if (config) {
            EXPECT_EQ(S_OK, config->ExchangeParameters(ZRV5_CONFIGURATION_READ, &block, 0));
        }
        return block;
    }

    // The frame time on the encoder's input.
    REFERENCE_TIME EncoderFrameTime()
    {
        ComPtr<IPin> input;
        GetInputPin(FilterNamed(graph->GetFilterGraph2(), u"Video Encoder"), 0, &input);
        // Zeroed first, so that a failed read yields a frame time of 0 and not a stray value.
        VIDEOINFOHEADER2 info = {};
        EXPECT_EQ(S_OK, GetPinVideoInfo2(input, &info));
        return info.AvgTimePerFrame;
    }

    // Members are destroyed in reverse order, so even without TearDown the stream would go before
    // the graph it points to.
    std::unique_ptr<CRavloGraph> graph;
    std::unique_ptr<CRavloBECmFileFormatSettings> fileFormat;
    std::unique_ptr<CRavloBEBaseVideoStream> stream;
    ComPtr<IBaseFilter> source;
    // Handed to ConfigureEncoder for pass 0. The tests of passes 1 and 2 hand in null instead.
    MediaType context;
};

// One row gives the source's rate, the rate settings, and what ConfigureEncoder and the graph
// should show afterwards.
struct CorrectorCase {
    const char* name;
    // In 100 ns units; 0 stands for a source that does not tell its rate.
    REFERENCE_TIME sourceFrame;
    // True offers the picture with an aspect of 720:480 in a VIDEOINFOHEADER2; false offers a
    // plain VIDEOINFOHEADER without any aspect.
    bool ntscAspect;
    bool change;
    // Frames per second for the file format settings. It is set even where change is false, to
    // show that it is then ignored.
    double target;
    HRESULT result;
    // 0: no corrector.
    double outputRate;
};

// With a known rate, the corrector needs both a request and a difference: 25 to 29.97 without the
// request leaves the chain alone. An unknown rate brings it in even without a request, at 25, or
// at the target if one was asked for. The NTSC row has it although 333,667 already is 29.97 frames
// per second. A target of 150 is refused and adds no filter.
const CorrectorCase CorrectorCases[] = {
    {"SameRateUnchanged", FRAME_25, false, false, 25, S_OK, 0},
    {"SameRateAsked", FRAME_25, false, true, 25, S_OK, 0},
    {"NewRateAsked", FRAME_25, false, true, 29.97, S_OK, 29.97},
    {"NewRateNotAsked", FRAME_25, false, false, 29.97, S_OK, 0},
    {"RateOutOfRange", FRAME_25, false, true, 150, E_INVALIDARG, 0},
    {"UnknownRateKeepsTwentyFive", 0, false, false, 15, S_OK, 25},
    {"UnknownRateTakesTheTarget", 0, false, true, 15, S_OK, 15},
    {"NtscPictureAlwaysCorrected", FRAME_NTSC, true, true, 29.97, S_OK, 29.97},
};

class FrameRateCorrectorTest : public VideoChainTest, public ::testing::WithParamInterface<CorrectorCase> {};

TEST_P(FrameRateCorrectorTest, InsertedOnlyWhereTheRateChanges)
{
    const CorrectorCase& c = GetParam();
    IPin* pin = AddSource(c.ntscAspect ? PictureWithAspect(64, 48, c.sourceFrame, 720, 480)
                                       : Picture(64, 48, c.sourceFrame));
    // Resizing is off and the size matches the source, so a change of the encoder's input can only
    // come from the rate.
    ChooseZrv5(64, 48);
    fileFormat->bChangeFrameRate.value = c.change;
    fileFormat->dFrameRate.value = c.target;
    ASSERT_EQ(S_OK, stream->BuildChain(pin, nullptr));
    // Not an ASSERT, because the refused rate must still go on to the check that no corrector was
    // left in the graph.
    EXPECT_EQ(c.result, stream->ConfigureEncoder(fileFormat.get(), 0, &context));
    const ComPtr<IBaseFilter> corrector = FilterNamed(graph->GetFilterGraph2(), u"VXFrameRateCorrector");
    EXPECT_EQ(c.outputRate != 0, corrector.Get() != nullptr);
    if (c.outputRate != 0) {
        // Frame times are whole numbers, so 15 frames per second cannot hit 666,666.67 exactly;
        // one unit of tolerance covers the rounding.
        EXPECT_NEAR(1e7 / c.outputRate, static_cast<double>(EncoderFrameTime()), 1.0);
    }
}

// The case name becomes part of the test name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FrameRateCorrectorTest, ::testing::ValuesIn(CorrectorCases),
                         [](const ::testing::TestParamInfo<CorrectorCase>& info) { return info.param.name; });

TEST_F(VideoChainTest, ResizerOnlyWhenThePictureDiffers)
{
    IPin* pin = AddSource(Picture(64, 48, FRAME_25));
    CRavloBECmVideoSettingMPEG2* mpeg2 = Choose<CRavloBECmVideoSettingMPEG2>();
    // The same size as the source, which leaves a resizer nothing to do.
    mpeg2->iResize_width.value = 64;
    mpeg2->iResize_height.value = 48;
    ASSERT_EQ(S_OK, stream->BuildChain(pin, nullptr));
    ASSERT_EQ(S_OK, stream->ConfigureEncoder(fileFormat.get(), 0, &context));
    EXPECT_EQ(nullptr, FilterNamed(graph->GetFilterGraph2(), u"Video Resizer").Get());
    // The encoder's input is linked to the source again.
    ComPtr<IPin> input;
    ComPtr<IPin> peer;
    ASSERT_EQ(S_OK, GetInputPin(FilterNamed(graph->GetFilterGraph2(), u"Video Encoder"), 0, &input));
    ASSERT_EQ(S_OK, input->ConnectedTo(&peer));
    // Finding the source's own pin as the peer also rules out a filter under some other name in
    // between.
    EXPECT_EQ(pin, peer.Get());
}

TEST_F(VideoChainTest, MpegDisplayAspectReachesTheResizedPicture)
{
    IPin* pin = AddSource(Picture(64, 48, FRAME_25));
    CRavloBECmVideoSettingMPEG2* mpeg2 = Choose<CRavloBECmVideoSettingMPEG2>();
    // Half the source size forces a resizer in. 32x24 is itself 4:3, so the 16:9 checked below
    // cannot come from the pixel counts and has to come from the display aspect setting.
    mpeg2->iResize_width.value = 32;
    mpeg2->iResize_height.value = 24;
    ASSERT_EQ(S_OK, mpeg2->eDisplayAspectRatio.SelectByValue(0x00090010));
    ASSERT_EQ(S_OK, stream->BuildChain(pin, nullptr));
    ASSERT_EQ(S_OK, stream->ConfigureEncoder(fileFormat.get(), 0, &context));
    ASSERT_NE(nullptr, FilterNamed(graph->GetFilterGraph2(), u"Video Resizer").Get());
    ComPtr<IPin> output;
    ASSERT_EQ(S_OK, GetOutputPin(FilterNamed(graph->GetFilterGraph2(), u"Video Resizer"), 0, &output));
    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(S_OK, output->EnumMediaTypes(&types));
    AM_MEDIA_TYPE* type = nullptr;
    // Guards against an empty success: if the pin listed no VIDEOINFOHEADER2 type, the loop would
    // check nothing and still pass.
    bool framed = false;
    while (types->Next(1, &type, nullptr) == S_OK) {
        // Both the format tag and the block length are tested before the cast, since the header is
        // read straight from pbFormat.
        if (type->formattype == FORMAT_VideoInfo2 && type->cbFormat >= sizeof(VIDEOINFOHEADER2)) {
            const auto* info = reinterpret_cast<const VIDEOINFOHEADER2*>(type->pbFormat);
            // EXPECT and not ASSERT inside the loop, because an early return would skip
            // DeleteMediaType and leak the type.
            EXPECT_EQ(32, info->bmiHeader.biWidth);
            // Cross-multiplied so that any multiple of the ratio passes without division: 16:9
            // gives 16 * 9 = 9 * 16 = 144, and 32:18 gives 288 on both sides.
            EXPECT_EQ(16u * info->dwPictAspectRatioY, 9u * info->dwPictAspectRatioX);
            framed = true;
        }
        // Each type from Next belongs to the caller; this frees the format block as well as the
        // structure.
        DeleteMediaType(type);
    }
    EXPECT_TRUE(framed);
}

// One row pairs a settings class and its rate mode with the rate control the encoder should
// report.
struct MpegCase {
    const char* name;
    bool mpeg2;
    // Read only for MPEG-2. The MPEG-1 row holds -1 because its branch selects no mode.
    LONG brcMode;
    INT rateControl;
};

// Modes 0, 1 and 2 map to CBR, ABR and VBR, while mode 3 reports CBR like mode 0.
const MpegCase MpegCases[] = {
    {"Mpeg1", false, -1, MPEG_RATE_CBR},
    {"Mpeg2Cbr", true, 0, MPEG_RATE_CBR},
    {"Mpeg2Abr", true, 1, MPEG_RATE_ABR},
    {"Mpeg2Vbr", true, 2, MPEG_RATE_VBR},
    {"Mpeg2QualityVbr", true, 3, MPEG_RATE_CBR},
};

class MpegEncoderTest : public VideoChainTest, public ::testing::WithParamInterface<MpegCase> {};

TEST_P(MpegEncoderTest, EncoderTakesTheSettingsValues)
{
    const MpegCase& c = GetParam();
    IPin* pin = AddSource(Picture(64, 48, FRAME_25));
    if (c.mpeg2) {
        CRavloBECmVideoSettingMPEG2* mpeg2 = Choose<CRavloBECmVideoSettingMPEG2>();
        mpeg2->iBitrate.value = 3300;
        mpeg2->iResize_width.value = 64;
        mpeg2->iResize_height.value = 48;
        ASSERT_EQ(S_OK, mpeg2->eBRCMode.SelectByValue(c.brcMode));
    } else {
        CRavloBECmVideoSettingMPEG1* mpeg1 = Choose<CRavloBECmVideoSettingMPEG1>();
        mpeg1->iBitrate.value = 3300;
        mpeg1->iResize_width.value = 64;
        mpeg1->iResize_height.value = 48;
    }
    ASSERT_EQ(S_OK, stream->BuildChain(pin, nullptr));
    ASSERT_EQ(S_OK, stream->ConfigureEncoder(fileFormat.get(), 0, &context));
    ComPtr<IMpegVideoEncoderConfig> config;
    ASSERT_EQ(S_OK, FilterNamed(graph->GetFilterGraph2(), u"Video Encoder").As(IID_IMpegVideoEncoderConfig, &config));
    INT value = 0;
    ASSERT_EQ(S_OK, config->GetMpegVersion(&value));
    EXPECT_EQ(c.mpeg2 ? 2 : 1, value);
    // Profile and level are asked for only with MPEG-2.
    if (c.mpeg2) {
        ASSERT_EQ(S_OK, config->GetProfile(&value));
        EXPECT_EQ(MPEG2_PROFILE_MAIN, value);
        ASSERT_EQ(S_OK, config->GetLevel(&value));
        EXPECT_EQ(MPEG2_LEVEL_MAIN, value);
    }
    ASSERT_EQ(S_OK, config->GetBitRate(&value));
    // The settings value arrives unscaled: 3300 in, 3300 out.
    EXPECT_EQ(3300, value);
    ASSERT_EQ(S_OK, config->GetGopLength(&value));
    // The test sets neither the GOP length nor the distance below, so 15 and 3 are what both MPEG
    // versions get without a choice.
    EXPECT_EQ(15, value);
    ASSERT_EQ(S_OK, config->GetIPDistance(&value));
    EXPECT_EQ(3, value);
    ASSERT_EQ(S_OK, config->GetRateControl(&value));
    EXPECT_EQ(c.rateControl, value);
}

INSTANTIATE_TEST_SUITE_P(Cases, MpegEncoderTest, ::testing::ValuesIn(MpegCases),
                         [](const ::testing::TestParamInfo<MpegCase>& info) { return info.param.name; });

TEST_F(VideoChainTest, MjpegEncodesAtTheSettingsBitRate)
{
    IPin* pin = AddSource(Picture(64, 48, FRAME_25));
    CRavloBECmVideoSettingMJPEG* mjpeg = Choose<CRavloBECmVideoSettingMJPEG>();
    mjpeg->iBitrate.value = 4321;
    mjpeg->iResize_width.value = 64;
    mjpeg->iResize_height.value = 48;
    ASSERT_EQ(S_OK, stream->BuildChain(pin, nullptr));
    ASSERT_EQ(S_OK, stream->ConfigureEncoder(fileFormat.get(), 0, &context));
    ComPtr<IMjpegEncoderConfig> config;
    ASSERT_EQ(S_OK, FilterNamed(graph->GetFilterGraph2(), u"Video Encoder").As(IID_IMjpegEncoderConfig, &config));
    INT value = 0;
    ASSERT_EQ(S_OK, config->GetRateMode(&value));
    // No rate mode is chosen above, so the stream itself has to switch the encoder to bit-rate
    // control for the 4321 to count.
    EXPECT_EQ(MJPEG_RATE_BITRATE, value);
    ASSERT_EQ(S_OK, config->GetBitRate(&value));
    EXPECT_EQ(4321, value);
}

// ConfigureEncoder writes the rate mode for the pass back into the settings object: 200 becomes 0
// for a single pass, then 300 for pass 1 and 400 for pass 2. The steps depend on each other, as
// each check reads what the call just before it left.
TEST_F(VideoChainTest, AvcDocumentCarriesTheRateModeOfEachPass)
{
    IPin* pin = AddSource(Picture(64, 48, FRAME_25));
    ZRV5x2PropertyAVCProfile* avc = Choose<ZRV5x2PropertyAVCProfile>();
    avc->iBitrate.value = 300;
    avc->iResize_width.value = 64;
    avc->iResize_height.value = 48;
    avc->eRateControlMode.lValue = 200;
    ASSERT_EQ(S_OK, stream->BuildChain(pin, nullptr));
    ASSERT_EQ(S_OK, stream->ConfigureEncoder(fileFormat.get(), 0, &context));
    EXPECT_EQ(0, avc->eRateControlMode.lValue);
    // The statistics file is named before pass 1, because that pass puts the path into the
    // settings. The folder needs its trailing slash, since the file name is joined straight on to
    // it.
    ASSERT_EQ(S_OK, stream->PrepareStatisticsFile(OutputPath("") + "/"));
    ASSERT_EQ(S_OK, stream->ConfigureEncoder(fileFormat.get(), 1, nullptr));
    EXPECT_EQ(300, avc->eRateControlMode.lValue);
    // The settings hold the path as UTF-16 and the stream as UTF-8, so one side is converted
    // before comparing.
    EXPECT_EQ(stream->GetStatisticsPath(), Utf16ToUtf8(avc->wsIntermeiateFile.value));
    const std::string text = SaveToXmlString(avc);
    EXPECT_NE(std::string::npos, text.find(stream->GetStatisticsPath())) << text;
    ASSERT_EQ(S_OK, stream->ConfigureEncoder(fileFormat.get(), 2, nullptr));
    EXPECT_EQ(400, avc->eRateControlMode.lValue);
    // A single pass takes only the bit-rate modes.
    avc->eRateControlMode.lValue = 300;
    EXPECT_EQ(E_INVALIDARG, stream->ConfigureEncoder(fileFormat.get(), 0, &context));
}

TEST_F(VideoChainTest, OnePassCodecsRefuseOtherPassesAndAMissingContext)
{
    IPin* pin = AddSource(Picture(64, 48, FRAME_25));
    Choose<CRavloBECmVideoSettingMJPEG>();
    ASSERT_EQ(S_OK, stream->BuildChain(pin, nullptr));
    // It is the pass number that is refused here: the two-pass codecs accept pass 1 with a null
    // context. For pass 0 the context is required, and a null file format gives E_POINTER instead
    // of E_INVALIDARG.
    EXPECT_EQ(E_INVALIDARG, stream->ConfigureEncoder(fileFormat.get(), 1, nullptr));
    EXPECT_EQ(E_INVALIDARG, stream->ConfigureEncoder(fileFormat.get(), 0, nullptr));
    EXPECT_EQ(E_POINTER, stream->ConfigureEncoder(nullptr, 0, &context));
}

TEST_F(VideoChainTest, SettingsOfAnotherClassAreRefused)
{
    EXPECT_EQ(E_POINTER, stream->SetSettings(nullptr));
    // These settings live on the stack, so a stream that kept them after refusing would be left
    // with a dangling pointer. The GetSettings check shows that nothing was kept.
    CRavloBECmAudioSettings audio;
    EXPECT_EQ(E_INVALIDARG, stream->SetSettings(&audio));
    EXPECT_EQ(nullptr, stream->GetSettings());
    EXPECT_EQ(E_POINTER, stream->BuildChain(nullptr, nullptr));
}

TEST_F(VideoChainTest, SecondBuildAddsNothing)
{
    IPin* pin = AddSource(Picture(64, 48, FRAME_25));
    ChooseZrv5(64, 48);
    ASSERT_EQ(S_OK, stream->BuildChain(pin, nullptr));
    // The names of all filters are kept as one text, so that an added, removed or renamed filter
    // shows up in the comparison after the second call.
    const std::string filters = FilterNames(graph->GetFilterGraph2());
    EXPECT_EQ(S_FALSE, stream->BuildChain(pin, nullptr));
    EXPECT_EQ(filters, FilterNames(graph->GetFilterGraph2()));
}

// With Windows Media the chain ends in an open pin for the writer to connect, not in an encoder
// filter. That pin is the source's own until some filter has to be put behind it.
TEST_F(VideoChainTest, WindowsMediaEndsAtTheSourcePinOrItsFilters)
{
    IPin* pin = AddSource(Picture(64, 48, FRAME_25));
    CRavloBECmVideoSettingWMV* wmv = Choose<CRavloBECmVideoSettingWMV>();
    wmv->iResize_width.value = 64;
    wmv->iResize_height.value = 48;
    ASSERT_EQ(S_OK, stream->BuildChain(pin, nullptr));
    EXPECT_EQ(E_INVALIDARG, stream->ConfigureEncoder(fileFormat.get(), 1, nullptr));
    ComPtr<IPin> output;
    ASSERT_EQ(S_OK, stream->GetOutputPin(&output));
    EXPECT_EQ(pin, output.Get());
    // A new rate puts the corrector at the chain's end.
    fileFormat->bChangeFrameRate.value = true;
    // The source runs at 25 frames per second, so 10 is a real change and brings in the corrector.
    fileFormat->dFrameRate.value = 10;
    ASSERT_EQ(S_OK, stream->ConfigureEncoder(fileFormat.get(), 0, &context));
    ASSERT_EQ(S_OK, stream->GetOutputPin(&output));
    PIN_INFO info = {};
    ASSERT_EQ(S_OK, output->QueryPinInfo(&info));
    const ComPtr<IBaseFilter> owner(info.pFilter);
    // QueryPinInfo returns pFilter with a reference for the caller. The owner variable holds one
    // of its own, so this one is given back.
    info.pFilter->Release();
    EXPECT_EQ(FilterNamed(graph->GetFilterGraph2(), u"VXFrameRateCorrector").Get(), owner.Get());
}

TEST_F(VideoChainTest, WindowsMediaWithAnOutsideEncoderIsRefused)
{
    IPin* pin = AddSource(Picture(64, 48, FRAME_25));
    // The flag has to be set before BuildChain, which is where the refusal comes from.
    Choose<CRavloBECmVideoSettingWMV>()->bUseExternalEncoder = true;
    EXPECT_EQ(E_INVALIDARG, stream->BuildChain(pin, nullptr));
}

// The first fields go into the settings and the stream, the last ones are expected back in the
// encoder's block.
struct BlockCase {
    const char* name;
    // The rows fit quantizer = 31 - 0.3 * quant: 90 gives 4.0 and 100 gives 1.0. Quant 0 is raised
    // to 1 first, hence 30.7 and not 31.
    ULONG quant;
    float quantizer;
    // When true, the rows leave the height at 0 and it is worked out from the width and the
    // aspect.
    bool keepAspect;
    LONG width;
    LONG height;
    // Goes to SetSourceAspect and wins over the aspect of the source pin: 16:9 turns a width of
    // 640 into 640 * 9 / 16 = 360, although the pin says 4:3. The rows that do not keep the aspect
    // pass -1.
    LONGLONG aspectX;
    LONGLONG aspectY;
    LONG resizeMethod;
    // What the block's resize fields hold.
    INT resize;
    // Sizes go to the nearest multiple of 4, and a tie goes down: 350 becomes 348 and 351 becomes
    // 352. With resizing off both fields are 0, whatever size was asked for.
    INT outWidth;
    INT outHeight;
};

// A 720x576 source of picture aspect 4:3.
const BlockCase BlockCases[] = {
    {"QuantNinety", 90, 4.0f, false, 720, 576, -1, -1, ZRV5_RESIZE_NORMAL, 0, 720, 576},
    // The resizer in front already gives the size: the encoder need not resize.
    {"QuantHundred", 100, 1.0f, false, 352, 288, -1, -1, ZRV5_RESIZE_SOFT, 0, 352, 288},
    {"QuantZeroCountsAsOne", 0, 30.7f, false, 350, 351, -1, -1, ZRV5_RESIZE_SHARP, 1, 348, 352},
    {"KeepAspectFourThree", 90, 4.0f, true, 352, 0, 4, 3, ZRV5_RESIZE_NORMAL, 1, 352, 264},
    {"KeepAspectSixteenNine", 90, 4.0f, true, 640, 0, 16, 9, ZRV5_RESIZE_NORMAL, 1, 640, 360},
    {"ResizeOff", 90, 4.0f, false, 352, 288, -1, -1, ZRV5_RESIZE_OFF, 0, 0, 0},
};

class Zrv5BlockTest : public VideoChainTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(Zrv5BlockTest, BlockFieldsComeFromTheSettings)
{
    const BlockCase& c = GetParam();
    IPin* pin = AddSource(PictureWithAspect(720, 576, FRAME_25, 4, 3));
    CRavloBECmVideoSettingZRV5* zrv5 = Choose<CRavloBECmVideoSettingZRV5>();
    zrv5->dwQuant.value = c.quant;
    zrv5->bKeepAspectRatio.value = c.keepAspect;
    zrv5->iResize_width.value = c.width;
    zrv5->iResize_height.value = c.height;
    zrv5->eResize_method.SelectByValue(c.resizeMethod);
    // This value and the next are unusual on purpose of comparison: a number that lands in the
    // wrong field of the block cannot pass for the right one.
    zrv5->iBitrate.value = 777;
    zrv5->iKFInterval.value = 123;
    zrv5->bBFrames.value = true;
    zrv5->iNumBFrames.value = 2;
    zrv5->bQuarterpel.value = true;
    zrv5->bUseQuant.value = false;
    zrv5->dRCDeviation.value = 0.25;
    stream->SetSourceAspect(c.aspectX, c.aspectY);
    ASSERT_EQ(S_OK, stream->BuildChain(pin, nullptr));
    ASSERT_EQ(S_OK, stream->ConfigureEncoder(fileFormat.get(), 0, &context));
    const Zrv5EncoderBlock block = EncoderBlock();
    EXPECT_EQ(5, block.version);
    // Settings the test leaves alone are compared through their selected values, so a changed
    // default does not break the test while a mixed-up field does.
    EXPECT_EQ(zrv5->profile.GetSelectedValue(nullptr), block.profile);
    EXPECT_EQ(zrv5->quantizationMode.GetSelectedValue(nullptr), block.quantizationMode);
    EXPECT_EQ(1, block.bFrames);
    EXPECT_EQ(2, block.numBFrames);
    EXPECT_EQ(ZRV5_PASS_SINGLE, block.pass);
    // The quantizer is filled in even when its use is switched off, which is why the next checks
    // still expect it.
    EXPECT_EQ(0, block.useQuantizer);
    EXPECT_EQ(777, block.kilobits);
    EXPECT_NEAR(c.quantizer, block.quantizer, 1e-4);
    // No statistics file was prepared, and a single pass needs none.
    EXPECT_STREQ("", block.statisticsPath);
    EXPECT_EQ(zrv5->quality.GetSelectedValue(nullptr), block.quality);
    EXPECT_EQ(123, block.keyFrameInterval);
    // No setting made here feeds this field, nor the other two constants below.
    EXPECT_EQ(127, block.constant308);
    EXPECT_EQ(1, block.quarterPel);
    EXPECT_EQ(zrv5->interlaced.GetSelectedValue(nullptr), block.interlaced);
    EXPECT_EQ(c.resize, block.resize);
    EXPECT_EQ(c.resizeMethod, block.resizeMethod);
    EXPECT_EQ(c.outWidth, block.resizeWidth);
    EXPECT_EQ(c.outHeight, block.resizeHeight);
    EXPECT_EQ(zrv5->fourcc.GetSelectedValue(nullptr), block.fourcc);
    // 0.25 has an exact binary form, so the step from double to float loses nothing.
    EXPECT_FLOAT_EQ(0.25f, block.rcDeviation);
    EXPECT_EQ(zrv5->psychovisualLevel.GetSelectedValue(nullptr), block.psychovisualLevel);
    EXPECT_EQ(1, block.constant400);
    EXPECT_EQ(1, block.constant404);
    EXPECT_EQ(zrv5->contentType.GetSelectedValue(nullptr), block.contentType);
}

INSTANTIATE_TEST_SUITE_P(Cases, Zrv5BlockTest, ::testing::ValuesIn(BlockCases),
                         [](const ::testing::TestParamInfo<BlockCase>& info) { return info.param.name; });

TEST_F(VideoChainTest, SecondPassSendsTheFirstPassBlockAgain)
{
    IPin* pin = AddSource(Picture(64, 48, FRAME_25));
    CRavloBECmVideoSettingZRV5* zrv5 = ChooseZrv5(64, 48);
    zrv5->iBitrate.value = 500;
    ASSERT_EQ(S_OK, stream->BuildChain(pin, nullptr));
    ASSERT_EQ(S_OK, stream->PrepareStatisticsFile(OutputPath("") + "/"));
    ASSERT_EQ(S_OK, stream->ConfigureEncoder(fileFormat.get(), 1, nullptr));
    // A copy taken before pass 2, so that the two blocks can be compared afterwards.
    const Zrv5EncoderBlock first = EncoderBlock();
    EXPECT_EQ(ZRV5_PASS_FIRST, first.pass);
    EXPECT_EQ(stream->GetStatisticsPath(), first.statisticsPath);
    // Changed between the passes on purpose: pass 2 must still send 500, since it repeats the
    // block of pass 1 with only the pass checked as different.
    zrv5->iBitrate.value = 900;
    ASSERT_EQ(S_OK, stream->ConfigureEncoder(fileFormat.get(), 2, nullptr));
    const Zrv5EncoderBlock second = EncoderBlock();
    EXPECT_EQ(ZRV5_PASS_SECOND, second.pass);
    EXPECT_EQ(500, second.kilobits);
    EXPECT_STREQ(first.statisticsPath, second.statisticsPath);
}

TEST_F(VideoChainTest, StatisticsFileIsNamedOnceAndDeletedWithTheStream)
{
    const std::string folder = OutputPath("") + "/";
    ASSERT_EQ(S_OK, stream->PrepareStatisticsFile(folder));
    // Copied, not referenced, because the path is needed after the stream is gone.
    const std::string path = stream->GetStatisticsPath();
    EXPECT_EQ(0u, path.rfind(folder + "video", 0));
    // The name adds 5 characters for "video", then 36 and 4 more, so 45 on top of the folder.
    EXPECT_EQ(folder.size() + 5 + 36 + 4, path.size());
    EXPECT_EQ(S_FALSE, stream->PrepareStatisticsFile(folder));
    EXPECT_EQ(path, stream->GetStatisticsPath());
    // PrepareStatisticsFile only settles the name. The test creates the file itself, so that the
    // stream's destructor has something to delete.
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, file);
    std::fclose(file);
    stream.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(VideoChainTest, OverlongStatisticsFolderFallsBack)
{
    // The folder has 251 characters and the name would add 45, making 296. The answer is S_FALSE,
    // not a failure, and a usable path in the root of drive C is set instead.
    ASSERT_EQ(S_FALSE, stream->PrepareStatisticsFile(std::string(250, 'x') + "/"));
    const std::string& path = stream->GetStatisticsPath();
    EXPECT_EQ(0u, path.rfind("c:\\video{", 0)) << path;
    EXPECT_EQ(std::string("}.log"), path.substr(path.size() - 5));
}

TEST(FlvEncoderDocTest, TextHasTheKeysInByteOrder)
{
    ZRV5x2FLVEncoderDoc doc;
    doc.sTempFileName = u"/tmp/video.log";
    // The fields are set in another order than they are written, so the sorting is really tested:
    // iMax comes before iMin because 'a' sorts before 'i'. The two VBV fields are never set and
    // still appear, as 0.
    doc.iMinGOPInterval = 5;
    doc.iMaxGOPInterval = 50;
    doc.dBitrateVariance = 0.75;
    doc.iQuality = 85;
    doc.iBitrate = 400;
    doc.sEncodingMode = "onepass_abr";
    doc.sMotionEstimationMethod = "normal";
    EXPECT_EQ("<ZRV5x2FLVEncoderDoc dBitrateVariance=\"0.75\" iBitrate=\"400\" iMaxGOPInterval=\"50\" "
              "iMinGOPInterval=\"5\" iQuality=\"85\" iVBVMaxBitrate=\"0\" iVBVMinBitrate=\"0\" "
              "sEncodingMode=\"onepass_abr\" sMotionEstimationMethod=\"normal\" sTempFileName=\"/tmp/video.log\"/>",
              SaveToXmlString(&doc));
}

} // namespace
} // namespace writertest
