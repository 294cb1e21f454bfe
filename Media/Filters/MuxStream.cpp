/*
 * Turns the samples of one multiplexer input into timed packets, either by copying encoded samples
 * and working out their decoding times, or by running pictures or PCM through an encoder. A
 * factory creates the stream and runs its Init, which fills the codec parameters and time base;
 * Write then appends finished packets to the caller's vector. Flush releases packets held back for
 * reordering, and Drain also empties the encoder, so it belongs at the very end. Encoded samples
 * and raw pictures get their place on the file's time line from SampleTimes, which needs the end
 * of the sample before.
 */
#include "Media/Filters/MuxStream.h"

#include "Media/DecodedTypes.h"
#include "Media/Encoder.h"
#include "Media/FFmpegError.h"
#include "Media/MediaTypeMapping.h"
#include "Media/PcmFrameQueue.h"
#include "Media/PictureConverter.h"
#include "Media/PictureLayout.h"
#include "Media/ReferenceTime.h"
#include "Platform/DirectShow/Base/SampleBytes.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <new>

namespace Media {

namespace {

constexpr AVRational DEFAULT_FRAME_RATE = {25, 1};

// The sample's times on the file's time line; a sample without times
// follows the one before it.
void SampleTimes(IMediaSample* sample, REFERENCE_TIME offset, REFERENCE_TIME previousEnd, REFERENCE_TIME length,
                 REFERENCE_TIME* start, REFERENCE_TIME* end)
{
    REFERENCE_TIME sampleStart = 0;
    REFERENCE_TIME sampleEnd = 0;
    const HRESULT hr = sample->GetTime(&sampleStart, &sampleEnd);
    // Only times read from the sample get the offset, since previousEnd is on the file's time line
    // already. With offset 1,000,000, length 400,000 and a sample start of 800,000 without a stop
    // time, the result is 1,800,000 to 2,200,000.
    if (hr == S_OK || hr == VFW_S_NO_STOP_TIME)
        *start = sampleStart + offset;
    else
        *start = previousEnd;
    *end = hr == S_OK && sampleEnd > sampleStart ? sampleEnd + offset : *start + length;
}

// Audio packets leave at once. Video packets first wait in m_pending until m_delay is settled,
// because their decoding times depend on how far the stream reorders its frames.
class PassThroughStream final : public MuxStream {
public:
    HRESULT Init(const AM_MEDIA_TYPE& type)
    {
        m_parameters.reset(avcodec_parameters_alloc());
        if (!m_parameters)
            return E_OUTOFMEMORY;
        AVRational frameRate = {0, 1};
        HRESULT hr = CodecFromMediaType(type, m_parameters.get(), &frameRate);
        if (FAILED(hr))
            return hr;
        m_video = m_parameters->codec_type == AVMEDIA_TYPE_VIDEO;
        if (m_video) {
            if (frameRate.num <= 0 || frameRate.den <= 0)
                frameRate = DEFAULT_FRAME_RATE;
            // Containers that count frames (AVI) take their rate from the time base.
            m_timeBase = av_inv_q(frameRate);
            m_frameLength = ToReferenceTime(1, m_timeBase);
        } else {
            // One tick per audio sample, so packet times are sample counts.
            m_timeBase = {1, m_parameters->sample_rate};
            m_bytesPerSecond = m_parameters->bit_rate / 8;
        }
        return S_OK;
    }

