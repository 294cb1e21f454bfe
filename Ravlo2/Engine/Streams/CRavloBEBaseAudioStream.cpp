/*
 * Builds the audio branch of a filter graph, from a source pin through optional volume and format
 * conversion to an encoder, or to a plain pin for PCM and WMA. SetSettings comes first, then
 * BuildChain, which picks the codec and connects the filters, then ConfigureEncoder, which hands
 * the chosen settings to the encoder. GetOutputPin gives the end of the chain. BuildChain sets a
 * typed codec pointer such as m_lame, and the later calls choose their branch by it.
 */
#include "Ravlo2/Engine/Streams/CRavloBEBaseAudioStream.h"

#include "Ravlo2/Engine/GraphUtilities.h"
#include "Ravlo2/Engine/Streams/AudioSettingValues.h"
#include "Ravlo2/Engine/Streams/StreamSettingsClass.h"

#include "Filters/VxADPCMCodec/AdpcmCodecConfig.h"
#include "Filters/VxAudioNormalizer/AudioNormalizerConfig.h"
#include "Filters/VxAudioTransform/AudioTransformConfig.h"
#include "Filters/VxLameWrapper/LameEncoderConfig.h"
#include "Filters/ZRV5AACEncoder/AacEncoderConfig.h"
#include "Filters/ZRV5MpegAudioCodec/MpegLayer2EncoderConfig.h"
#include "Filters/VxOggVorbisEncoder/VorbisEncoderConfig.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr LONG NEUTRAL_VOLUME = 100;
constexpr DWORD NARROWBAND_RATE = 8000;
constexpr WORD PCM_BITS = 16;
constexpr LONG OGG_DEFAULT_KILOBITS = 128;
constexpr INT OGG_NOT_SET = -1;
constexpr INT OGG_BEST_QUALITY = 1000;
constexpr INT AAC_VBR_QUALITY = 100;
constexpr INT LAYER2_MPEG1 = 1;
constexpr INT LAYER2_MPEG2 = 2;
constexpr INT LAYER2_LAYER = 2;
constexpr INT LAYER2_CBR = 1;
constexpr INT LAYER2_ABR = 2;
constexpr INT LAYER2_VBR = 3;

WAVEFORMATEX PcmFormat(WORD channels, DWORD rate)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = PCM_BITS;
    // Sixteen bits are two bytes per channel: stereo at 44100 Hz gives a block of 4 bytes and
    // 176400 bytes per second.
    format.nBlockAlign = static_cast<WORD>(channels * 2);
    format.nAvgBytesPerSec = format.nBlockAlign * rate;
    format.cbSize = 0;
    return format;
}

HRESULT SetPcmFormat(MediaType& type, const WAVEFORMATEX& format)
{
    type.subtype = MEDIASUBTYPE_PCM;
    type.formattype = FORMAT_WaveFormatEx;
    type.bFixedSizeSamples = TRUE;
    // The sample size has to agree with the format block set below, which is 4 bytes for 16-bit
    // stereo.
    type.lSampleSize = format.nBlockAlign;
    return type.SetFormat(&format, sizeof(format));
}

LONG BitrateMode(CDSCRavloBECmAudioBitrateMode& mode)
{
    return mode.GetSelectedValue(nullptr);
}

} // namespace

CRavloBEBaseAudioStream::CRavloBEBaseAudioStream(CRavloBaseManager* graph)
    : m_graph(graph), m_transformerClsid(CLSID_VxAudioTransform)
{
}

CRavloBEBaseAudioStream::~CRavloBEBaseAudioStream()
{
    Reset();
}

HRESULT CRavloBEBaseAudioStream::SetSettings(CPSDOM* settings)
{
    if (!settings)
        return E_POINTER;
    // The old settings and filters go before the new object is examined, so settings of the wrong
    // class leave the stream without any.
    Reset();
    auto* audio = SettingsOfClass<CRavloBECmAudioSettings>(settings);
    if (!audio)
        return E_INVALIDARG;
    m_settings.reset(audio);
    return S_OK;
}

CRavloBECmAudioSettings* CRavloBEBaseAudioStream::GetSettings()
{
    // The lock covers only the fetch; the pointer is borrowed and ends with the next Reset.
    CPSAutoLock lock(m_lock);
    return m_settings.get();
}

