#pragma once
// Interleaved 16-bit PCM, as audio encoder filters receive it, cut into
// frames of the encoder's sample format and frame size.

#include "Media/Encoder.h"

namespace Media {

class PcmFrameQueue {
public:
    // The PCM's own rate and channel count; the encoder's rate may differ.
    static HRESULT Create(const Encoder& encoder, int inputRate, int inputChannels, std::unique_ptr<PcmFrameQueue>* result);

    // Queues bytes (whole sample frames) and encodes every full frame.
    HRESULT Write(const BYTE* pcm, size_t bytes, Encoder& encoder, const PacketSink& sink);
    // Encodes what is left as a last, shorter frame, then drains the encoder.
    HRESULT Finish(Encoder& encoder, const PacketSink& sink);

private:
    PcmFrameQueue() = default;
    HRESULT EncodeQueued(Encoder& encoder, const PacketSink& sink, bool all);

    ResamplerPtr m_resampler;
    AudioFifoPtr m_fifo;
    int m_inputChannels = 0;
    int m_frameSize = 0;
    int64_t m_nextPts = 0;
};

} // namespace Media