    HRESULT Write(IMediaSample* sample, REFERENCE_TIME offset, std::vector<MuxPacket>* packets) override
    {
        const BYTE* data = nullptr;
        LONG size = 0;
        HRESULT hr = SampleBytes(sample, &data, &size);
        if (FAILED(hr))
            return hr;
        // An empty sample makes no packet and leaves m_previousEnd as it was.
        if (size == 0)
            return S_OK;
        // Used only when the sample gives no usable end. Audio of 16,000 bytes at 32,000 bytes per
        // second lasts 5,000,000 units; with an unknown bit rate the length is 0.
        const REFERENCE_TIME length =
            m_video ? m_frameLength : m_bytesPerSecond > 0 ? size * UNITS_PER_SECOND / m_bytesPerSecond : 0;
        MuxPacket out;
        SampleTimes(sample, offset, m_previousEnd, length, &out.start, &out.end);
        m_previousEnd = out.end;
        out.packet.reset(av_packet_alloc());
        if (!out.packet)
            return E_OUTOFMEMORY;
        if (av_new_packet(out.packet.get(), size) < 0)
            return E_OUTOFMEMORY;
        // The bytes are copied because the packet can stay in m_pending or the caller's vector
        // after this call, when the sample's buffer may be reused.
        std::memcpy(out.packet->data, data, static_cast<size_t>(size));
        AVPacket& packet = *out.packet;
        packet.pts = FromReferenceTime(out.start, m_timeBase);
        if (m_video)
            packet.pts = UniquePts(packet.pts);
        // Measured from the pts after UniquePts may have moved it, hence the lower bound. Video
        // gets at least one tick because DecodingTime spaces its first window by this duration.
        packet.duration = std::max<int64_t>(FromReferenceTime(out.end, m_timeBase) - packet.pts, m_video ? 1 : 0);
        if (!m_video || sample->IsSyncPoint() == S_OK)
            packet.flags |= AV_PKT_FLAG_KEY;
        if (!m_video) {
            packet.dts = packet.pts;
            packets->push_back(std::move(out));
            return S_OK;
        }
        m_pending.push_back(std::move(out));
        // The 16th waiting packet settles m_delay through Flush. From then on each video packet
        // leaves in the same call that brought it.
        if (m_pending.size() >= LOOKAHEAD)
            Flush(packets);
        else if (m_delay >= 0)
            EmitPending(packets);
        return S_OK;
    }

    HRESULT Flush(std::vector<MuxPacket>* packets) override
    {
        // The depth is measured once and then kept, as the size of m_ptsWindow depends on it. A
        // flush before the first video packet leaves it open.
        if (m_delay < 0 && !m_pending.empty())
            m_delay = ReorderDepth();
        EmitPending(packets);
        return S_OK;
    }

    HRESULT Drain(std::vector<MuxPacket>* packets) override { return Flush(packets); }

private:
    // Decoding times are derived from presentation times, which must not
    // repeat; a splitter that stamps a frame with its decoding time instead
    // can make them repeat, and such a frame takes the next free one.
    int64_t UniquePts(int64_t pts)
    {
        // With 5 and 6 already used, another 5 becomes 7. Only the last RECENT_PTS times are
        // compared.
        while (std::find(m_recentPts.begin(), m_recentPts.end(), pts) != m_recentPts.end())
            ++pts;
        m_recentPts.push_back(pts);
        if (m_recentPts.size() > RECENT_PTS)
            m_recentPts.pop_front();
        return pts;
    }

    // How many frames the stream holds back at most, from the first
    // packets: for each, how many before it come later in presentation.
    int ReorderDepth() const
    {
        // For presentation times arriving as 0, 4, 2, 1, 3, the frame at 1 has two later ones (4
        // and 2) before it, so the depth is 2.
        int depth = 0;
        for (size_t i = 0; i < m_pending.size(); ++i) {
            int later = 0;
            for (size_t j = 0; j < i; ++j)
                later += m_pending[j].packet->pts > m_pending[i].packet->pts ? 1 : 0;
            depth = std::max(depth, later);
        }
        return depth;
    }

    void EmitPending(std::vector<MuxPacket>* packets)
    {
        // Packets must pass in arrival order, since DecodingTime carries its window from one to
        // the next.
        for (MuxPacket& out : m_pending) {
            out.packet->dts = DecodingTime(out.packet->pts, out.packet->duration);
            packets->push_back(std::move(out));
        }
        m_pending.clear();
    }

