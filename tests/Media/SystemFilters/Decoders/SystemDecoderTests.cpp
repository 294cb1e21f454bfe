// The platform's own decoders: the ACM and DMO wrappers, the MJPEG and AVI
// decompressors and the DV video decoder decode their streams completely,
// take what they should and refuse the rest.

#include "DecoderTestCase.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Mapper/FilterMapper.h"
#include "Media/SystemFilters/AcmWrapper/AcmWrapper.h"
#include "Media/SystemFilters/AviDecompressor/AviDecompressor.h"
#include "Media/SystemFilters/DmoWrapper/DmoWrapper.h"
#include "Media/SystemFilters/DvVideoDecoder/DvVideoDecoder.h"
#include "Media/SystemFilters/MjpegDecompressor/MjpegDecompressor.h"

namespace DecoderTest {
namespace {

// ComTest already brings the GoogleTest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add that base a second time.
class SystemDecodeTest : public ComTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(SystemDecodeTest, DecodesEveryFrameFfprobeFinds)
{
    ExpectWholeStreamDecoded(GetParam());
}

// The media type picks the stream inside the clip, so one file can serve several rows: AviXvidMp3
// gives its audio to the ACM wrapper and its video to the AVI decompressor. The MJPEG clip runs
// through two different decoders.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, SystemDecodeTest,
    ::testing::Values(DecodeCase{"acm_mp3", Fixture::AviXvidMp3, AVMEDIA_TYPE_AUDIO, CLSID_ACMWrapper},
                      DecodeCase{"mjpeg", Fixture::AviMjpegPcm, AVMEDIA_TYPE_VIDEO, CLSID_MjpegDec},
                      DecodeCase{"avi_decompressor_mjpeg", Fixture::AviMjpegPcm, AVMEDIA_TYPE_VIDEO, CLSID_AVIDec},
                      DecodeCase{"avi_decompressor_xvid", Fixture::AviXvidMp3, AVMEDIA_TYPE_VIDEO, CLSID_AVIDec},
                      DecodeCase{"avi_decompressor_mp43", Fixture::AviMsmpeg4v3, AVMEDIA_TYPE_VIDEO, CLSID_AVIDec},
                      DecodeCase{"dv", Fixture::AviDvPcm, AVMEDIA_TYPE_VIDEO, CLSID_DVVideoCodec}),
    [](const auto& info) { return std::string(info.param.name); });

// Names a stream, by clip and media type, and a decoder that must not connect to it.
struct RefusalCase {
    const char* name;
    Fixture fixture;
    AVMediaType kind;
    CLSID decoder;
};

class SystemRefusalTest : public ComTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SystemRefusalTest, RefusesWhatItShouldNotDecode)
{
    const RefusalCase& refusal = GetParam();
    // The chain tries the connection while it is being built and Status() reports how that went,
    // so nothing is decoded. The exact code matters: a missing clip or an unregistered class would
    // also fail, but not as a refused type.
    DecoderChain chain(FixturePath(refusal.fixture), refusal.kind, refusal.decoder);
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, chain.Status());
}

// The last row uses the same WMV stream that DmoWrapperTest decodes. The difference is the missing
// Init call: without a decoder object the wrapper has nothing that could accept a type.
INSTANTIATE_TEST_SUITE_P(
    Types, SystemRefusalTest,
    ::testing::Values(
        // A PCM stream never gets the ACM wrapper as its decoder.
        RefusalCase{"acm_takes_no_pcm", Fixture::AviMjpegPcm, AVMEDIA_TYPE_AUDIO, CLSID_ACMWrapper},
        RefusalCase{"acm_takes_no_aac", Fixture::Mp4H264AacShort, AVMEDIA_TYPE_AUDIO, CLSID_ACMWrapper},
        RefusalCase{"avi_decompressor_takes_no_audio", Fixture::AviXvidMp3, AVMEDIA_TYPE_AUDIO, CLSID_AVIDec},
        RefusalCase{"mjpeg_takes_no_dv", Fixture::AviDvPcm, AVMEDIA_TYPE_VIDEO, CLSID_MjpegDec},
        RefusalCase{"dv_takes_no_mjpeg", Fixture::AviMjpegPcm, AVMEDIA_TYPE_VIDEO, CLSID_DVVideoCodec},
        RefusalCase{"dmo_takes_nothing_before_init", Fixture::AsfWmv2Wma2Short, AVMEDIA_TYPE_VIDEO, CLSID_DMOWrapperFilter}),
    [](const auto& info) { return std::string(info.param.name); });

using SystemDecoderTest = ComTest;

