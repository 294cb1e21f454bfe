#pragma once
// libswresample from decoded audio frames to interleaved 16-bit PCM at a
// requested rate and channel count.

#include "Media/FFmpegHandles.h"
#include "Platform/Win32/HResult.h"

#include <memory>
#include <vector>

namespace Media {

class AudioConverter {
public:
    static HRESULT Create(const AVChannelLayout& inputLayout, AVSampleFormat inputFormat, int inputRate,
                          int outputRate, int outputChannels, std::unique_ptr<AudioConverter>* result);

    // Appends the converted samples to output. A frame in another format
    // than the one given at creation (a stream that changed) is refused.
    HRESULT Convert(const AVFrame& frame, std::vector<BYTE>& output);
    // Appends what the resampler still holds, at the end of the stream.
    HRESULT Drain(std::vector<BYTE>& output);

    int OutputRate() const { return m_outputRate; }
    int OutputChannels() const { return m_outputChannels; }

private:
    AudioConverter() = default;
    HRESULT Run(const uint8_t* const* input, int inputSamples, std::vector<BYTE>& output);

    ResamplerPtr m_resampler;
    AVSampleFormat m_inputFormat = AV_SAMPLE_FMT_NONE;
    int m_inputChannels = 0;
    int m_inputRate = 0;
    int m_outputRate = 0;
    int m_outputChannels = 0;
};

} // namespace Media
