/*
 * Feeds an audio encoder from PCM blocks of arbitrary length by resampling them into a FIFO and
 * cutting encoder-sized frames from it. Create fixes the formats, so Write and Finish need an
 * encoder with the same settings as the one Create saw. Write converts a block and encodes the
 * frames that are full; the remainder waits in the FIFO for the next call. Finish must come last,
 * because it ends by draining the encoder. The running timestamp is shared by these calls and
 * counts samples at the encoder's rate.
 */
#include "Media/PcmFrameQueue.h"

#include "Media/FFmpegError.h"

#include <new>

namespace Media {

namespace {
// Encoders that take any count get frames of this many samples.
constexpr int VARIABLE_FRAME_SAMPLES = 1024;
} // namespace

HRESULT PcmFrameQueue::Create(const Encoder& encoder, int inputRate, int inputChannels,
                              std::unique_ptr<PcmFrameQueue>* result)
{
    if (!result)
        return E_POINTER;
    const AVCodecContext& context = encoder.Context();
    if (context.codec_type != AVMEDIA_TYPE_AUDIO || inputRate <= 0 || inputChannels <= 0 || inputChannels > 8)
        return E_INVALIDARG;
    std::unique_ptr<PcmFrameQueue> queue(new (std::nothrow) PcmFrameQueue);
    if (!queue)
        return E_OUTOFMEMORY;
    AVChannelLayout input = {};
    av_channel_layout_default(&input, inputChannels);
    AVChannelLayout output = {};
    if (av_channel_layout_copy(&output, &context.ch_layout) < 0)
        return E_OUTOFMEMORY;
    SwrContext* resampler = nullptr;
    int error = swr_alloc_set_opts2(&resampler, &output, context.sample_fmt, context.sample_rate, &input,
                                    AV_SAMPLE_FMT_S16, inputRate, 0, nullptr);
    av_channel_layout_uninit(&input);
    av_channel_layout_uninit(&output);
    // The queue takes ownership before the error check, so a failed setup or swr_init still frees
    // the context.
    queue->m_resampler.reset(resampler);
    if (error >= 0)
        error = swr_init(resampler);
    if (error < 0)
        return HResultFromAVError(error);
    // One sample is only the starting capacity: av_audio_fifo_write grows the FIFO as needed.
    queue->m_fifo.reset(av_audio_fifo_alloc(context.sample_fmt, context.ch_layout.nb_channels, 1));
    if (!queue->m_fifo)
        return E_OUTOFMEMORY;
    queue->m_inputChannels = inputChannels;
    queue->m_frameSize = encoder.FrameSize() > 0 ? encoder.FrameSize() : VARIABLE_FRAME_SAMPLES;
    *result = std::move(queue);
    return S_OK;
}

HRESULT PcmFrameQueue::Write(const BYTE* pcm, size_t bytes, Encoder& encoder, const PacketSink& sink)
{
    // Two bytes per channel: stereo has 4-byte sample frames, so 4096 bytes are 1024 samples.
    const size_t frameBytes = static_cast<size_t>(m_inputChannels) * 2;
    if ((!pcm && bytes) || bytes % frameBytes != 0 || bytes / frameBytes > INT32_MAX / 2)
        return E_INVALIDARG;
    const int samples = static_cast<int>(bytes / frameBytes);
    // An upper bound that includes samples the resampler still holds from earlier calls, so it can
    // be above zero for an empty write.
    const int capacity = swr_get_out_samples(m_resampler.get(), samples);
    if (capacity < 0)
        return HResultFromAVError(capacity);
    FramePtr converted;
    HRESULT hr = encoder.MakeFrame(&converted, std::max(capacity, 1));
    if (FAILED(hr))
        return hr;
    const uint8_t* input[] = {pcm};
    // With no samples the input is null, which makes swr_convert give out its delayed samples.
    // Finish relies on this to get the tail.
    const int got = swr_convert(m_resampler.get(), converted->extended_data, capacity, samples ? input : nullptr, samples);
    if (got < 0)
        return HResultFromAVError(got);
    if (got > 0 && av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void**>(converted->extended_data), got) < got)
        return E_OUTOFMEMORY;
    return EncodeQueued(encoder, sink, false);
}

HRESULT PcmFrameQueue::Finish(Encoder& encoder, const PacketSink& sink)
{
    HRESULT hr = Write(nullptr, 0, encoder, sink);
    if (SUCCEEDED(hr))
        hr = EncodeQueued(encoder, sink, true);
    if (SUCCEEDED(hr))
        hr = encoder.Encode(nullptr, sink);
    return hr;
}

HRESULT PcmFrameQueue::EncodeQueued(Encoder& encoder, const PacketSink& sink, bool all)
{
    const bool shortLastFrame = encoder.Context().codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME;
    // With 2500 samples queued and a frame size of 1024, two frames go out and 452 samples stay,
    // unless all is set, when they form a last frame.
    while (av_audio_fifo_size(m_fifo.get()) >= m_frameSize || (all && av_audio_fifo_size(m_fifo.get()) > 0)) {
        const int queued = av_audio_fifo_size(m_fifo.get());
        const int samples = std::min(queued, m_frameSize);
        // A last frame the encoder cannot take short is padded with silence.
        const bool pad = samples < m_frameSize && !shortLastFrame && encoder.FrameSize() > 0;
        FramePtr frame;
        HRESULT hr = encoder.MakeFrame(&frame, pad ? m_frameSize : samples);
        if (FAILED(hr))
            return hr;
        // Silence fills the whole frame first; the read below then overwrites its beginning with
        // the queued samples.
        if (pad)
            av_samples_set_silence(frame->extended_data, 0, m_frameSize, frame->ch_layout.nb_channels,
                                   static_cast<AVSampleFormat>(frame->format));
        if (av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void**>(frame->extended_data), samples) < samples)
            return E_FAIL;
        // Frames of 1024 samples get 0, 1024, 2048 and so on.
        frame->pts = m_nextPts;
        m_nextPts += frame->nb_samples;
        hr = encoder.Encode(frame.get(), sink);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace Media
