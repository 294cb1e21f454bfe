/*
 * One libswresample context, set up once by Create, serves the object for life and turns decoded
 * frames into packed 16-bit samples. Convert and Drain both end in Run, which grows the caller's
 * vector, converts into its tail and trims it. The resampler keeps samples back between calls, so
 * frames must come in stream order and Drain after the last of them.
 */
#include "Media/AudioConverter.h"

#include "Media/FFmpegError.h"

#include <new>

namespace Media {

namespace {
constexpr int MAX_CHANNELS = 8;
constexpr int MAX_RATE = 384000;
} // namespace

HRESULT AudioConverter::Create(const AVChannelLayout& inputLayout, AVSampleFormat inputFormat, int inputRate,
                               int outputRate, int outputChannels, std::unique_ptr<AudioConverter>* result)
{
    if (!result)
        return E_POINTER;
    if (inputRate <= 0 || inputRate > MAX_RATE || outputRate <= 0 || outputRate > MAX_RATE || outputChannels <= 0 ||
        outputChannels > MAX_CHANNELS || inputLayout.nb_channels <= 0 || inputFormat == AV_SAMPLE_FMT_NONE)
        return E_INVALIDARG;
    std::unique_ptr<AudioConverter> converter(new (std::nothrow) AudioConverter);
    if (!converter)
        return E_OUTOFMEMORY;
    // Streams that name only a channel count get the usual layout for it.
    AVChannelLayout input = {};
    if (inputLayout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&input, inputLayout.nb_channels);
    else if (av_channel_layout_copy(&input, &inputLayout) < 0)
        return E_OUTOFMEMORY;
    AVChannelLayout output = {};
    av_channel_layout_default(&output, outputChannels);
    SwrContext* resampler = nullptr;
    int error = swr_alloc_set_opts2(&resampler, &output, AV_SAMPLE_FMT_S16, outputRate, &input, inputFormat,
                                    inputRate, 0, nullptr);
    // The context holds its own copies of the layouts, so both locals can go before the error is
    // looked at.
    av_channel_layout_uninit(&input);
    av_channel_layout_uninit(&output);
    // Owned from here on, so the error returns below free it.
    converter->m_resampler.reset(resampler);
    if (error < 0)
        return HResultFromAVError(error);
    error = swr_init(resampler);
    if (error < 0)
        return HResultFromAVError(error);
    converter->m_inputFormat = inputFormat;
    converter->m_inputChannels = inputLayout.nb_channels;
    converter->m_inputRate = inputRate;
    converter->m_outputRate = outputRate;
    converter->m_outputChannels = outputChannels;
    *result = std::move(converter);
    return S_OK;
}

HRESULT AudioConverter::Convert(const AVFrame& frame, std::vector<BYTE>& output)
{
    // libswresample reads as many planes as it was set up for.
    if (frame.sample_rate != m_inputRate || frame.format != m_inputFormat ||
        frame.ch_layout.nb_channels != m_inputChannels || frame.nb_samples < 0)
        return E_INVALIDARG;
    return Run(frame.extended_data, frame.nb_samples, output);
}

HRESULT AudioConverter::Drain(std::vector<BYTE>& output)
{
    return Run(nullptr, 0, output);
}

HRESULT AudioConverter::Run(const uint8_t* const* input, int inputSamples, std::vector<BYTE>& output)
{
    // An upper bound that counts samples still held from earlier calls as well as the new ones.
    // With two channels a bound of 1100 adds 4400 bytes; if 1024 samples come out, the last resize
    // leaves 4096.
    const int capacity = swr_get_out_samples(m_resampler.get(), inputSamples);
    if (capacity < 0)
        return HResultFromAVError(capacity);
    const size_t frameBytes = static_cast<size_t>(m_outputChannels) * 2;
    const size_t oldSize = output.size();
    output.resize(oldSize + static_cast<size_t>(capacity) * frameBytes);
    uint8_t* target = output.data() + oldSize;
    // A null input with a count of zero, as Drain passes, makes libswresample flush its delayed
    // samples.
    const int converted = swr_convert(m_resampler.get(), &target, capacity, const_cast<const uint8_t**>(input),
                                      inputSamples);
    if (converted < 0) {
        // On failure the caller gets back just the bytes it had before the call.
        output.resize(oldSize);
        return HResultFromAVError(converted);
    }
    output.resize(oldSize + static_cast<size_t>(converted) * frameBytes);
    return S_OK;
}

} // namespace Media
