/*
 * Turns byte runs of any length into codec units and hands the results to a sink, each with its
 * sample position. The decoder gathers IMA ADPCM blocks, decodes them, converts the frames to
 * interleaved PCM and numbers the samples itself. The encoder gathers whole PCM sample frames,
 * passes them through a frame queue and takes positions from the packets. Both hold state between
 * calls, so data must arrive in stream order, with Finish after the last Write.
 */
#include "Filters/VxADPCMCodec/AdpcmCoder.h"

#include "Filters/VxADPCMCodec/AdpcmFormats.h"

#include <cstring>
#include <new>
#include <string>

namespace Adpcm {

namespace {

// Data runs from Write through DecodePacket, Convert and Send to the sink. Open must have
// succeeded first, since the other methods use the decoder and the packet without a check.
class DecodingCoder final : public Coder {
public:
    HRESULT Open(const AM_MEDIA_TYPE& input)
    {
        AVCodecParameters* parameters = avcodec_parameters_alloc();
        if (!parameters)
            return E_OUTOFMEMORY;
        HRESULT hr = DecoderParameters(input, parameters);
        if (SUCCEEDED(hr)) {
            // A block size of 0 marks G.726, whose bytes Write passes on as they come. These
            // values are copied here because the parameters are freed below, on success and
            // failure alike.
            m_blockAlign = parameters->codec_id == AV_CODEC_ID_ADPCM_IMA_WAV ? parameters->block_align : 0;
            m_channels = parameters->ch_layout.nb_channels;
            m_rate = parameters->sample_rate;
            hr = Media::Decoder::Create(*parameters, {1, parameters->sample_rate}, 1, &m_decoder);
        }
        avcodec_parameters_free(&parameters);
        if (SUCCEEDED(hr))
            m_packet.reset(av_packet_alloc());
        return SUCCEEDED(hr) && !m_packet ? E_OUTOFMEMORY : hr;
    }

    HRESULT Write(const BYTE* data, size_t size, const OutputSink& sink) override
    {
        if (m_blockAlign == 0)
            return DecodePacket(data, size, sink);
        // IMA ADPCM decodes in whole blocks; samples need not carry whole blocks.
        m_pending.insert(m_pending.end(), data, data + size);
        size_t used = 0;
        HRESULT hr = S_OK;
        // With 1024-byte blocks, 1500 bytes decode one block and leave 476; another 1500 make
        // 1976, which decode one more and leave 952.
        while (SUCCEEDED(hr) && m_pending.size() - used >= static_cast<size_t>(m_blockAlign)) {
            hr = DecodePacket(m_pending.data() + used, static_cast<size_t>(m_blockAlign), sink);
            // A block counts as used even when decoding or the sink failed, so it is dropped and
            // not tried again by the next Write.
            used += static_cast<size_t>(m_blockAlign);
        }
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(used));
        return hr;
    }

    HRESULT Finish(const OutputSink& sink) override
    {
        m_pending.clear();
        // A null packet marks the end of the stream and brings out frames the decoder still holds.
        HRESULT hr = m_decoder->Decode(nullptr, [&](AVFrame& frame) { return Convert(frame, sink); });
        // There is no converter if no frame was ever decoded, and then nothing to drain.
        if (SUCCEEDED(hr) && m_converter) {
            std::vector<BYTE> pcm;
            hr = m_converter->Drain(pcm);
            if (SUCCEEDED(hr))
                hr = Send(pcm, sink);
        }
        return hr;
    }

private:
    HRESULT DecodePacket(const BYTE* data, size_t size, const OutputSink& sink)
    {
        if (size == 0)
            return S_OK;
        // av_new_packet takes the size as an int.
        if (size > INT32_MAX)
            return E_INVALIDARG;
        // The packet is reused, and av_new_packet does not free an earlier payload, so that is
        // released first.
        av_packet_unref(m_packet.get());
        const int error = av_new_packet(m_packet.get(), static_cast<int>(size));
        if (error < 0)
            return E_OUTOFMEMORY;
        // The bytes are copied because FFmpeg decoders may read past the end of their input;
        // av_new_packet allocates the padding this needs, which the caller's buffer may lack.
        std::memcpy(m_packet->data, data, size);
        m_packet->pts = AV_NOPTS_VALUE;
        return m_decoder->Decode(m_packet.get(), [&](AVFrame& frame) { return Convert(frame, sink); });
    }

    HRESULT Convert(AVFrame& frame, const OutputSink& sink)
    {
        // The converter is built late because the decoder's sample format is taken from its first
        // frame. Later frames go through the same converter.
        if (!m_converter) {
            const HRESULT hr = Media::AudioConverter::Create(frame.ch_layout, static_cast<AVSampleFormat>(frame.format),
                                                             frame.sample_rate, m_rate, m_channels, &m_converter);
            if (FAILED(hr))
                return hr;
        }
        std::vector<BYTE> pcm;
        const HRESULT hr = m_converter->Convert(frame, pcm);
        return FAILED(hr) ? hr : Send(pcm, sink);
    }

    HRESULT Send(const std::vector<BYTE>& pcm, const OutputSink& sink)
    {
        // A sample here means one for each channel: 8164 bytes of stereo are 8164 / 4 = 2041
        // samples.
        const LONGLONG samples = static_cast<LONGLONG>(pcm.size() / (2 * static_cast<size_t>(m_channels)));
        if (samples == 0)
            return S_OK;
        const HRESULT hr = sink(pcm.data(), pcm.size(), m_produced, samples);
        // The count moves on even if the sink failed, so later positions still match the decoded
        // stream.
        m_produced += samples;
        return hr;
    }

