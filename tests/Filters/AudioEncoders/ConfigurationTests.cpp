// The private interfaces' answers: what each encoder reports, what it
// refuses with which HRESULT, and which inputs it takes.

#include "AudioEncoderGraph.h"

#include "Filters/VxLameWrapper/LameEncoderConfig.h"
#include "Filters/VxOggVorbisEncoder/VorbisEncoderConfig.h"
#include "Filters/ZRV5AACEncoder/AacEncoderConfig.h"
#include "Filters/ZRV5AMREncoder/AmrEncoderClass.h"
#include "Filters/ZRV5MpegAudioCodec/MpegLayer2EncoderConfig.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using TestSupport::RecordingSink;
using audioenctest::PcmSource;

BE_CONFIG AskedRecord()
{
    BE_CONFIG record;
    std::memset(&record, 0, sizeof record);
    record.dwConfig = BE_CONFIG_LAME;
    record.dwStructVersion = 1;
    record.dwStructSize = sizeof record;
    return record;
}

// An encoder in a graph between a PCM source and a sink, connected on demand.
class Wiring {
public:
    explicit Wiring(REFCLSID encoderClass) : encoder(audioenctest::CreateEncoder(encoderClass))
    {
        CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                         graph.ReleaseAndGetVoidAddressOf());
        if (graph && encoder)
            graph->AddFilter(encoder, u"Audio Encoder");
        sinkFilter = new RecordingSink(audioenctest::IsEncodedAudio);
        sink = sinkFilter;
        if (graph)
            graph->AddFilter(sink, u"Writer");
    }

    HRESULT ConnectInput(const MediaType& type)
    {
        source = new PcmSource(type, std::vector<BYTE>(type.FormatAs<WAVEFORMATEX>()->nBlockAlign * 100u));
        graph->AddFilter(source, u"Source");
        return graph->ConnectDirect(FilterPins(source, PINDIR_OUTPUT).front(), FilterPins(encoder, PINDIR_INPUT).front(),
                                    &type);
    }

    HRESULT ConnectOutput() { return graph->Connect(FilterPins(encoder, PINDIR_OUTPUT).front(), sinkFilter->In()); }

    template <class Config>
    ComPtr<Config> As(REFIID iid)
    {
        ComPtr<Config> config;
        encoder.As(iid, &config);
        return config;
    }

    ComPtr<IGraphBuilder> graph;
    ComPtr<IBaseFilter> encoder;
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> sink;
    RecordingSink* sinkFilter;
};

class EncoderConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(EncoderConfigurationTest, LameReportsDefaultsThatFollowTheInput)
{
    Wiring wiring(CLSID_VxLameWrapper);
    ComPtr<LameEncoderConfig> config = wiring.As<LameEncoderConfig>(IID_LameEncoderConfig);
    ASSERT_TRUE(config);
    EXPECT_EQ(E_POINTER, config->GetConfig(nullptr));
    BE_CONFIG wrongKind = AskedRecord();
    wrongKind.dwConfig = 0;
    EXPECT_EQ(E_INVALIDARG, config->GetConfig(&wrongKind));

    BE_CONFIG unconnected = AskedRecord();
    ASSERT_EQ(S_OK, config->GetConfig(&unconnected));
    EXPECT_EQ(BE_CONFIG_LAME, unconnected.dwConfig);
    EXPECT_EQ(331u, unconnected.dwStructSize);
    EXPECT_EQ(44100u, unconnected.dwSampleRate);
    EXPECT_EQ(BE_MP3_MODE_JSTEREO, unconnected.nMode);
    EXPECT_EQ(128u, unconnected.dwBitrate);

    ASSERT_EQ(S_OK, wiring.ConnectInput(audioenctest::PcmType(22050, 1)));
    BE_CONFIG connected = AskedRecord();
    ASSERT_EQ(S_OK, config->GetConfig(&connected));
    EXPECT_EQ(22050u, connected.dwSampleRate);
    EXPECT_EQ(BE_MP3_MODE_MONO, connected.nMode);
}