void CRavloBEBaseAudioStream::RemoveFromGraph(ComPtr<IBaseFilter>& filter)
{
    // The filter is taken out only of the graph it is really in; the reference is dropped in
    // either case.
    if (filter && m_graph && m_graph->GetFilterGraph2()) {
        if (GetFilterGraphRelation(filter, m_graph->GetFilterGraph2()) == S_OK)
            m_graph->GetFilterGraph2()->RemoveFilter(filter);
    }
    filter.Reset();
}

void CRavloBEBaseAudioStream::Reset()
{
    // The codec pointers below lead into these settings, so they have to be cleared along with
    // them or they would dangle.
    m_settings.reset();
    m_lame = nullptr;
    m_amr = nullptr;
    m_ogg = nullptr;
    m_aac = nullptr;
    m_g726 = nullptr;
    m_wma = nullptr;
    m_imaAdpcm = nullptr;
    m_pcm = nullptr;
    m_layer2 = nullptr;
    RemoveFromGraph(m_encoder);
    RemoveFromGraph(m_transformer);
}

// The pin is both input and result: on success it becomes the normalizer's output, and the caller
// connects onwards from there. At level 100 no filter is added and the pin stays as it was, as it
// does on failure.
HRESULT CRavloBEBaseAudioStream::InsertNormalizer(ComPtr<IPin>& upstream)
{
    if (m_volumeLevel == NEUTRAL_VOLUME)
        return S_OK;
    ComPtr<IBaseFilter> normalizer;
    HRESULT hr = m_graph->AddFilterByCLSID(CLSID_VxAudioNormalizer, &normalizer, u"Audio Normalizer");
    ComPtr<IPin> input;
    ComPtr<IPin> output;
    // Each step runs only if the one before succeeded, so the first error code survives to the
    // single check at the end.
    if (SUCCEEDED(hr))
        hr = GetInputPin(normalizer, 0, &input);
    if (SUCCEEDED(hr))
        hr = m_graph->GetGraphBuilder()->ConnectDirect(upstream, input, nullptr);
    if (SUCCEEDED(hr))
        hr = ::GetOutputPin(normalizer, 0, &output);
    ComPtr<IAudioNormalizerLevel> level;
    if (SUCCEEDED(hr))
        hr = normalizer.As(IID_IAudioNormalizerLevel, &level);
    if (SUCCEEDED(hr))
        hr = level->SetLevel(m_volumeLevel);
    if (FAILED(hr))
        return hr;
    upstream = output;
    return S_OK;
}

// Puts a transformer, preceded by the normalizer when the volume calls for one, between the source
// and the encoder. The caller must already have taken any earlier transformer out of the graph,
// because the reference to it is overwritten here.
HRESULT CRavloBEBaseAudioStream::LinkThroughTransformer(REFCLSID clsid, const WCHAR* name, IPin* sourcePin,
                                                        IPin* encoderIn, const MediaType& inputType,
                                                        const MediaType& targetType)
{
    IGraphBuilder* builder = m_graph->GetGraphBuilder();
    HRESULT hr = m_graph->AddFilterByCLSID(clsid, m_transformer.ReleaseAndGetAddressOf(), name);
    ComPtr<IPin> input;
    if (SUCCEEDED(hr))
        hr = GetInputPin(m_transformer, 0, &input);
    ComPtr<IPin> upstream = sourcePin;
    if (SUCCEEDED(hr))
        hr = InsertNormalizer(upstream);
    // The full type is passed so that the link carries exactly this format and the filters do not
    // settle on another.
    if (SUCCEEDED(hr))
        hr = builder->ConnectDirect(upstream, input, &inputType);
    ComPtr<IPin> output;
    if (SUCCEEDED(hr))
        hr = ::GetOutputPin(m_transformer, 0, &output);
    if (FAILED(hr))
        return hr;
    // Demanding the target type on this link is what sets the rate and channels that the
    // transformer must deliver.
    if (encoderIn)
        return builder->ConnectDirect(output, encoderIn, &targetType);
    // Without an encoder there is no link to carry the target type, so it is set on the
    // transformer directly.
    ComPtr<IAudioTransformOutput> config;
    hr = m_transformer.As(IID_IAudioTransformOutput, &config);
    if (FAILED(hr))
        return hr;
    MediaType target(targetType);
    return config->SetOutputType(&target);
}