    std::unique_ptr<Media::Decoder> m_decoder;
    std::unique_ptr<Media::AudioConverter> m_converter;
    Media::PacketPtr m_packet;
    std::vector<BYTE> m_pending;
    int m_blockAlign = 0;
    int m_channels = 0;
    int m_rate = 0;
    LONGLONG m_produced = 0;
};

// Data runs from Write through the carry buffer and the frame queue to the encoder, whose packets
// reach the sink through ForwardPackets. As with decoding, Open must have succeeded first.
class EncodingCoder final : public Coder {
public:
    HRESULT Open(WORD tag, int bits, int sampleRate, int channels)
    {
        Media::EncoderSettings settings;
        settings.sampleRate = sampleRate;
        settings.channels = channels;
        if (tag == WAVE_FORMAT_G726_ADPCM) {
            if (sampleRate != G726Rate || channels != 1 || bits < 2 || bits > 5)
                return E_INVALIDARG;
            settings.codecName = "g726";
            settings.options = {{"code_size", std::to_string(bits)}};
            // Stays 0 for IMA ADPCM, which is how ForwardPackets tells the two formats apart.
            m_bits = bits;
        } else if (tag == WAVE_FORMAT_IMA_ADPCM) {
            if ((channels != 1 && channels != 2) || sampleRate <= 0)
                return E_INVALIDARG;
            settings.codecName = "adpcm_ima_wav";
            // Uses the same layout as the output media type, so the blocks produced match the
            // announced nBlockAlign.
            settings.options = {{"block_size", std::to_string(ImaLayout(channels, sampleRate).blockAlign)}};
        } else {
            return E_INVALIDARG;
        }
        HRESULT hr = Media::Encoder::Create(settings, &m_encoder);
        // The input is not resampled for the encoder, and output times are counted at the
        // requested rate, so an encoder running at another rate is refused.
        if (SUCCEEDED(hr) && m_encoder->Context().sample_rate != sampleRate)
            hr = E_INVALIDARG;
        if (SUCCEEDED(hr))
            hr = Media::PcmFrameQueue::Create(*m_encoder, sampleRate, channels, &m_queue);
        m_frameBytes = static_cast<size_t>(channels) * 2;
        return hr;
    }

    HRESULT Write(const BYTE* data, size_t size, const OutputSink& sink) override
    {
        // Keep a sample frame split between two input samples for the next one.
        m_carry.insert(m_carry.end(), data, data + size);
        // Stereo has 4-byte frames, so of 10 bytes held 8 are coded and 2 wait for the next call.
        const size_t whole = m_carry.size() - m_carry.size() % m_frameBytes;
        if (whole == 0)
            return S_OK;
        const HRESULT hr = m_queue->Write(m_carry.data(), whole, *m_encoder, ForwardPackets(sink));
        // The frames are removed even after a failure, so they are not queued twice.
        m_carry.erase(m_carry.begin(), m_carry.begin() + static_cast<std::ptrdiff_t>(whole));
        return hr;
    }

    HRESULT Finish(const OutputSink& sink) override
    {
        // Less than one sample frame can be left here, and it cannot be coded.
        m_carry.clear();
        return m_queue->Finish(*m_encoder, ForwardPackets(sink));
    }

private:
    // The returned function refers to the caller's sink, so it may be used only while that sink
    // exists; Write and Finish use it within their own call.
    Media::PacketSink ForwardPackets(const OutputSink& sink) const
    {
        return [this, &sink](AVPacket& packet) {
            LONGLONG samples = packet.duration;
            // Without a duration the count comes from the size for G.726, where 512 bytes at 4
            // bits are 1024 samples, and from the encoder's frame size for IMA ADPCM.
            if (samples <= 0)
                samples = m_bits ? packet.size * 8LL / m_bits : m_encoder->FrameSize();
            const LONGLONG first = packet.pts == AV_NOPTS_VALUE ? 0 : packet.pts;
            return sink(packet.data, static_cast<size_t>(packet.size), first, samples);
        };
    }

    std::unique_ptr<Media::Encoder> m_encoder;
    std::unique_ptr<Media::PcmFrameQueue> m_queue;
    std::vector<BYTE> m_carry;
    size_t m_frameBytes = 2;
    int m_bits = 0;
};

} // namespace

// *coder is replaced only on success; after a failure it still holds what it held before.
// CreateEncoder works the same way.
HRESULT CreateDecoder(const AM_MEDIA_TYPE& input, std::unique_ptr<Coder>* coder)
{
    if (!coder)
        return E_POINTER;
    std::unique_ptr<DecodingCoder> made(new (std::nothrow) DecodingCoder);
    if (!made)
        return E_OUTOFMEMORY;
    const HRESULT hr = made->Open(input);
    if (FAILED(hr))
        return hr;
    *coder = std::move(made);
    return S_OK;
}

HRESULT CreateEncoder(WORD tag, int bits, int sampleRate, int channels, std::unique_ptr<Coder>* coder)
{
    if (!coder)
        return E_POINTER;
    std::unique_ptr<EncodingCoder> made(new (std::nothrow) EncodingCoder);
    if (!made)
        return E_OUTOFMEMORY;
    const HRESULT hr = made->Open(tag, bits, sampleRate, channels);
    if (FAILED(hr))
        return hr;
    *coder = std::move(made);
    return S_OK;
}

} // namespace Adpcm