TEST_F(SystemDecoderTest, AviDecompressorRefusesUncompressedPictures)
{
    ComPtr<IBaseFilter> decoder;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_AVIDec, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     decoder.ReleaseAndGetVoidAddressOf()));
    // A complete header for a 64 by 48 picture of 24 bits, so that the refusal is about the
    // uncompressed format and not about a half-filled structure.
    VIDEOINFOHEADER info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 64;
    info.bmiHeader.biHeight = 48;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    MediaType rgb(MEDIATYPE_Video, MEDIASUBTYPE_RGB24, FORMAT_VideoInfo);
    ASSERT_EQ(S_OK, rgb.SetFormat(&info, sizeof info));
    // QueryAccept may refuse with S_FALSE, which counts as success for FAILED(), so the check is
    // against S_OK itself.
    EXPECT_NE(S_OK, PinOf(decoder, PINDIR_INPUT)->QueryAccept(&rgb));
}

// The dmo and category values go to Init together; fixture and kind choose the stream that the
// resulting decoder is fed.
struct DmoCase {
    const char* name;
    CLSID dmo;
    GUID category;
    Fixture fixture;
    AVMediaType kind;
};

class DmoWrapperTest : public ComTest, public ::testing::WithParamInterface<DmoCase> {};

TEST_P(DmoWrapperTest, InitChoosesTheDecoderObjectAndItDecodesItsStream)
{
    const DmoCase& dmo = GetParam();
    const std::string path = FixturePath(dmo.fixture);
    ASSERT_FALSE(path.empty());
    ComPtr<PacketPusher> pusher(new PacketPusher(path, dmo.kind));
    ComPtr<SampleRecorder> recorder(new SampleRecorder);
    ComPtr<IBaseFilter> wrapper;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_DMOWrapperFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     wrapper.ReleaseAndGetVoidAddressOf()));
    ComPtr<IDMOWrapperFilter> init;
    ASSERT_EQ(S_OK, wrapper.As(IID_IDMOWrapperFilter, &init));
    // Init has to come before the connection, because the decoder object it creates decides which
    // input types the wrapper takes.
    ASSERT_EQ(S_OK, init->Init(dmo.dmo, dmo.category));
    ComPtr<IPin> in = PinOf(wrapper, PINDIR_INPUT);
    ComPtr<IPin> out = PinOf(wrapper, PINDIR_OUTPUT);
    // The input is joined with the exact type of the stream, while the output below passes no type
    // and leaves the choice to the two pins.
    ASSERT_EQ(S_OK, pusher->Out()->Connect(in, &pusher->Type()));
    // Once the input is connected the decoder object can no longer be exchanged, not even for the
    // same one.
    EXPECT_EQ(VFW_E_ALREADY_CONNECTED, init->Init(dmo.dmo, dmo.category));
    ASSERT_EQ(S_OK, out->Connect(recorder->In(), nullptr));

    // Listed from the last filter to the first. Each receiver is running before the filter that
    // feeds it, so the first sample finds the chain ready, and stopping in the same order ends the
    // receivers before their senders. The array only borrows the pointers; the ComPtrs above own
    // the filters.
    IBaseFilter* const chain[] = {recorder.Get(), wrapper.Get(), pusher.Get()};
    for (IBaseFilter* filter : chain)
        ASSERT_EQ(S_OK, filter->Run(0));
    ASSERT_EQ(S_OK, pusher->Push());
    // End of stream travels behind the last sample, so waiting for it makes sure that the whole
    // stream has arrived before the filters are stopped and the samples are counted.
    ASSERT_TRUE(recorder->WaitForEndOfStream());
    for (IBaseFilter* filter : chain)
        filter->Stop();

    const long long expected = ProbedUnits(path, dmo.kind);
    long long delivered = static_cast<long long>(recorder->Record().samples.size());
    // Video counts one sample per picture, but an audio sample holds many sample frames, so audio
    // is counted as bytes divided by the block size. With 16-bit stereo, nBlockAlign is 4 and
    // 176,400 bytes are 44,100 frames.
    if (dmo.kind == AVMEDIA_TYPE_AUDIO)
        delivered = recorder->Record().bytes / recorder->ConnectedType().FormatAs<WAVEFORMATEX>()->nBlockAlign;
    // The count may be off in either direction by the tolerance for this kind of stream.
    EXPECT_NEAR(static_cast<double>(expected), static_cast<double>(delivered),
                static_cast<double>(Tolerance(dmo.kind)));

    // Disconnect releases only the pin it is called on, so both ends of each connection need a
    // call, and the filters must be stopped by then. Connected pins hold references to each other,
    // which would otherwise keep the filters alive.
    out->Disconnect();
    recorder->In()->Disconnect();
    pusher->Out()->Disconnect();
    in->Disconnect();
}

