// The audio stream chain on the real encoder, transformer and normaliser
// modules, fed by a filter whose pin offers chosen PCM formats.

#include "SourceTestFilters.h"
#include "WriterTestSupport.h"

#include "Ravlo2/Engine/GraphUtilities.h"
#include "Ravlo2/Engine/Streams/CRavloBEBaseAudioStream.h"
#include "Ravlo2/Settings/CRavloBECmVideoSettings.h"

#include "Filters/VxLameWrapper/LameEncoderConfig.h"
#include "Filters/VxOggVorbisEncoder/VorbisEncoderConfig.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace writertest {
namespace {

// A test calls AddSource, then Choose, then BuildChain on the returned pin, and checks the links
// by looking filters up by name in the graph.
class AudioChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSettingsClasses();
        // Starts as a failure, so a constructor that leaves it unset fails the assertion below.
        HRESULT hr = E_FAIL;
        graph = std::make_unique<CRavloGraph>(&hr);
        ASSERT_EQ(S_OK, hr);
        stream = std::make_unique<CRavloBEBaseAudioStream>(graph.get());
    }
    void TearDown() override
    {
        // The stream was given the graph as a raw pointer, so it goes first, while the graph and
        // its filters still exist.
        stream.reset();
        graph->RemoveAllFilters();
    }

    IPin* AddSource(std::vector<MediaType> types)
    {
        // Copied before the list is moved into the filter. Tests pass this first format to
        // BuildChain as the type of the source.
        offered = types.front();
        source = OfferingFilter::Create({std::move(types)});
        EXPECT_EQ(S_OK, graph->GetGraphBuilder()->AddFilter(source, u"Source"));
        return static_cast<OfferingFilter*>(source.Get())->Output(0);
    }

    // Selects the codec by class name and hands the settings to the stream. The returned pointer
    // leads into those same settings, so a test can still change values up to BuildChain;
    // LameRecordCarriesTheChosenValues relies on this for its bitrate of 192.
    template <class Codec>
    Codec* Choose(int volume = 100)
    {
        auto* settings = new CRavloBECmAudioSettings();
        settings->SelectItem(Codec::kClassName, 0, PSFIND_BY_CLASS_NAME);
        settings->iVolumeLevel.value = volume;
        Codec* codec = ChosenCodec<Codec>(*settings);
        EXPECT_EQ(S_OK, stream->SetSettings(settings));
        return codec;
    }

    // Null when the graph has no filter of that name, which is how tests check that a stage was
    // left out.
    ComPtr<IBaseFilter> Named(const char16_t* name) { return FilterNamed(graph->GetFilterGraph2(), name); }

    // The pin linked to the encoder's input.
    ComPtr<IPin> EncoderPeer()
    {
        ComPtr<IPin> input;
        ComPtr<IPin> peer;
        GetInputPin(Named(u"Audio Encoder"), 0, &input);
        // Without an encoder there is no input pin, and the result stays null.
        if (input)
            input->ConnectedTo(&peer);
        return peer;
    }

    // Does not look at the format type, so the caller must know that pbFormat holds a
    // WAVEFORMATEX. The reference is good only until the media type is freed.
    static const WAVEFORMATEX& Format(const AM_MEDIA_TYPE& type)
    {
        return *reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
    }

    std::unique_ptr<CRavloGraph> graph;
    std::unique_ptr<CRavloBEBaseAudioStream> stream;
    ComPtr<IBaseFilter> source;
    MediaType offered;
    // Only its address matters: ConfigureEncoder answers E_POINTER to null.
    int context = 0;
};

TEST_F(AudioChainTest, AacDefaultsGetATransformerToTheirRate)
{
    IPin* pin = AddSource({WaveType(1, MEDIASUBTYPE_PCM, 2, 44100)});
    Choose<CRavloBECmAudioSettingsAACEncoder>();
    ASSERT_EQ(S_OK, stream->BuildChain(&offered, pin));
    ASSERT_NE(nullptr, Named(u"AudioTransformer").Get());
    // The source runs at 44100 Hz and the AAC settings start at 32000, so the rate has to be
    // converted ahead of the encoder.
    EXPECT_EQ(32000u, Format(stream->GetBuiltType()).nSamplesPerSec);
    EXPECT_EQ(2, Format(stream->GetBuiltType()).nChannels);
    // The chain is already there; a second build reports S_FALSE instead of adding filters again.
    EXPECT_EQ(S_FALSE, stream->BuildChain(&offered, pin));
}