// Fields the encoder does not use come back as they were sent.
TEST_F(EncoderConfigurationTest, LameKeepsTheWholeRecord)
{
    Wiring wiring(CLSID_VxLameWrapper);
    ComPtr<LameEncoderConfig> config = wiring.As<LameEncoderConfig>(IID_LameEncoderConfig);
    ASSERT_TRUE(config);
    BE_CONFIG record = AskedRecord();
    ASSERT_EQ(S_OK, config->GetConfig(&record));
    record.dwSampleRate = 32000;
    record.nMode = BE_MP3_MODE_STEREO;
    record.dwBitrate = 256;
    record.bCopyright = TRUE;
    record.nQuality = 7;
    record.btReserved[236] = 0x5A;
    ASSERT_EQ(S_OK, config->SetConfig(record));
    BE_CONFIG back = AskedRecord();
    ASSERT_EQ(S_OK, config->GetConfig(&back));
    EXPECT_EQ(0, std::memcmp(&record, &back, sizeof record));
}

struct LameRefusal {
    const char* name;
    DWORD rate;
    DWORD resampleRate;
    LONG mode;
    DWORD kbps;
    BOOL vbr;
    INT vbrQuality;
    DWORD size;
};

const LameRefusal lameRefusals[] = {
    {"bitrate_mpeg1_lacks", 44100, 0, BE_MP3_MODE_JSTEREO, 144, FALSE, 4, 331},
    {"bitrate_mpeg2_lacks", 22050, 0, BE_MP3_MODE_JSTEREO, 320, FALSE, 4, 331},
    {"bitrate_of_the_input_rate_only", 44100, 22050, BE_MP3_MODE_JSTEREO, 320, FALSE, 4, 331},
    {"rate_mp3_lacks", 44000, 0, BE_MP3_MODE_JSTEREO, 128, FALSE, 4, 331},
    {"unknown_mode", 44100, 0, 4, 128, FALSE, 4, 331},
    {"vbr_quality_beyond_9", 44100, 0, BE_MP3_MODE_JSTEREO, 128, TRUE, 10, 331},
    {"short_record", 44100, 0, BE_MP3_MODE_JSTEREO, 128, FALSE, 4, 330},
};

TEST_F(EncoderConfigurationTest, LameRefusesWhatMp3HasNotAndKeepsTheLastGoodRecord)
{
    Wiring wiring(CLSID_VxLameWrapper);
    ComPtr<LameEncoderConfig> config = wiring.As<LameEncoderConfig>(IID_LameEncoderConfig);
    ASSERT_TRUE(config);
    BE_CONFIG good = AskedRecord();
    ASSERT_EQ(S_OK, config->GetConfig(&good));
    good.dwBitrate = 192;
    ASSERT_EQ(S_OK, config->SetConfig(good));
    for (const LameRefusal& c : lameRefusals) {
        SCOPED_TRACE(c.name);
        BE_CONFIG record = good;
        record.dwSampleRate = c.rate;
        record.dwReSampleRate = c.resampleRate;
        record.nMode = c.mode;
        record.dwBitrate = c.kbps;
        record.bEnableVBR = c.vbr;
        record.nVBRQuality = c.vbrQuality;
        record.dwStructSize = c.size;
        EXPECT_EQ(E_INVALIDARG, config->SetConfig(record));
        BE_CONFIG back = AskedRecord();
        ASSERT_EQ(S_OK, config->GetConfig(&back));
        EXPECT_EQ(192u, back.dwBitrate);
    }
}

TEST_F(EncoderConfigurationTest, VorbisChecksItsRatesAndReportsThem)
{
    Wiring wiring(CLSID_VxOggVorbisEncoder);
    ComPtr<VorbisEncoderConfig> config = wiring.As<VorbisEncoderConfig>(IID_VorbisEncoderConfig);
    ASSERT_TRUE(config);
    INT v[6] = {};
    EXPECT_EQ(E_POINTER, config->GetBitrates(&v[0], &v[1], &v[2], nullptr, &v[4], &v[5]));
    EXPECT_EQ(E_INVALIDARG, config->SetBitrates(160000, 128000, -1, -1));
    EXPECT_EQ(E_INVALIDARG, config->SetBitrates(-1, 128000, 96000, -1));
    EXPECT_EQ(E_INVALIDARG, config->SetBitrates(-1, -1, 192000, -1));
    EXPECT_EQ(E_INVALIDARG, config->SetBitrates(-1, -1, -1, 1001));

    ASSERT_EQ(S_OK, wiring.ConnectInput(audioenctest::PcmType(8000, 1)));
    // libvorbis has no mode this rich for 8 kHz mono.
    EXPECT_EQ(E_INVALIDARG, config->SetBitrates(-1, 900000, -1, -1));
    ASSERT_EQ(S_OK, config->SetBitrates(8000, 16000, 24000, -1));
    ASSERT_EQ(S_OK, config->GetBitrates(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]));
    const INT expected[6] = {8000, 16000, 24000, -1, 8000, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], v[i]) << "value " << i;
}