HRESULT CRavloBEBaseAudioStream::BuildChain(const AM_MEDIA_TYPE* type, IPin* sourcePin)
{
    CPSAutoLock lock(m_lock);
    // The stored type doubles as the mark of a finished chain. It is set only by the last step of
    // either path, so a repeated call changes nothing, while a failed attempt does not block
    // another.
    if (m_builtType.majortype != GUID_NULL)
        return S_FALSE;
    if (!type)
        return E_INVALIDARG;
    if (!m_settings || !sourcePin || !m_graph)
        return E_POINTER;
    // Read ahead of both paths below, since InsertNormalizer compares it with the neutral 100.
    m_volumeLevel = m_settings->iVolumeLevel.GetValue();
    CPSDOM* codec = m_settings->GetItem(static_cast<ULONG>(m_settings->GetChoice()));
    if (!codec)
        return E_POINTER;
    const std::string name = codec->GetClassName();
    CLSID encoderClsid = GUID_NULL;
    // The class name selects the candidate and the cast confirms it; if the cast fails, the search
    // goes on and ends in E_INVALIDARG. WMA and PCM yield GUID_NULL because no encoder filter is
    // created for them.
    if (name == CRavloBECmAudioSettingsLameEncoder::kClassName && (m_lame = dynamic_cast<decltype(m_lame)>(codec)))
        encoderClsid = m_lame->guidEncoder;
    else if (name == CRavloBECmAudioSettingsAMREncoder::kClassName && (m_amr = dynamic_cast<decltype(m_amr)>(codec)))
        encoderClsid = m_amr->guidEncoder;
    else if (name == CRavloBECmAudioSettingsAACEncoder::kClassName && (m_aac = dynamic_cast<decltype(m_aac)>(codec)))
        encoderClsid = m_aac->guidEncoder;
    else if (name == CRavloBECmAudioSettingsOGGEncoder::kClassName && (m_ogg = dynamic_cast<decltype(m_ogg)>(codec)))
        encoderClsid = m_ogg->guidEncoder;
    else if (name == CRavloBECmAudioSettingsG726Encoder::kClassName &&
             (m_g726 = dynamic_cast<decltype(m_g726)>(codec)))
        encoderClsid = m_g726->guidEncoder;
    else if (name == CRavloBECmAudioSettingsWMAEncoder::kClassName && (m_wma = dynamic_cast<decltype(m_wma)>(codec)))
        encoderClsid = GUID_NULL;
    else if (name == CRavloBECmAudioSettingsIMAADPCMEncoder::kClassName &&
             (m_imaAdpcm = dynamic_cast<decltype(m_imaAdpcm)>(codec)))
        encoderClsid = m_imaAdpcm->guidEncoder;
    else if (name == CRavloBECmAudioSettingsPCMEncoder::kClassName && (m_pcm = dynamic_cast<decltype(m_pcm)>(codec)))
        encoderClsid = GUID_NULL;
    else if (name == CRavloBECmAudioSettingsMpegLayer2Encoder::kClassName &&
             (m_layer2 = dynamic_cast<decltype(m_layer2)>(codec)))
        encoderClsid = m_layer2->guidEncoder;
    else
        return E_INVALIDARG;

    HRESULT hr = S_OK;
    if (m_wma) {
        if (m_wma->bUseExternalEncoder)
            return E_INVALIDARG;
        // No encoder is added for WMA, so the source pin is kept for GetOutputPin to hand out when
        // no transformer is needed. PCM does the same below.
        m_wmaPin = sourcePin;
    } else if (!m_encoder) {
        if (m_pcm) {
            m_pcmPin = sourcePin;
        } else {
            // Reached only when no encoder exists yet, so an attempt after a failure reuses the
            // one already in the graph.
            hr = m_graph->AddFilterByCLSID(encoderClsid, m_encoder.ReleaseAndGetAddressOf(), u"Audio Encoder");
            if (FAILED(hr))
                return hr;
        }
    }
    // One codec interface serves both ADPCM variants, so it must be told which format to produce;
    // this happens before its input is connected.
    if (m_imaAdpcm || m_g726) {
        if (!m_encoder)
            return E_INVALIDARG;
        ComPtr<AdpcmCodecConfig> adpcm;
        hr = m_encoder.As(IID_AdpcmCodecConfig, &adpcm);
        if (SUCCEEDED(hr))
            hr = adpcm->SetEncoderFormat(m_imaAdpcm ? WAVE_FORMAT_IMA_ADPCM : WAVE_FORMAT_G726_ADPCM);
        if (FAILED(hr))
            return hr;
    }
    // Stays null for WMA and PCM, which LinkThroughTransformer takes as the sign that no encoder
    // follows.
    ComPtr<IPin> encoderIn;
    if (m_encoder) {
        hr = GetInputPin(m_encoder, 0, &encoderIn);
        if (FAILED(hr))
            return hr;
    }

    MediaType inputType(*type);
    const auto* source = inputType.FormatAs<WAVEFORMATEX>();
    if (!source)
        return E_INVALIDARG;
    // Copied by value, because SetPcmFormat replaces the format block that the pointer refers to.
    const WAVEFORMATEX sourceFormat = *source;
    // Anything but PCM of 8 to 16 bits is requested from the source as 16-bit PCM with the same
    // channels and rate: 24-bit stereo at 48000 Hz becomes 16-bit stereo at 48000 Hz. 8-bit PCM
    // passes here and is converted later by the transformer.
    if (sourceFormat.wFormatTag != WAVE_FORMAT_PCM || sourceFormat.wBitsPerSample < 8 ||
        sourceFormat.wBitsPerSample > 16) {
        hr = SetPcmFormat(inputType, PcmFormat(sourceFormat.nChannels, sourceFormat.nSamplesPerSec));
        if (FAILED(hr))
            return hr;
    }
    // Fetched again, since the format may just have been replaced.
    const WAVEFORMATEX input = *inputType.FormatAs<WAVEFORMATEX>();

    WORD channels = input.nChannels;
    DWORD rate = input.nSamplesPerSec;
    // AMR and G.726 get 8000 Hz mono whatever the source delivers; no rate or stereo setting is
    // consulted.
    if (m_amr || m_g726) {
        rate = NARROWBAND_RATE;
        channels = 1;
    } else {
        // The last branch can rely on m_aac: the codec search has set one pointer, AMR and G.726
        // were handled above, and the others are tested first.
        CDSCRavloBECmLongVector* rates = m_lame     ? &m_lame->vSampletrate
                                         : m_layer2 ? &m_layer2->vSampletrate
                                         : m_ogg    ? &m_ogg->vSampletrate
                                         : m_wma    ? &m_wma->vSampletrate
                                         : m_imaAdpcm ? &m_imaAdpcm->vSampletrate
                                         : m_pcm      ? &m_pcm->vSampletrate
                                                      : &m_aac->vSampletrate;
        CDSCRavloBECmAudioSettingsStereomode* mode = m_lame     ? &m_lame->eStereoMode
                                                     : m_layer2 ? &m_layer2->eStereoMode
                                                     : m_ogg    ? &m_ogg->eStereoMode
                                                     : m_wma    ? &m_wma->eStereoMode
                                                     : m_imaAdpcm ? &m_imaAdpcm->eStereoMode
                                                     : m_pcm      ? &m_pcm->eStereoMode
                                                                  : &m_aac->eStereoMode;
        rate = static_cast<DWORD>(ChosenValue(*rates));
        // If the stereo mode has no entry, AAC gets two channels and the other codecs keep the
        // source's count.
        channels = ChannelsOfStereoMode(*mode, m_aac ? 2 : input.nChannels);
    }
    const WAVEFORMATEX target = PcmFormat(channels, rate);

    // A single difference forces a conversion: stereo at 44100 Hz against a 48000 Hz target
    // differs in rate and in bytes per second, 176400 to 192000. An 8-bit source fails on the
    // sample width.
    const bool same = input.wFormatTag == WAVE_FORMAT_PCM && input.wBitsPerSample == PCM_BITS &&
                      input.nAvgBytesPerSec == target.nAvgBytesPerSec && input.nBlockAlign == target.nBlockAlign &&
                      input.nChannels == target.nChannels && input.nSamplesPerSec == target.nSamplesPerSec;
    // A matching format needs no transformer, so the encoder is linked to the source or to the
    // normalizer. Without an encoder nothing is connected, and the pin kept above serves as the
    // output.
    if (same) {
        if (m_encoder) {
            ComPtr<IPin> upstream = sourcePin;
            hr = InsertNormalizer(upstream);
            if (SUCCEEDED(hr))
                hr = m_graph->GetGraphBuilder()->ConnectDirect(upstream, encoderIn, &inputType);
            if (FAILED(hr))
                return hr;
        }
        return m_builtType.Set(inputType);
    }

    // Takes out a transformer left by an earlier attempt, which would otherwise stay in the graph
    // after its reference is replaced.
    RemoveFromGraph(m_transformer);
    // Starting from a copy of the input type keeps its major type; only the PCM description is
    // exchanged.
    MediaType targetType(inputType);
    hr = SetPcmFormat(targetType, target);
    if (FAILED(hr))
        return hr;
    hr = LinkThroughTransformer(m_transformerClsid, u"AudioTransformer", sourcePin, encoderIn, inputType, targetType);
    // With an encoder, a failed link is tried once more with the standard transformer class.
    // Without one, the first error stands.
    if (FAILED(hr) && m_encoder) {
        RemoveFromGraph(m_transformer);
        hr = LinkThroughTransformer(CLSID_VxAudioTransform, u"AudioTransformerVX", sourcePin, encoderIn, inputType,
                                    targetType);
    }
    if (FAILED(hr))
        return hr;
    return m_builtType.Set(targetType);
}

