#pragma once
// An audio encoder on libavcodec: interleaved 16-bit PCM in, cut into the
// encoder's frames (resampled and remixed when the encoder's rate or channel
// count differs from the input's). The derived filter says which PCM it
// takes and how its configuration sets the encoder; configuration changes go
// through ChangeConfiguration, which refuses what the encoder cannot open.

#include "Media/Filters/EncoderFilter.h"
#include "Media/PcmFrameQueue.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <vector>

namespace Media {

class EncoderAudioFilter : public EncoderFilter {
protected:
    explicit EncoderAudioFilter(REFCLSID clsid) : EncoderFilter(clsid) {}

    // Codec limits on the input beyond 16-bit PCM; S_OK by default.
    virtual HRESULT CheckPcmFormat(const WAVEFORMATEX& format) const;
    // The encoder for PCM in this format: codec, rate, channels, options.
    virtual HRESULT MakeAudioSettings(const WAVEFORMATEX& input, EncoderSettings* settings) const = 0;

    // Replaces current with wanted, unless the output is connected
    // (VFW_E_ALREADY_CONNECTED), the filter is not stopped
    // (VFW_E_WRONG_STATE) or, with the input connected, the encoder refuses
    // the result: then current stays and the encoder's answer is returned.
    template <class Config>
    HRESULT ChangeConfiguration(Config& current, const Config& wanted);

    HRESULT CheckInputType(const MediaType& mt) const final;
    HRESULT MakeSettings(const MediaType& input, bool trial, EncoderSettings* settings) const final;
    HRESULT EncodeSample(IMediaSample* sample, Encoder& encoder, const PacketSink& sink) final;
    HRESULT FinishStream(Encoder& encoder, const PacketSink& sink) final;
    void RestartStream(const MediaType& input, const Encoder& encoder) final;
    LONG MaxPacketSize(const MediaType& input) const final;

private:
    HRESULT ConfigurationAllowed() const;

    std::unique_ptr<PcmFrameQueue> m_queue;
    HRESULT m_queueResult = S_OK;
    size_t m_frameBytes = 0;
    // Bytes of a sample frame split across input samples.
    std::vector<BYTE> m_partial;
};

// The input's format, when mt is 16-bit PCM.
const WAVEFORMATEX* Pcm16Format(const AM_MEDIA_TYPE& mt);

template <class Config>
HRESULT EncoderAudioFilter::ChangeConfiguration(Config& current, const Config& wanted)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    HRESULT hr = ConfigurationAllowed();
    if (FAILED(hr))
        return hr;
    const Config previous = current;
    current = wanted;
    hr = ConfigurationChanged();
    if (FAILED(hr)) {
        current = previous;
        ConfigurationChanged();
    }
    return hr;
}

} // namespace Media