TEST_F(EncoderConfigurationTest, AacAnswersEveryMethodSlot)
{
    Wiring wiring(CLSID_ZRV5AacEncoder);
    ComPtr<AacEncoderConfig> config = wiring.As<AacEncoderConfig>(IID_AacEncoderConfig);
    ASSERT_TRUE(config);
    EXPECT_EQ(E_INVALIDARG, config->SetBitrate(0));
    EXPECT_EQ(E_INVALIDARG, config->SetQuality(0));
    EXPECT_EQ(E_INVALIDARG, config->SetQuality(101));
    EXPECT_EQ(S_OK, config->SetQuality(1));
    EXPECT_EQ(S_OK, config->SetBitrate(96000));
    EXPECT_EQ(S_OK, config->SetPeakBitrate(-1));
    EXPECT_EQ(E_NOTIMPL, config->SetPeakBitrate(256000));
    EXPECT_EQ(E_NOTIMPL, config->Reserved3());
    EXPECT_EQ(E_NOTIMPL, config->Reserved11());
    EXPECT_EQ(E_NOTIMPL, config->Reserved17());
}

// The version the chain tries first must give way when the input's rate
// belongs to the other one; a bit rate neither version has at that rate fails.
TEST_F(EncoderConfigurationTest, Mp2BitRatesFollowTheVersionOfTheInputRate)
{
    Wiring wiring(CLSID_ZRV5MpegLayer2Encoder);
    ComPtr<MpegLayer2EncoderConfig> config = wiring.As<MpegLayer2EncoderConfig>(IID_MpegLayer2EncoderConfig);
    ASSERT_TRUE(config);
    EXPECT_EQ(S_OK, config->SetLayer(2));
    EXPECT_EQ(E_NOTIMPL, config->SetLayer(1));
    EXPECT_EQ(E_NOTIMPL, config->SetLayer(3));
    EXPECT_EQ(E_INVALIDARG, config->SetLayer(4));
    EXPECT_EQ(E_INVALIDARG, config->SetMpegVersion(3));
    EXPECT_EQ(E_INVALIDARG, config->SetStereoMode(4));
    EXPECT_EQ(E_INVALIDARG, config->SetBitrateMode(0));
    EXPECT_EQ(E_INVALIDARG, config->SetBitrateMode(4));
    EXPECT_EQ(E_NOTIMPL, config->Reserved4());
    EXPECT_EQ(E_NOTIMPL, config->Reserved20());
    // Unconnected, only the version's table counts.
    EXPECT_EQ(S_OK, config->SetMpegVersion(1));
    EXPECT_EQ(E_INVALIDARG, config->SetBitrate(40));
    EXPECT_EQ(S_OK, config->SetBitrate(384));

    ASSERT_EQ(S_OK, wiring.ConnectInput(audioenctest::PcmType(44100, 2)));
    EXPECT_EQ(S_OK, config->SetMpegVersion(2));
    EXPECT_EQ(E_INVALIDARG, config->SetBitrate(128));
    EXPECT_EQ(S_OK, config->SetMpegVersion(1));
    EXPECT_EQ(S_OK, config->SetBitrate(128));

    Wiring low(CLSID_ZRV5MpegLayer2Encoder);
    ComPtr<MpegLayer2EncoderConfig> lowConfig = low.As<MpegLayer2EncoderConfig>(IID_MpegLayer2EncoderConfig);
    ASSERT_EQ(S_OK, low.ConnectInput(audioenctest::PcmType(22050, 2)));
    EXPECT_EQ(S_OK, lowConfig->SetMpegVersion(2));
    EXPECT_EQ(E_INVALIDARG, lowConfig->SetBitrate(192));
    EXPECT_EQ(S_OK, lowConfig->SetMpegVersion(1));
    EXPECT_EQ(E_INVALIDARG, lowConfig->SetBitrate(192));
}

