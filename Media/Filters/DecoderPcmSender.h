#pragma once
// Decoded audio into 16-bit PCM samples of the connected rate and channel
// count, cut to the output buffers. Times count the samples sent from the
// first frame's time, so they stay contiguous; samples before the segment
// start are cut off.

#include "Media/AudioConverter.h"
#include "Media/Filters/DecoderFrameSender.h"

#include <memory>
#include <vector>

namespace Media {

class DecoderPcmSender final : public DecoderFrameSender {
public:
    DecoderPcmSender(OutputPin* pin, int rate, int channels);

    HRESULT Send(AVFrame& frame) override;
    HRESULT Finish() override;
    void Reset() override;

private:
    HRESULT PrepareConverter(const AVFrame& frame);
    HRESULT SendPending();

    OutputPin* const m_pin;
    const int m_rate;
    const int m_channels;
    std::unique_ptr<AudioConverter> m_converter;
    AVSampleFormat m_inputFormat = AV_SAMPLE_FMT_NONE;
    int m_inputRate = 0;
    int m_inputChannels = 0;
    std::vector<BYTE> m_pending;
    bool m_clockSet = false;
    REFERENCE_TIME m_origin = 0;
    int64_t m_samplesPassed = 0;
    bool m_discontinuity = true;
};

} // namespace Media
