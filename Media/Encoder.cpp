/*
 * Turns raw pictures or sound into compressed packets through one libavcodec encoder. Create finds
 * the codec and has Open check the settings and configure the context, so callers only receive an
 * opened encoder. Encode sends one frame, then passes whatever packets are ready to the sink,
 * possibly none while the encoder holds frames back. A null frame ends the stream. In a first pass
 * whose codec has no statistics option of its own, text is gathered packet by packet and written
 * to the file after that drain; a second pass loads it before the codec is opened.
 */
#include "Media/Encoder.h"

#include "Media/FFmpegError.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <fstream>
#include <iterator>
#include <new>

namespace Media {

namespace {

constexpr int MAX_DIMENSION = 16384;
constexpr int MAX_CHANNELS = 8;

// Encoders that write their statistics themselves take the file name as
// this option.
bool HasOwnStatisticsFile(const AVCodec& codec)
{
    // The search works on the codec's option class alone (the fake object flag), so the answer is
    // known before any encoder is opened. A codec without private options has no class and counts
    // as having no such option.
    const AVClass* privateClass = codec.priv_class;
    return privateClass && av_opt_find(&privateClass, "stats", nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ);
}

AVPixelFormat FirstPixelFormat(const AVCodec& codec)
{
    return codec.pix_fmts ? codec.pix_fmts[0] : AV_PIX_FMT_YUV420P;
}

AVSampleFormat FirstSampleFormat(const AVCodec& codec)
{
    // The caller cannot choose the sample format, so audio must be converted to this one;
    // MakeFrame creates its frames in it.
    return codec.sample_fmts ? codec.sample_fmts[0] : AV_SAMPLE_FMT_S16;
}

// The supported rate closest to the one asked for.
int NearestSampleRate(const AVCodec& codec, int wanted)
{
    if (!codec.supported_samplerates)
        return wanted;
    // A zero ends the list. With 44100 and 48000 listed and 32000 wanted, the distances are 12100
    // and 16000, so 44100 is returned; on a tie the earlier entry stays.
    int best = codec.supported_samplerates[0];
    for (const int* rate = codec.supported_samplerates; *rate; ++rate)
        if (std::abs(*rate - wanted) < std::abs(best - wanted))
            best = *rate;
    return best;
}

} // namespace

HRESULT Encoder::Create(const EncoderSettings& settings, std::unique_ptr<Encoder>* result)
{
    if (!result)
        return E_POINTER;
    const AVCodec* codec = avcodec_find_encoder_by_name(settings.codecName.c_str());
    if (!codec)
        return VFW_E_UNSUPPORTED_STREAM;
    // The constructor is private, which rules out make_unique. If Open fails, this pointer
    // destroys the half-configured encoder and the caller's result stays untouched.
    std::unique_ptr<Encoder> encoder(new (std::nothrow) Encoder);
    if (!encoder)
        return E_OUTOFMEMORY;
    const HRESULT hr = encoder->Open(*codec, settings);
    if (SUCCEEDED(hr))
        *result = std::move(encoder);
    return hr;
}

// Runs before the members are destroyed, so the context still exists here. It also covers an Open
// that failed after loading the statistics.
Encoder::~Encoder()
{
    // The caller owns stats_in, libavcodec only reads it.
    if (m_context)
        av_freep(&m_context->stats_in);
}

// Everything set on the context has to be in place before avcodec_open2, which reads it to
// configure the encoder.
HRESULT Encoder::Open(const AVCodec& codec, const EncoderSettings& settings)
{
    if (settings.bitRate < 0 || settings.threads < 0)
        return E_INVALIDARG;
    m_context.reset(avcodec_alloc_context3(&codec));
    m_packet = MakePacket();
    if (!m_context || !m_packet)
        return E_OUTOFMEMORY;
    AVCodecContext& context = *m_context;
    context.bit_rate = settings.bitRate;
    context.thread_count = settings.threads;
    if (codec.type == AVMEDIA_TYPE_VIDEO) {
        if (settings.width <= 0 || settings.height <= 0 || settings.width > MAX_DIMENSION ||
            settings.height > MAX_DIMENSION || settings.frameRate.num <= 0 || settings.frameRate.den <= 0)
            return E_INVALIDARG;
        context.width = settings.width;
        context.height = settings.height;
        context.framerate = settings.frameRate;
        // One tick is one frame: 30000/1001 frames per second gives a time base of 1001/30000, so
        // successive pictures are numbered 0, 1, 2.
        context.time_base = av_inv_q(settings.frameRate);
        if (settings.sampleAspect.num > 0 && settings.sampleAspect.den > 0)
            context.sample_aspect_ratio = settings.sampleAspect;
        context.pix_fmt = settings.pixelFormat != AV_PIX_FMT_NONE ? settings.pixelFormat : FirstPixelFormat(codec);
        if (settings.keyFrameInterval >= 0)
            context.gop_size = settings.keyFrameInterval;
        if (settings.maxBFrames >= 0)
            context.max_b_frames = settings.maxBFrames;
    } else if (codec.type == AVMEDIA_TYPE_AUDIO) {
        if (settings.sampleRate <= 0 || settings.channels <= 0 || settings.channels > MAX_CHANNELS)
            return E_INVALIDARG;
        context.sample_rate = NearestSampleRate(codec, settings.sampleRate);
        // Nothing here resamples, so a rate missing from the encoder's list is refused instead of
        // being replaced by its neighbour.
        if (context.sample_rate != settings.sampleRate)
            return E_INVALIDARG;
        context.sample_fmt = FirstSampleFormat(codec);
        av_channel_layout_default(&context.ch_layout, settings.channels);
        // One tick is one sample, so at 48000 Hz a frame starting after one second has the
        // timestamp 48000.
        context.time_base = {1, context.sample_rate};
    } else {
        return VFW_E_UNSUPPORTED_STREAM;
    }
    if (settings.globalHeader)
        context.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    AVDictionary* options = nullptr;
    // A name given twice keeps its last value, because av_dict_set overwrites by default.
    for (const auto& [name, value] : settings.options)
        av_dict_set(&options, name.c_str(), value.c_str(), 0);
    if (settings.pass != EncoderPass::Single) {
        if (settings.statsFile.empty())
            return E_INVALIDARG;
        context.flags |= settings.pass == EncoderPass::First ? AV_CODEC_FLAG_PASS1 : AV_CODEC_FLAG_PASS2;
        if (HasOwnStatisticsFile(codec)) {
            // Set after the caller's options, so it replaces any "stats" entry among them.
            av_dict_set(&options, "stats", settings.statsFile.c_str(), 0);
        } else if (settings.pass == EncoderPass::First) {
            m_collectStatistics = true;
            m_statsFile = settings.statsFile;
        } else {
            std::ifstream file(settings.statsFile, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            // A file that is missing, unreadable or empty ends up here alike, as each yields no
            // text.
            if (text.empty()) {
                av_dict_free(&options);
                return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
            }
            // The copy must come from FFmpeg's allocator, because the destructor releases it with
            // av_freep.
            context.stats_in = av_strdup(text.c_str());
            if (!context.stats_in) {
                av_dict_free(&options);
                return E_OUTOFMEMORY;
            }
        }
    }
    // The call removes the options it recognises and leaves the others in the dictionary.
    const int error = avcodec_open2(&context, &codec, &options);
    // Whatever is left in the dictionary named no option of this encoder.
    const bool unknownOption = av_dict_count(options) > 0;
    av_dict_free(&options);
    if (error < 0)
        return HResultFromAVError(error);
    return unknownOption ? E_INVALIDARG : S_OK;
}

// Counts samples per channel. Video encoders and audio encoders that accept variable frame sizes
// give 0.
int Encoder::FrameSize() const
{
    if (m_context->codec_type != AVMEDIA_TYPE_AUDIO ||
        (m_context->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
        return 0;
    return m_context->frame_size;
}

HRESULT Encoder::MakeFrame(FramePtr* frame, int samples) const
{
    if (!frame)
        return E_POINTER;
    FramePtr made = Media::MakeFrame();
    if (!made)
        return E_OUTOFMEMORY;
    if (m_context->codec_type == AVMEDIA_TYPE_VIDEO) {
        made->format = m_context->pix_fmt;
        made->width = m_context->width;
        made->height = m_context->height;
    } else {
        // The default argument of 0 suits video only; an audio frame needs its sample count before
        // its buffer can be allocated.
        if (samples <= 0)
            return E_INVALIDARG;
        made->format = m_context->sample_fmt;
        made->sample_rate = m_context->sample_rate;
        made->nb_samples = samples;
        if (av_channel_layout_copy(&made->ch_layout, &m_context->ch_layout) < 0)
            return E_OUTOFMEMORY;
    }
    // The buffer size follows from the format and dimensions set above, so this has to come last.
    // The timestamp stays unset for the caller to fill in, in the encoder's time base.
    const int error = av_frame_get_buffer(made.get(), 0);
    if (error < 0)
        return HResultFromAVError(error);
    *frame = std::move(made);
    return S_OK;
}

HRESULT Encoder::GetParameters(AVCodecParameters* parameters) const
{
    if (!parameters)
        return E_POINTER;
    return HResultFromAVError(avcodec_parameters_from_context(parameters, m_context.get()));
}

HRESULT Encoder::Encode(const AVFrame* frame, const PacketSink& sink)
{
    // A drained encoder takes no more frames, while draining it again does nothing and succeeds.
    if (m_drained)
        return frame ? E_UNEXPECTED : S_OK;
    int error = avcodec_send_frame(m_context.get(), frame);
    // The encoder did not take the frame because its output is full. Emptying it makes room, and
    // the same frame is sent again.
    if (error == AVERROR(EAGAIN)) {
        const HRESULT hr = ReceiveAll(sink);
        if (FAILED(hr))
            return hr;
        error = avcodec_send_frame(m_context.get(), frame);
    }
    if (error < 0)
        return HResultFromAVError(error);
    HRESULT hr = ReceiveAll(sink);
    if (SUCCEEDED(hr) && !frame) {
        m_drained = true;
        if (m_collectStatistics) {
            std::ofstream file(m_statsFile, std::ios::binary | std::ios::trunc);
            file << m_statistics;
            // Closing writes out what is still buffered, so a full disk shows up in the test that
            // follows.
            file.close();
            if (!file)
                hr = E_FAIL;
        }
    }
    return hr;
}

HRESULT Encoder::ReceiveAll(const PacketSink& sink)
{
    for (;;) {
        const int error = avcodec_receive_packet(m_context.get(), m_packet.get());
        // Either the encoder wants more input or it is fully drained; both end the loop normally.
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF)
            return S_OK;
        if (error < 0)
            return HResultFromAVError(error);
        // The statistics belong to the packet just received and must be copied before the next
        // receive call replaces them.
        AppendStatistics();
        // Containers that end the stream at the last packet's end need it.
        if (m_packet->duration <= 0 && m_context->codec_type == AVMEDIA_TYPE_VIDEO && m_context->framerate.num > 0)
            m_packet->duration = av_rescale_q(1, av_inv_q(m_context->framerate), m_context->time_base);
        const HRESULT hr = sink(*m_packet);
        // The sink has the packet's data only during its call; to keep it longer it must take its
        // own reference. The packet is released even when the sink fails.
        av_packet_unref(m_packet.get());
        if (FAILED(hr))
            return hr;
    }
}

void Encoder::AppendStatistics()
{
    // libavcodec rewrites stats_out for each picture of a first pass.
    if (m_collectStatistics && m_context->stats_out)
        m_statistics += m_context->stats_out;
}

} // namespace Media