// BuildChain must have run, because without a codec pointer the result is E_INVALIDARG. AMR,
// G.726, WMA, IMA ADPCM and PCM succeed with no further set-up here.
HRESULT CRavloBEBaseAudioStream::ConfigureEncoder(void* context)
{
    CPSAutoLock lock(m_lock);
    if (!context)
        return E_POINTER;
    if (m_lame)
        return ConfigureLame();
    if (m_layer2)
        return ConfigureLayer2();
    if (m_amr || m_g726)
        return S_OK;
    if (m_aac)
        return ConfigureAac();
    if (m_ogg)
        return ConfigureOgg();
    if (m_wma || m_imaAdpcm || m_pcm)
        return S_OK;
    return E_INVALIDARG;
}

// Reads the encoder's present configuration, replaces the bitrate, sample rate and stereo mode and
// writes the record back, so its other fields keep the encoder's values.
HRESULT CRavloBEBaseAudioStream::ConfigureLame()
{
    ComPtr<LameEncoderConfig> config;
    HRESULT hr = m_encoder.As(IID_LameEncoderConfig, &config);
    if (FAILED(hr))
        return hr;
    BE_CONFIG record;
    std::memset(&record, 0, sizeof(record));
    record.dwConfig = BE_CONFIG_LAME;
    record.dwStructVersion = BE_CONFIG_VERSION;
    record.dwStructSize = sizeof(record);
    hr = config->GetConfig(&record);
    if (FAILED(hr))
        return hr;
    record.dwBitrate = static_cast<DWORD>(ChosenValue(m_lame->vBitrate));
    record.dwSampleRate = static_cast<DWORD>(ChosenValue(m_lame->vSampletrate));
    LONG mode = 0;
    // If there is no entry to choose, the mode just read from the encoder stays.
    if (ChosenStereoMode(m_lame->eStereoMode, &mode))
        record.nMode = mode;
    return config->SetConfig(record);
}