    // The smallest presentation time still pending over a window of the
    // reorder depth, so that it never passes a frame's own presentation time.
    int64_t DecodingTime(int64_t pts, int64_t duration)
    {
        const int delay = m_delay;
        if (delay <= 0)
            return pts;
        // The first frame fills delay + 1 slots with times before its own, so that the first
        // decoding times rise towards it. With delay 1, duration 1 and pts 0, the slots are -2 and
        // -1.
        if (m_ptsWindow.empty())
            for (int i = 0; i <= delay; ++i)
                m_ptsWindow.push_back(pts + (i - delay - 1) * duration);
        // Slot 0 holds the time returned last, so the new one replaces it and is moved up until
        // the window is ascending again. With delay 1, presentation times 0, 3, 1, 2 give decoding
        // times -1, 0, 1, 2.
        m_ptsWindow[0] = pts;
        for (int i = 0; i < delay && m_ptsWindow[i] > m_ptsWindow[i + 1]; ++i)
            std::swap(m_ptsWindow[i], m_ptsWindow[i + 1]);
        return m_ptsWindow[0];
    }

    static constexpr size_t RECENT_PTS = 16;
    // Packets looked at before the reorder depth is settled; decoding times
    // are only needed once they go to the file.
    static constexpr size_t LOOKAHEAD = 16;
    std::vector<MuxPacket> m_pending;
    // Negative until the reorder depth is known; 0 means that decoding times equal presentation
    // times.
    int m_delay = -1;
    // Ascending between calls, with m_delay + 1 entries once filled.
    std::vector<int64_t> m_ptsWindow;
    std::deque<int64_t> m_recentPts;
    bool m_video = false;
    REFERENCE_TIME m_frameLength = 0;
    int64_t m_bytesPerSecond = 0;
    REFERENCE_TIME m_previousEnd = 0;
};

// Pictures are converted to the encoder's frame format and encoded one by one, while PCM passes
// through a queue that feeds the encoder. Both hand their packets to the sink made by Collect.
class EncodingStream final : public MuxStream {
public:
    HRESULT Init(const AM_MEDIA_TYPE& type, const MuxEncoding& encoding)
    {
        EncoderSettings settings;
        settings.codecName = encoding.codecName;
        settings.bitRate = encoding.bitRate;
        m_video = type.majortype == MEDIATYPE_Video;
        // Besides the encoder's settings, these calls fill the members that describe the input:
        // m_layout for pictures, m_inputRate and m_inputChannels for PCM. The queue below needs
        // the latter two.
        HRESULT hr = m_video ? VideoSettings(type, encoding, &settings) : AudioSettings(type, encoding, &settings);
        if (SUCCEEDED(hr))
            hr = Encoder::Create(settings, &m_encoder);
        if (SUCCEEDED(hr) && !m_video)
            hr = PcmFrameQueue::Create(*m_encoder, m_inputRate, m_inputChannels, &m_pcm);
        if (FAILED(hr))
            return hr;
        m_parameters.reset(avcodec_parameters_alloc());
        if (!m_parameters)
            return E_OUTOFMEMORY;
        // Frame times going into the encoder and packet times coming out are both converted with
        // this base.
        m_timeBase = m_encoder->Context().time_base;
        return m_encoder->GetParameters(m_parameters.get());
    }

