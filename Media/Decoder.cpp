/*
 * Decodes packets with libavcodec and hands each frame to the caller's callback. Once Create has
 * opened the codec, Decode sends a packet and passes on the frames that are ready, filling in
 * missing timestamps on the way. The expected end of the last frame carries over between calls
 * until Flush clears it.
 */
#include "Media/Decoder.h"

#include "Media/FFmpegError.h"

#include <new>

namespace Media {

HRESULT Decoder::Create(const AVCodecParameters& parameters, AVRational packetTimeBase, int threads,
                        std::unique_ptr<Decoder>* result)
{
    if (!result)
        return E_POINTER;
    if (threads < 0)
        return E_INVALIDARG;
    const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
    if (!codec)
        return VFW_E_NO_DECOMPRESSOR;
    std::unique_ptr<Decoder> decoder(new (std::nothrow) Decoder);
    if (!decoder)
        return E_OUTOFMEMORY;
    decoder->m_context.reset(avcodec_alloc_context3(codec));
    decoder->m_frame = MakeFrame();
    if (!decoder->m_context || !decoder->m_frame)
        return E_OUTOFMEMORY;
    AVCodecContext& context = *decoder->m_context;
    int error = avcodec_parameters_to_context(&context, &parameters);
    if (error < 0)
        return HResultFromAVError(error);
    // Set before the codec opens; StampFrame also converts sample counts into this unit.
    context.pkt_timebase = packetTimeBase;
    context.thread_count = threads;
    error = avcodec_open2(&context, codec, nullptr);
    if (error < 0)
        return HResultFromDataError(error);
    *result = std::move(decoder);
    return S_OK;
}

HRESULT Decoder::Decode(const AVPacket* packet, const FrameSink& sink)
{
    int error = avcodec_send_packet(m_context.get(), packet);
    if (error == AVERROR(EAGAIN)) {
        // Frames must leave before more data may enter.
        const HRESULT hr = ReceiveAll(sink);
        if (FAILED(hr))
            return hr;
        // On EAGAIN the codec did not take the packet, so the same one is sent again.
        error = avcodec_send_packet(m_context.get(), packet);
    }
    // A second drain without a Flush has nothing left to give and succeeds; a real packet at that
    // point gets E_UNEXPECTED.
    if (error == AVERROR_EOF && !packet)
        return S_OK;
    if (error < 0)
        return error == AVERROR_EOF ? E_UNEXPECTED : HResultFromDataError(error);
    return ReceiveAll(sink);
}

void Decoder::Flush()
{
    avcodec_flush_buffers(m_context.get());
    m_nextTimestamp = AV_NOPTS_VALUE;
}

void Decoder::StampFrame(AVFrame& frame)
{
    if (frame.best_effort_timestamp == AV_NOPTS_VALUE)
        frame.best_effort_timestamp = m_nextTimestamp;
    if (frame.best_effort_timestamp == AV_NOPTS_VALUE)
        return;
    int64_t duration = frame.pkt_duration;
    // Sound without a duration is timed by its samples: 1024 at 48000 Hz in a 1/90000 time base
    // last 1920.
    if (duration <= 0 && frame.sample_rate > 0 && frame.nb_samples > 0)
        duration = av_rescale_q(frame.nb_samples, AVRational{1, frame.sample_rate}, m_context->pkt_timebase);
    // With no duration the next untimed frame stays untimed instead of getting a stale time.
    m_nextTimestamp = duration > 0 ? frame.best_effort_timestamp + duration : AV_NOPTS_VALUE;
}

HRESULT Decoder::ReceiveAll(const FrameSink& sink)
{
    for (;;) {
        const int error = avcodec_receive_frame(m_context.get(), m_frame.get());
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF)
            return S_OK;
        if (error < 0)
            return HResultFromDataError(error);
        StampFrame(*m_frame);
        const HRESULT hr = sink(*m_frame);
        // The frame is lent for the call: its data is released here even when the sink fails.
        av_frame_unref(m_frame.get());
        if (FAILED(hr))
            return hr;
    }
}

} // namespace Media