HRESULT CRavloBEBaseAudioStream::ConfigureLayer2()
{
    ComPtr<MpegLayer2EncoderConfig> config;
    HRESULT hr = m_encoder.As(IID_MpegLayer2EncoderConfig, &config);
    if (SUCCEEDED(hr))
        hr = config->SetLayer(LAYER2_LAYER);
    if (SUCCEEDED(hr))
        hr = config->SetMpegVersion(LAYER2_MPEG2);
    if (FAILED(hr))
        return hr;
    HRESULT fallback = S_OK;
    const LONG bitrate = m_layer2->vBitrate.GetValue(&fallback);
    // A missing bitrate ends the set-up here, whereas ConfigureOgg carries on with a default.
    if (FAILED(fallback))
        return E_INVALIDARG;
    // The Layer II bitrate table of MPEG-2 low sampling rates ends at 160 kbit/s and that of
    // MPEG-1 at 384, so a rate refused under the first version is tried again under the other.
    if (FAILED(config->SetBitrate(bitrate))) {
        hr = config->SetMpegVersion(LAYER2_MPEG1);
        if (SUCCEEDED(hr))
            hr = config->SetBitrate(bitrate);
        if (FAILED(hr))
            return hr;
    }
    LONG stereo = 0;
    // A missing or out-of-range mode becomes joint stereo, so SetStereoMode is given only values
    // within the enumeration's limits.
    if (!ChosenStereoMode(m_layer2->eStereoMode, &stereo) || stereo < AUDIOSTEREOMODE_STEREO ||
        stereo > AUDIOSTEREOMODE_MONO)
        stereo = AUDIOSTEREOMODE_JOINT_STEREO;
    hr = config->SetStereoMode(stereo);
    if (FAILED(hr))
        return hr;
    INT mode = LAYER2_CBR;
    switch (BitrateMode(m_layer2->eBitrateMode)) {
    case AUDIOBITRATEMODE_ABR:
        mode = LAYER2_ABR;
        break;
    // Both variable modes share one encoder mode; apart from ABR, anything else stays at constant
    // bitrate.
    case AUDIOBITRATEMODE_VBR:
    case AUDIOBITRATEMODE_QBR:
        mode = LAYER2_VBR;
        break;
    default:
        break;
    }
    return config->SetBitrateMode(mode);
}