    HRESULT Write(IMediaSample* sample, REFERENCE_TIME offset, std::vector<MuxPacket>* packets) override
    {
        const BYTE* data = nullptr;
        LONG size = 0;
        HRESULT hr = SampleBytes(sample, &data, &size);
        if (FAILED(hr) || size == 0)
            return hr;
        const PacketSink sink = Collect(packets);
        if (!m_video) {
            // Only whole blocks of 16-bit samples are taken. In stereo a block is 4 bytes, so
            // 1,002 bytes are refused.
            if (size % (m_inputChannels * 2) != 0)
                return E_INVALIDARG;
            return m_pcm->Write(data, static_cast<size_t>(size), *m_encoder, sink);
        }
        // A buffer larger than the picture is accepted; only a shorter one is refused.
        if (static_cast<DWORD>(size) < ImageSize(m_layout))
            return E_INVALIDARG;
        FramePtr frame;
        hr = m_encoder->MakeFrame(&frame);
        if (SUCCEEDED(hr))
            hr = m_converter.BufferToFrame(m_layout, data, static_cast<DWORD>(size), *frame);
        if (FAILED(hr))
            return hr;
        REFERENCE_TIME start = 0;
        REFERENCE_TIME end = 0;
        SampleTimes(sample, offset, m_previousEnd, ToReferenceTime(1, m_timeBase), &start, &end);
        // Updated even for a picture left out below, so that a following sample without times
        // still starts after it.
        m_previousEnd = end;
        // The encoder runs at the stream's frame rate: a picture that comes
        // before the next frame time is one too many for that rate and is
        // left out, so that the pictures keep their times.
        const int64_t pts = FromReferenceTime(start, m_timeBase);
        if (m_nextPts != AV_NOPTS_VALUE && pts < m_nextPts)
            return S_OK;
        // After a picture at 7 this is 8: another one at 7 is dropped, while one at 10 is encoded
        // and leaves a gap in the times.
        m_nextPts = pts + 1;
        frame->pts = pts;
        return m_encoder->Encode(frame.get(), sink);
    }

    // The stream must go on taking samples after a flush, so whatever the encoder holds stays
    // there until Drain.
    HRESULT Flush(std::vector<MuxPacket>*) override { return S_OK; }

    HRESULT Drain(std::vector<MuxPacket>* packets) override
    {
        const PacketSink sink = Collect(packets);
        // A null frame makes the encoder give out what it still holds; for PCM, Finish does this
        // by way of the queue.
        return m_video ? m_encoder->Encode(nullptr, sink) : m_pcm->Finish(*m_encoder, sink);
    }

private:
    HRESULT VideoSettings(const AM_MEDIA_TYPE& type, const MuxEncoding& encoding, EncoderSettings* settings)
    {
        HRESULT hr = LayoutFromMediaType(type, &m_layout);
        if (FAILED(hr))
            return hr;
        ParametersPtr input(avcodec_parameters_alloc());
        if (!input)
            return E_OUTOFMEMORY;
        AVRational inputRate = {0, 1};
        // Asked only for the input's frame rate. A failure is no error here and leads to the
        // default rate.
        if (FAILED(CodecFromMediaType(type, input.get(), &inputRate)) || inputRate.num <= 0)
            inputRate = DEFAULT_FRAME_RATE;
        settings->width = encoding.width > 0 ? encoding.width : m_layout.width;
        settings->height = encoding.height > 0 ? encoding.height : m_layout.height;
        // The limit bounds numerator and denominator, and is large enough to express a rate such
        // as 30000/1001.
        settings->frameRate = encoding.frameRate > 0 ? av_d2q(encoding.frameRate, 1001000) : inputRate;
        settings->keyFrameInterval = encoding.keyFrameInterval > 0 ? encoding.keyFrameInterval : -1;
        if (settings->bitRate <= 0)
            settings->bitRate = 1'000'000;
        return S_OK;
    }

    HRESULT AudioSettings(const AM_MEDIA_TYPE& type, const MuxEncoding& encoding, EncoderSettings* settings)
    {
        if (type.formattype != FORMAT_WaveFormatEx || !type.pbFormat || type.cbFormat < sizeof(WAVEFORMATEX))
            return VFW_E_INVALID_MEDIA_TYPE;
        const auto* format = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
        // The channel count must not be zero, because Write divides by the block size made from
        // it.
        if (format->wFormatTag != WAVE_FORMAT_PCM || format->wBitsPerSample != 16 || format->nChannels == 0 ||
            format->nSamplesPerSec == 0)
            return VFW_E_TYPE_NOT_ACCEPTED;
        m_inputRate = static_cast<int>(format->nSamplesPerSec);
        m_inputChannels = format->nChannels;
        settings->sampleRate = encoding.sampleRate > 0 ? encoding.sampleRate : m_inputRate;
        settings->channels = encoding.channels > 0 ? encoding.channels : m_inputChannels;
        if (settings->bitRate <= 0)
            settings->bitRate = 128'000;
        return S_OK;
    }