TEST_F(AudioChainTest, MatchingLameDefaultsLinkStraightToTheEncoder)
{
    IPin* pin = AddSource({WaveType(1, MEDIASUBTYPE_PCM, 2, 44100)});
    Choose<CRavloBECmAudioSettingsLameEncoder>();
    ASSERT_EQ(S_OK, stream->BuildChain(&offered, pin));
    EXPECT_EQ(nullptr, Named(u"AudioTransformer").Get());
    // The peer is the source's own pin, so nothing at all sits between source and encoder.
    EXPECT_EQ(pin, EncoderPeer().Get());
}

TEST_F(AudioChainTest, VolumeLevelPutsTheNormaliserInFront)
{
    IPin* pin = AddSource({WaveType(1, MEDIASUBTYPE_PCM, 2, 44100)});
    // Rate and channels match as in the test above; the level of 150 instead of 100 is the one
    // reason for an extra filter.
    Choose<CRavloBECmAudioSettingsLameEncoder>(150);
    ASSERT_EQ(S_OK, stream->BuildChain(&offered, pin));
    const ComPtr<IBaseFilter> normalizer = Named(u"Audio Normalizer");
    ASSERT_NE(nullptr, normalizer.Get());
    PIN_INFO info = {};
    ASSERT_EQ(S_OK, EncoderPeer()->QueryPinInfo(&info));
    EXPECT_EQ(normalizer.Get(), info.pFilter);
    // QueryPinInfo returns the filter with a reference that the caller must release.
    info.pFilter->Release();
}

TEST_F(AudioChainTest, LameRecordCarriesTheChosenValues)
{
    IPin* pin = AddSource({WaveType(1, MEDIASUBTYPE_PCM, 2, 44100)});
    auto* lame = Choose<CRavloBECmAudioSettingsLameEncoder>();
    ASSERT_EQ(S_OK, lame->vBitrate.SelectValue(192));
    ASSERT_EQ(S_OK, lame->vSampletrate.SelectValue(32000));
    ASSERT_EQ(S_OK, lame->eStereoMode.SelectByValue(AUDIOSTEREOMODE_MONO));
    ASSERT_EQ(S_OK, stream->BuildChain(&offered, pin));
    // The channel count is settled by BuildChain, before the encoder is configured.
    EXPECT_EQ(1, Format(stream->GetBuiltType()).nChannels);
    ASSERT_EQ(S_OK, stream->ConfigureEncoder(&context));
    ComPtr<LameEncoderConfig> config;
    ASSERT_EQ(S_OK, Named(u"Audio Encoder").As(IID_LameEncoderConfig, &config));
    BE_CONFIG record = {};
    // The caller states the record's kind and size before GetConfig fills in the rest.
    record.dwConfig = BE_CONFIG_LAME;
    record.dwStructSize = sizeof(record);
    ASSERT_EQ(S_OK, config->GetConfig(&record));
    EXPECT_EQ(331u, record.dwStructSize);
    EXPECT_EQ(1u, record.dwStructVersion);
    EXPECT_EQ(32000u, record.dwSampleRate);
    EXPECT_EQ(BE_MP3_MODE_MONO, record.nMode);
    EXPECT_EQ(192u, record.dwBitrate);
    EXPECT_EQ(E_POINTER, stream->ConfigureEncoder(nullptr));
}

// The source prefers 24-bit samples but offers 16-bit ones too. The link must use the second
// format with its 6 channels and 48000 Hz untouched, and the transformer then reduces that to the
// 8000 Hz mono that AMR takes.
TEST_F(AudioChainTest, WideSamplesReachTheNextFilterAsSixteenBitPcm)
{
    IPin* pin = AddSource({WaveType(1, MEDIASUBTYPE_PCM, 6, 48000, 24), WaveType(1, MEDIASUBTYPE_PCM, 6, 48000, 16)});
    Choose<CRavloBECmAudioSettingsAMREncoder>();
    ASSERT_EQ(S_OK, stream->BuildChain(&offered, pin));
    ComPtr<IPin> input;
    ASSERT_EQ(S_OK, GetInputPin(Named(u"AudioTransformer"), 0, &input));
    AM_MEDIA_TYPE linked = {};
    ASSERT_EQ(S_OK, input->ConnectionMediaType(&linked));
    EXPECT_EQ(6, Format(linked).nChannels);
    EXPECT_EQ(48000u, Format(linked).nSamplesPerSec);
    EXPECT_EQ(16, Format(linked).wBitsPerSample);
    // ConnectionMediaType allocated the format block, so it is freed here, after the last read
    // through Format.
    FreeMediaType(linked);
    EXPECT_EQ(8000u, Format(stream->GetBuiltType()).nSamplesPerSec);
    EXPECT_EQ(1, Format(stream->GetBuiltType()).nChannels);
}

