/*
 * Feeds 16-bit PCM to an audio encoder through a PcmFrameQueue, which cuts it to the encoder's
 * frames. RestartStream makes a new queue for each opened encoder, EncodeSample writes to it and
 * FinishStream empties it. Sample frames split between two input samples are joined in m_partial.
 */
#include "Media/Filters/EncoderAudioFilter.h"

#include "Platform/DirectShow/Base/SampleBytes.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>

namespace Media {

namespace {

// Larger than any frame of the audio codecs we encode (Vorbis's longest
// packets included).
constexpr LONG MAX_AUDIO_PACKET = 64 * 1024;
constexpr int MAX_PCM_CHANNELS = 8;

} // namespace

// The result points into mt's own format block, so it must not outlive mt. nBlockAlign has to be
// exactly two bytes per channel, 4 for stereo, as the byte counting in EncodeSample relies on it.
const WAVEFORMATEX* Pcm16Format(const AM_MEDIA_TYPE& mt)
{
    if (mt.majortype != MEDIATYPE_Audio || mt.subtype != MEDIASUBTYPE_PCM || mt.formattype != FORMAT_WaveFormatEx ||
        !mt.pbFormat || mt.cbFormat < sizeof(WAVEFORMATEX))
        return nullptr;
    const WAVEFORMATEX* format = reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat);
    if (format->wFormatTag != WAVE_FORMAT_PCM || format->wBitsPerSample != 16 || format->nChannels == 0 ||
        format->nChannels > MAX_PCM_CHANNELS || format->nSamplesPerSec == 0 ||
        format->nBlockAlign != format->nChannels * 2)
        return nullptr;
    return format;
}

HRESULT EncoderAudioFilter::CheckPcmFormat(const WAVEFORMATEX&) const
{
    return S_OK;
}

// Whatever failure the codec's check gives, the caller sees VFW_E_TYPE_NOT_ACCEPTED.
HRESULT EncoderAudioFilter::CheckInputType(const MediaType& mt) const
{
    const WAVEFORMATEX* format = Pcm16Format(mt);
    if (!format)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return SUCCEEDED(CheckPcmFormat(*format)) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

// The trial flag is ignored: a trial encoder gets the same settings as the real one.
HRESULT EncoderAudioFilter::MakeSettings(const MediaType& input, bool, EncoderSettings* settings) const
{
    const WAVEFORMATEX* format = Pcm16Format(input);
    if (!format)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return MakeAudioSettings(*format, settings);
}

HRESULT EncoderAudioFilter::ConfigurationAllowed() const
{
    if (Output()->IsConnected())
        return VFW_E_ALREADY_CONNECTED;
    return State() == State_Stopped ? S_OK : VFW_E_WRONG_STATE;
}

// Returns nothing, so a failure is kept in m_queueResult; EncodeSample and FinishStream return it
// before they touch the queue, which may then be null.
void EncoderAudioFilter::RestartStream(const MediaType& input, const Encoder& encoder)
{
    m_queue.reset();
    m_partial.clear();
    const WAVEFORMATEX* format = Pcm16Format(input);
    if (!format) {
        m_queueResult = VFW_E_TYPE_NOT_ACCEPTED;
        return;
    }
    m_frameBytes = format->nBlockAlign;
    m_queueResult =
        PcmFrameQueue::Create(encoder, static_cast<int>(format->nSamplesPerSec), format->nChannels, &m_queue);
}

HRESULT EncoderAudioFilter::EncodeSample(IMediaSample* sample, Encoder& encoder, const PacketSink& sink)
{
    if (FAILED(m_queueResult))
        return m_queueResult;
    const BYTE* data = nullptr;
    LONG length = 0;
    HRESULT hr = SampleBytes(sample, &data, &length);
    if (FAILED(hr))
        return hr;
    size_t size = static_cast<size_t>(length);
    // Complete a frame split across samples first, then whole frames only.
    if (!m_partial.empty()) {
        // m_partial is always shorter than a frame, so the subtraction cannot wrap. With 4-byte
        // frames, 3 bytes held and 10 arriving, 1 byte completes the frame; of the other 9, 8 are
        // written below and 1 is held.
        const size_t taken = std::min(size, m_frameBytes - m_partial.size());
        m_partial.insert(m_partial.end(), data, data + taken);
        data += taken;
        size -= taken;
        // The sample was too short to complete the frame; wait for the next one.
        if (m_partial.size() < m_frameBytes)
            return S_OK;
        hr = m_queue->Write(m_partial.data(), m_partial.size(), encoder, sink);
        m_partial.clear();
        if (FAILED(hr))
            return hr;
    }
    const size_t whole = size - size % m_frameBytes;
    m_partial.assign(data + whole, data + size);
    return m_queue->Write(data, whole, encoder, sink);
}

HRESULT EncoderAudioFilter::FinishStream(Encoder& encoder, const PacketSink& sink)
{
    if (FAILED(m_queueResult))
        return m_queueResult;
    // An incomplete sample frame cannot be encoded, so its bytes are dropped at the end of the
    // stream.
    m_partial.clear();
    return m_queue->Finish(encoder, sink);
}

// Sets the output buffer size; DeliverPacket fails on a larger packet.
LONG EncoderAudioFilter::MaxPacketSize(const MediaType&) const
{
    return MAX_AUDIO_PACKET;
}

} // namespace Media