    PacketSink Collect(std::vector<MuxPacket>* packets) const
    {
        const AVRational timeBase = m_timeBase;
        // The time base is captured by value but the vector by pointer, so the sink must not
        // outlive the caller's vector.
        return [packets, timeBase](AVPacket& packet) {
            MuxPacket out;
            out.packet.reset(av_packet_alloc());
            if (!out.packet)
                return E_OUTOFMEMORY;
            // Moves the data without copying and leaves the encoder's packet blank for its next
            // use.
            av_packet_move_ref(out.packet.get(), &packet);
            const int64_t time = out.packet->pts != AV_NOPTS_VALUE ? out.packet->pts : out.packet->dts;
            out.start = ToReferenceTime(time, timeBase);
            out.end = out.start + ToReferenceTime(out.packet->duration, timeBase);
            packets->push_back(std::move(out));
            return S_OK;
        };
    }

    bool m_video = false;
    std::unique_ptr<Encoder> m_encoder;
    std::unique_ptr<PcmFrameQueue> m_pcm;
    PictureConverter m_converter;
    PictureLayout m_layout;
    int m_inputRate = 0;
    int m_inputChannels = 0;
    REFERENCE_TIME m_previousEnd = 0;
    // Lowest frame time still accepted; unset until the first picture, which may therefore start
    // anywhere.
    int64_t m_nextPts = AV_NOPTS_VALUE;
};

} // namespace

bool IsUncompressedType(const AM_MEDIA_TYPE& type)
{
    if (type.majortype == MEDIATYPE_Video) {
        PictureFormat format;
        // For video the subtype alone decides; the format found is not used.
        return PictureFormatOf(type.subtype, &format);
    }
    if (type.majortype != MEDIATYPE_Audio || type.formattype != FORMAT_WaveFormatEx || !type.pbFormat ||
        type.cbFormat < sizeof(WAVEFORMATEX))
        return false;
    const auto* format = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
    // PCM described with the extensible format tag does not count as uncompressed here.
    return format->wFormatTag == WAVE_FORMAT_PCM && format->wBitsPerSample == 16;
}

HRESULT CreatePassThroughStream(const AM_MEDIA_TYPE& type, std::unique_ptr<MuxStream>* stream)
{
    if (!stream)
        return E_POINTER;
    std::unique_ptr<PassThroughStream> made(new (std::nothrow) PassThroughStream);
    if (!made)
        return E_OUTOFMEMORY;
    // The caller gets the stream only after Init succeeds, since Parameters() dereferences
    // m_parameters unchecked. On failure the object is freed and *stream stays unchanged.
    const HRESULT hr = made->Init(type);
    if (FAILED(hr))
        return hr;
    *stream = std::move(made);
    return S_OK;
}

HRESULT CreateEncodingStream(const AM_MEDIA_TYPE& type, const MuxEncoding& encoding,
                             std::unique_ptr<MuxStream>* stream)
{
    if (!stream)
        return E_POINTER;
    // Refuses other types before an encoder is created for them.
    if (!IsUncompressedType(type))
        return VFW_E_TYPE_NOT_ACCEPTED;
    std::unique_ptr<EncodingStream> made(new (std::nothrow) EncodingStream);
    if (!made)
        return E_OUTOFMEMORY;
    const HRESULT hr = made->Init(type, encoding);
    if (FAILED(hr))
        return hr;
    *stream = std::move(made);
    return S_OK;
}

} // namespace Media