// The wmv and wma rows read the same file; the kind selects the video stream for one and the audio
// stream for the other.
INSTANTIATE_TEST_SUITE_P(DecoderObjects, DmoWrapperTest,
                         ::testing::Values(DmoCase{"wmv", CLSID_WmvDecoderDmo, DMOCATEGORY_VIDEO_DECODER,
                                                   Fixture::AsfWmv2Wma2Short, AVMEDIA_TYPE_VIDEO},
                                           DmoCase{"wma", CLSID_WmaDecoderDmo, DMOCATEGORY_AUDIO_DECODER,
                                                   Fixture::AsfWmv2Wma2Short, AVMEDIA_TYPE_AUDIO},
                                           DmoCase{"mpeg43", CLSID_Mpeg43DecoderDmo, DMOCATEGORY_VIDEO_DECODER,
                                                   Fixture::AviMsmpeg4v3, AVMEDIA_TYPE_VIDEO}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemDecoderTest, DmoWrapperRefusesAnUnknownDecoderObject)
{
    ComPtr<IDMOWrapperFilter> wrapper;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_DMOWrapperFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IDMOWrapperFilter,
                                     wrapper.ReleaseAndGetVoidAddressOf()));
    // The ACM wrapper is a real class, but a filter and not a decoder object, so Init does not
    // find it. The failed call leaves the wrapper usable, as the next Init on the same object
    // shows.
    EXPECT_EQ(REGDB_E_CLASSNOTREG, wrapper->Init(CLSID_ACMWrapper, DMOCATEGORY_VIDEO_DECODER));
    // The Mpeg4 v1/v2 object takes its own family and nothing else.
    ASSERT_EQ(S_OK, wrapper->Init(CLSID_Mpeg4DecoderDmo, DMOCATEGORY_VIDEO_DECODER));
    ComPtr<PacketPusher> mp43(new PacketPusher(FixturePath(Fixture::AviMsmpeg4v3), AVMEDIA_TYPE_VIDEO));
    // Without a readable stream there would be no real type to offer, and the refusal below would
    // prove nothing.
    ASSERT_TRUE(mp43->Valid());
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(S_OK, wrapper.As(IID_IBaseFilter, &filter));
    EXPECT_NE(S_OK, PinOf(filter, PINDIR_INPUT)->QueryAccept(&mp43->Type()));
}

// The merit is compared exactly, because Intelligent Connect tries filters in order of merit and a
// changed value changes which decoder is picked.
struct BuiltinCase {
    const char* name;
    CLSID clsid;
    DWORD merit;
    GUID majortype;
    GUID subtype;
};

class SystemRegistrationTest : public ComTest, public ::testing::WithParamInterface<BuiltinCase> {};

TEST_P(SystemRegistrationTest, MapperKnowsTheBuiltinDecoder)
{
    const BuiltinCase& expected = GetParam();
    const std::optional<RegisteredFilter> found = FilterMapper::Instance().FindFilter(expected.clsid);
    // Has to be an ASSERT: the lines below look into the entry, which an empty result does not
    // have.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(expected.merit, found->merit);
    EXPECT_TRUE(found->AcceptsInput(expected.majortype, expected.subtype));
}

// Both CLSID_MjpegDec and CLSID_AVIDec can decode MJPEG. MERIT_NORMAL against MERIT_UNLIKELY puts
// the dedicated decoder first and leaves the general one as the fallback.
INSTANTIATE_TEST_SUITE_P(
    Classes, SystemRegistrationTest,
    ::testing::Values(BuiltinCase{"acm", CLSID_ACMWrapper, MERIT_UNLIKELY, MEDIATYPE_Audio, MEDIASUBTYPE_MP3},
                      BuiltinCase{"mjpeg", CLSID_MjpegDec, MERIT_NORMAL, MEDIATYPE_Video, MEDIASUBTYPE_MJPG},
                      BuiltinCase{"avi_decompressor", CLSID_AVIDec, MERIT_UNLIKELY, MEDIATYPE_Video,
                                  MediaSubtypeFromFourCC(MAKEFOURCC('D', 'I', 'V', '3'))},
                      BuiltinCase{"dv", CLSID_DVVideoCodec, MERIT_NORMAL, MEDIATYPE_Video, MEDIASUBTYPE_dvsd}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemDecoderTest, DmoWrapperIsNotOfferedToIntelligentConnect)
{
    // The wrapper can be created by its CLSID but accepts no type until Init, so an automatic
    // search could do nothing with it.
    EXPECT_FALSE(FilterMapper::Instance().FindFilter(CLSID_DMOWrapperFilter).has_value());
}

} // namespace
} // namespace DecoderTest