// PCM settings equal to the source's format need no further filter, so the chain's output is the
// source pin itself. Even a volume of 150 adds no normaliser in this case.
TEST_F(AudioChainTest, MatchingPcmEndsAtTheSourcePin)
{
    IPin* pin = AddSource({WaveType(1, MEDIASUBTYPE_PCM, 2, 44100)});
    auto* pcm = Choose<CRavloBECmAudioSettingsPCMEncoder>(150);
    ASSERT_EQ(S_OK, pcm->vSampletrate.SelectValue(44100));
    ASSERT_EQ(S_OK, pcm->eStereoMode.SelectByValue(AUDIOSTEREOMODE_STEREO));
    ASSERT_EQ(S_OK, stream->BuildChain(&offered, pin));
    ComPtr<IPin> output;
    ASSERT_EQ(S_OK, stream->GetOutputPin(&output));
    EXPECT_EQ(pin, output.Get());
    EXPECT_EQ(nullptr, Named(u"Audio Normalizer").Get());
}

TEST_F(AudioChainTest, OggQualityModeSendsOnlyTheBestQuality)
{
    IPin* pin = AddSource({WaveType(1, MEDIASUBTYPE_PCM, 2, 44100)});
    auto* ogg = Choose<CRavloBECmAudioSettingsOGGEncoder>();
    ASSERT_EQ(S_OK, ogg->vSampletrate.SelectValue(44100));
    ASSERT_EQ(S_OK, ogg->eBitrateMode.SelectByValue(AUDIOBITRATEMODE_QBR));
    ogg->nQuality.value = 20;
    ASSERT_EQ(S_OK, stream->BuildChain(&offered, pin));
    ASSERT_EQ(S_OK, stream->ConfigureEncoder(&context));
    ComPtr<VorbisEncoderConfig> config;
    ASSERT_EQ(S_OK, Named(u"Audio Encoder").As(IID_VorbisEncoderConfig, &config));
    INT values[6] = {};
    ASSERT_EQ(S_OK, config->GetBitrates(&values[0], &values[1], &values[2], &values[3], &values[4], &values[5]));
    // In quality mode the first three values are -1 and the fourth carries 1000; the last two are
    // not checked.
    EXPECT_EQ(-1, values[0]);
    EXPECT_EQ(-1, values[1]);
    EXPECT_EQ(-1, values[2]);
    EXPECT_EQ(1000, values[3]);
}

TEST_F(AudioChainTest, G726EncodesNarrowbandMono)
{
    IPin* pin = AddSource({WaveType(1, MEDIASUBTYPE_PCM, 2, 44100)});
    Choose<CRavloBECmAudioSettingsG726Encoder>();
    ASSERT_EQ(S_OK, stream->BuildChain(&offered, pin));
    ASSERT_EQ(S_OK, stream->ConfigureEncoder(&context));
    ComPtr<IPin> output;
    ASSERT_EQ(S_OK, stream->GetOutputPin(&output));
    AM_MEDIA_TYPE* type = nullptr;
    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(S_OK, output->EnumMediaTypes(&types));
    // Next allocates the structure and its format block, hence DeleteMediaType below, which frees
    // both, and not FreeMediaType.
    ASSERT_EQ(S_OK, types->Next(1, &type, nullptr));
    EXPECT_EQ(0x45, Format(*type).wFormatTag);
    // Stereo at 44100 Hz went in, so both the rate and the channels were reduced on the way to the
    // encoder.
    EXPECT_EQ(8000u, Format(*type).nSamplesPerSec);
    EXPECT_EQ(1, Format(*type).nChannels);
    DeleteMediaType(type);
}

TEST_F(AudioChainTest, RefusedSettings)
{
    IPin* pin = AddSource({WaveType(1, MEDIASUBTYPE_PCM, 2, 44100)});
    Choose<CRavloBECmAudioSettingsWMAEncoder>()->bUseExternalEncoder = true;
    EXPECT_EQ(E_INVALIDARG, stream->BuildChain(&offered, pin));
    EXPECT_EQ(E_INVALIDARG, stream->BuildChain(nullptr, pin));

    // Settings without a selected codec are accepted here and refused only when the chain is
    // built.
    EXPECT_EQ(S_OK, stream->SetSettings(new CRavloBECmAudioSettings()));
    EXPECT_EQ(E_POINTER, stream->BuildChain(&offered, pin));
    CRavloBECmVideoSettings video;
    // The settings must be of the audio class; others are turned down at once.
    EXPECT_EQ(E_INVALIDARG, stream->SetSettings(&video));
    EXPECT_EQ(E_POINTER, stream->SetSettings(nullptr));
}

} // namespace
} // namespace writertest