HRESULT CRavloBEBaseAudioStream::ConfigureAac()
{
    ComPtr<AacEncoderConfig> config;
    HRESULT hr = m_encoder.As(IID_AacEncoderConfig, &config);
    if (FAILED(hr))
        return hr;
    // The setting counts in thousands, so 128 becomes 128000. Only the CBR and ABR branches use
    // it.
    const INT bitrate = m_aac->vBitrate.GetValue(nullptr) * 1000;
    switch (BitrateMode(m_aac->eBitrateMode)) {
    case AUDIOBITRATEMODE_CBR:
        return config->SetBitrate(bitrate);
    case AUDIOBITRATEMODE_ABR:
        hr = config->SetBitrate(bitrate);
        return SUCCEEDED(hr) ? config->SetPeakBitrate(-1) : hr;
    case AUDIOBITRATEMODE_VBR:
        return config->SetQuality(AAC_VBR_QUALITY);
    case AUDIOBITRATEMODE_QBR:
        // The chosen quality is forced into 1 to 100: 0 becomes 1 and 250 becomes 100. The VBR
        // branch ignores the setting and uses a fixed 100.
        return config->SetQuality(std::clamp(m_aac->nQuality.GetValue(), 1, 100));
    default:
        return S_OK;
    }
}

HRESULT CRavloBEBaseAudioStream::ConfigureOgg()
{
    ComPtr<VorbisEncoderConfig> config;
    HRESULT hr = m_encoder.As(IID_VorbisEncoderConfig, &config);
    if (FAILED(hr))
        return hr;
    INT values[6] = {};
    hr = config->GetBitrates(&values[0], &values[1], &values[2], &values[3], &values[4], &values[5]);
    if (FAILED(hr))
        return hr;
    HRESULT fallback = S_OK;
    LONG kilobits = m_ogg->vBitrate.GetValue(&fallback);
    // Without a usable entry the stream is encoded at 128, which the next step turns into 128000.
    if (FAILED(fallback))
        kilobits = OGG_DEFAULT_KILOBITS;
    const INT bitrate = kilobits * 1000;
    switch (BitrateMode(m_ogg->eBitrateMode)) {
    case AUDIOBITRATEMODE_CBR:
        return config->SetBitrates(OGG_NOT_SET, bitrate, OGG_NOT_SET, OGG_NOT_SET);
    case AUDIOBITRATEMODE_ABR:
        // The outer values lie half the rate below and above the chosen one: 128000 gives 64000,
        // 128000 and 192000.
        return config->SetBitrates(bitrate / 2, bitrate, bitrate + bitrate / 2, OGG_NOT_SET);
    case AUDIOBITRATEMODE_VBR:
    case AUDIOBITRATEMODE_QBR:
        // Quality alone steers these modes; the bitrate worked out above plays no part.
        return config->SetBitrates(OGG_NOT_SET, OGG_NOT_SET, OGG_NOT_SET, OGG_BEST_QUALITY);
    default:
        return S_OK;
    }
}

HRESULT CRavloBEBaseAudioStream::GetOutputPin(IPin** pin)
{
    CPSAutoLock lock(m_lock);
    if (!pin)
        return E_POINTER;
    *pin = nullptr;
    if (m_encoder) {
        // The leading colons pick the free helper function; without them the name would resolve to
        // this method. Any failure of it is reported as E_FAIL.
        const HRESULT hr = ::GetOutputPin(m_encoder, 0, pin);
        return FAILED(hr) ? E_FAIL : hr;
    }
    if (m_wma || m_pcm) {
        // A transformer exists when the source format had to be converted, and its output then
        // replaces the source pin as the end of the chain.
        if (m_transformer)
            return ::GetOutputPin(m_transformer, 0, pin);
        const ComPtr<IPin>& held = m_wma ? m_wmaPin : m_pcmPin;
        if (!held)
            return E_POINTER;
        // The caller receives a reference of its own and has to release it.
        return held.CopyTo(pin);
    }
    return E_FAIL;
}