// The chain configures before it connects the output; afterwards the type
// the writer took must not change under it.
TEST_F(EncoderConfigurationTest, ConfigurationIsRefusedOnceTheOutputIsConnected)
{
    struct Case {
        CLSID encoder;
        std::function<HRESULT(Wiring&)> configure;
    };
    const Case cases[] = {
        {CLSID_VxLameWrapper,
         [](Wiring& w) {
             BE_CONFIG record = AskedRecord();
             w.As<LameEncoderConfig>(IID_LameEncoderConfig)->GetConfig(&record);
             return w.As<LameEncoderConfig>(IID_LameEncoderConfig)->SetConfig(record);
         }},
        {CLSID_VxOggVorbisEncoder,
         [](Wiring& w) { return w.As<VorbisEncoderConfig>(IID_VorbisEncoderConfig)->SetBitrates(-1, 96000, -1, -1); }},
        {CLSID_ZRV5AacEncoder, [](Wiring& w) { return w.As<AacEncoderConfig>(IID_AacEncoderConfig)->SetBitrate(96000); }},
        {CLSID_ZRV5MpegLayer2Encoder,
         [](Wiring& w) { return w.As<MpegLayer2EncoderConfig>(IID_MpegLayer2EncoderConfig)->SetBitrate(160); }},
    };
    for (const Case& c : cases) {
        Wiring wiring(c.encoder);
        ASSERT_EQ(S_OK, wiring.ConnectInput(audioenctest::PcmType(44100, 2)));
        EXPECT_EQ(S_OK, c.configure(wiring));
        ASSERT_EQ(S_OK, wiring.ConnectOutput());
        EXPECT_EQ(VFW_E_ALREADY_CONNECTED, c.configure(wiring));
    }
}

struct InputCase {
    const char* name;
    CLSID encoder;
    int rate;
    int channels;
    int bits;
    bool accepted;
};

const InputCase inputCases[] = {
    {"amr_8k_mono", CLSID_ZRV5AmrEncoder, 8000, 1, 16, true},
    {"amr_44k", CLSID_ZRV5AmrEncoder, 44100, 1, 16, false},
    {"amr_stereo", CLSID_ZRV5AmrEncoder, 8000, 2, 16, false},
    {"lame_8_bit", CLSID_VxLameWrapper, 44100, 2, 8, false},
    {"lame_unconfigured_rate_mp3_lacks", CLSID_VxLameWrapper, 96000, 2, 16, false},
    {"vorbis_stereo", CLSID_VxOggVorbisEncoder, 48000, 2, 16, true},
    {"vorbis_six_channels", CLSID_VxOggVorbisEncoder, 48000, 6, 16, false},
    {"aac_six_channels", CLSID_ZRV5AacEncoder, 48000, 6, 16, true},
    {"aac_eight_channels", CLSID_ZRV5AacEncoder, 48000, 8, 16, false},
    {"mp2_rate_layer_ii_lacks", CLSID_ZRV5MpegLayer2Encoder, 11025, 2, 16, false},
    {"mp2_six_channels", CLSID_ZRV5MpegLayer2Encoder, 48000, 6, 16, false},
};

TEST_F(EncoderConfigurationTest, InputsTakeOnly16BitPcmTheCodecCanCode)
{
    for (const InputCase& c : inputCases) {
        SCOPED_TRACE(c.name);
        Wiring wiring(c.encoder);
        ASSERT_TRUE(wiring.encoder);
        const HRESULT hr = wiring.ConnectInput(audioenctest::PcmType(c.rate, c.channels, c.bits));
        if (!c.accepted) {
            EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
            continue;
        }
        ASSERT_EQ(S_OK, hr);
        ASSERT_EQ(S_OK, wiring.ConnectOutput());
    }
}

} // namespace
