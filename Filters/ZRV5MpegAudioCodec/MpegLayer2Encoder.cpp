/*
 * Keeps the settings of a layer II encoder and turns them, with the input's PCM format, into
 * settings for FFmpeg. The storing setters check the value, alter a copy of m_config under the
 * filter lock and leave the change itself to ChangeConfiguration. MakeAudioSettings reads the
 * stereo mode and bit rate; the version only selects SetBitrate's table, so SetMpegVersion has to
 * come before SetBitrate.
 */
#include "Filters/ZRV5MpegAudioCodec/MpegLayer2Encoder.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr INT MPEG1 = 1;
constexpr INT MPEG2 = 2;
constexpr INT LAYER2 = 2;
constexpr INT STEREO = 0;
constexpr INT JOINT_STEREO = 1;
constexpr INT MONO = 3;
constexpr INT CBR = 1;
constexpr INT VBR = 3;
constexpr INT DEFAULT_KBPS = 128;

constexpr DWORD MPEG1_RATES[] = {32000, 44100, 48000};
constexpr DWORD MPEG2_RATES[] = {16000, 22050, 24000};
constexpr INT MPEG1_BITRATES[] = {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
constexpr INT MPEG2_BITRATES[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

// T is deduced from both arguments, so the value must have exactly the table's element type: DWORD
// for sample rates, INT for bit rates.
template <class T, size_t N>
bool Contains(const T (&values)[N], T value)
{
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

} // namespace

MpegLayer2Encoder::MpegLayer2Encoder()
    : EncoderAudioFilter(CLSID_ZRV5MpegLayer2Encoder), m_config{MPEG1, JOINT_STEREO, DEFAULT_KBPS}
{
}

STDMETHODIMP MpegLayer2Encoder::QueryInterface(REFIID riid, void** ppv)
{
    // The cast picks the configuration interface's own vtable, and the caller receives a counted
    // reference. A null ppv goes on to the base class.
    if (ppv && riid == IID_MpegLayer2EncoderConfig) {
        *ppv = static_cast<MpegLayer2EncoderConfig*>(this);
        AddRef();
        return S_OK;
    }
    return EncoderAudioFilter::QueryInterface(riid, ppv);
}

STDMETHODIMP MpegLayer2Encoder::SetMpegVersion(INT version)
{
    if (version != MPEG1 && version != MPEG2)
        return E_INVALIDARG;
    // Taken before the copy is made, so that a concurrent setter's change to another field is not
    // overwritten.
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Config wanted = m_config;
    wanted.version = version;
    return ChangeConfiguration(m_config, wanted);
}

STDMETHODIMP MpegLayer2Encoder::SetLayer(INT layer)
{
    // Nothing is stored, as the layer is fixed.
    if (layer == 1 || layer == 3)
        return E_NOTIMPL;
    return layer == LAYER2 ? S_OK : E_INVALIDARG;
}

STDMETHODIMP MpegLayer2Encoder::SetStereoMode(INT mode)
{
    if (mode < STEREO || mode > MONO)
        return E_INVALIDARG;
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Config wanted = m_config;
    wanted.stereoMode = mode;
    return ChangeConfiguration(m_config, wanted);
}

STDMETHODIMP MpegLayer2Encoder::SetBitrate(INT kbps)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    const bool mpeg1 = m_config.version == MPEG1;
    // The table follows the version set at this moment: 320 passes for MPEG-1 but not for MPEG-2,
    // where 144 passes.
    if (!(mpeg1 ? Contains(MPEG1_BITRATES, kbps) : Contains(MPEG2_BITRATES, kbps)))
        return E_INVALIDARG;
    if (Input()->IsConnected()) {
        const WAVEFORMATEX* input = Media::Pcm16Format(Input()->CurrentMediaType());
        // With version 1 a 22050 Hz input gives false against true and is refused; with version 2
        // it matches.
        if (!input || Contains(MPEG1_RATES, input->nSamplesPerSec) != mpeg1)
            return E_INVALIDARG;
    }
    Config wanted = m_config;
    wanted.kbps = kbps;
    return ChangeConfiguration(m_config, wanted);
}

STDMETHODIMP MpegLayer2Encoder::SetBitrateMode(INT mode)
{
    // Every mode codes at the constant rate SetBitrate chose.
    return mode >= CBR && mode <= VBR ? S_OK : E_INVALIDARG;
}

HRESULT MpegLayer2Encoder::CheckPcmFormat(const WAVEFORMATEX& format) const
{
    // Rates of both versions pass, whichever version is configured.
    const bool rate = Contains(MPEG1_RATES, format.nSamplesPerSec) || Contains(MPEG2_RATES, format.nSamplesPerSec);
    return rate && format.nChannels <= 2 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT MpegLayer2Encoder::MakeAudioSettings(const WAVEFORMATEX& input, Media::EncoderSettings* settings) const
{
    // FFmpeg's encoder takes the version from the rate; it has neither joint
    // stereo nor dual channel, so two channels are coded as plain stereo.
    settings->codecName = "mp2";
    settings->sampleRate = static_cast<int>(input.nSamplesPerSec);
    // Follows the mode, not the input's channel count.
    settings->channels = m_config.stereoMode == MONO ? 1 : 2;
    settings->bitRate = static_cast<int64_t>(m_config.kbps) * 1000;
    return S_OK;
}
