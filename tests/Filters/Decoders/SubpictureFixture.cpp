/*
 * Makes DVD subpictures for tests, either as a single encoded packet or inside a program stream
 * file with MPEG-2 video. Both ways share one encoder setup and one encoding step, which draws a
 * filled box and then patches its show time into the packet. The file is written by interleaving
 * noise pictures with a single subpicture packet, then draining the video encoder before the
 * trailer. Failures come back as an empty packet or an empty path, which callers have to check.
 */
#include "SubpictureFixture.h"

#include "DecoderFixtures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <memory>

namespace DecoderTest {

namespace {

constexpr REFERENCE_TIME UNITS_PER_SECOND = 10'000'000;

struct ContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
using ContextPtr = std::unique_ptr<AVCodecContext, ContextDeleter>;

// Returns null when libavcodec lacks the encoder or cannot open it. The picture size has to be set
// before opening.
ContextPtr OpenSubpictureEncoder()
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_DVD_SUBTITLE);
    ContextPtr context(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!context)
        return nullptr;
    context->width = VOB_WIDTH;
    context->height = VOB_HEIGHT;
    context->time_base = {1, 1000};
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

// The encoder only writes subpictures shown at once: a later start goes
// into the date of the first control sequence afterwards.
void SetShowDate(std::vector<uint8_t>& packet, uint32_t showMs)
{
    if (packet.size() < 4)
        return;
    // Bytes 2 and 3 hold the offset of the first control sequence, high byte first: 0x01 and 0x2C
    // give 300. That sequence begins with its two-byte date.
    const size_t control = (size_t{packet[2]} << 8) | packet[3];
    // Dates count in steps of 1024 ticks of the 90 kHz clock, about 11.4 ms, and the division
    // rounds down: 500 ms become 45000 / 1024 = 43, which is shown at about 489 ms.
    const uint32_t date = showMs * 90 / 1024;
    if (control + 1 < packet.size()) {
        packet[control] = static_cast<uint8_t>(date >> 8);
        packet[control + 1] = static_cast<uint8_t>(date);
    }
}

// The result is empty when an allocation or the encoder fails. Both times are in milliseconds from
// the packet's own time stamp.
std::vector<uint8_t> Encode(AVCodecContext* context, const SubpictureBox& box, uint32_t showMs, uint32_t hideMs)
{
    AVSubtitle subtitle{};
    subtitle.end_display_time = hideMs;
    subtitle.num_rects = 1;
    // These blocks must come from libavutil's allocator, because avsubtitle_free releases them
    // along with the subtitle.
    subtitle.rects = static_cast<AVSubtitleRect**>(av_mallocz(sizeof(AVSubtitleRect*)));
    AVSubtitleRect* rect = subtitle.rects ? static_cast<AVSubtitleRect*>(av_mallocz(sizeof(AVSubtitleRect))) : nullptr;
    std::vector<uint8_t> packet;
    if (rect) {
        subtitle.rects[0] = rect;
        rect->type = SUBTITLE_BITMAP;
        rect->x = box.x;
        rect->y = box.y;
        rect->w = box.width;
        rect->h = box.height;
        rect->nb_colors = 4;
        rect->linesize[0] = box.width;
        rect->data[0] = static_cast<uint8_t*>(av_malloc(static_cast<size_t>(box.width) * box.height));
        rect->data[1] = static_cast<uint8_t*>(av_mallocz(4 * sizeof(uint32_t)));
    }
    if (rect && rect->data[0] && rect->data[1]) {
        // Each pixel uses palette entry 1, which gets the box's colour. The other three entries
        // stay zero, which is fully transparent.
        std::fill_n(rect->data[0], static_cast<size_t>(box.width) * box.height, uint8_t{1});
        reinterpret_cast<uint32_t*>(rect->data[1])[1] = box.argb;
        std::vector<uint8_t> buffer(65536);
        const int size = avcodec_encode_subtitle(context, buffer.data(), static_cast<int>(buffer.size()), &subtitle);
        if (size > 0)
            packet.assign(buffer.begin(), buffer.begin() + size);
        // An empty packet passes through unchanged, since SetShowDate leaves anything under four
        // bytes alone.
        SetShowDate(packet, showMs);
    }
    avsubtitle_free(&subtitle);
    return packet;
}

// Grey noise that changes every picture, so that each coded picture fills
// packets of its own: a program stream stamps only the first picture that
// starts in a packet.
uint8_t NoiseLuma(int x, int y, int index)
{
    // The seed depends only on position and picture number, so each run produces the same noise.
    const uint32_t seed = static_cast<uint32_t>((x * 7919 + y * 104729 + index * 1299709) ^ 0x5bd1e995);
    // The multiplication comes before the shift, which keeps the top byte of the product. The
    // result lies between 40 and 167: a top byte of 200 gives 40 + 72 = 112.
    return static_cast<uint8_t>(40 + (seed * 2654435761u >> 24) % 128);
}

// Sends one picture and writes whatever packets are ready, which may be none while B-frames are
// held back. A null frame tells the encoder to hand out all that is left.
bool WriteVideoPackets(AVFormatContext* output, AVCodecContext* encoder, AVStream* stream, const AVFrame* frame)
{
    if (avcodec_send_frame(encoder, frame) < 0)
        return false;
    AVPacket* packet = av_packet_alloc();
    bool ok = packet != nullptr;
    while (ok && avcodec_receive_packet(encoder, packet) == 0) {
        // The encoder counts in 1/25 s and the muxer in its own time base. In a 1/90000 one, a
        // picture lasts 3600 ticks.
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // Writing takes over the packet's data and leaves it blank, so the same packet can receive
        // the next one.
        ok = av_interleaved_write_frame(output, packet) >= 0;
    }
    av_packet_free(&packet);
    return ok;
}

bool WriteVob(const std::string& path)
{
    const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
    ContextPtr video(videoCodec ? avcodec_alloc_context3(videoCodec) : nullptr);
    ContextPtr subpicture = OpenSubpictureEncoder();
    if (!video || !subpicture)
        return false;
    video->width = VOB_WIDTH;
    video->height = VOB_HEIGHT;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    video->time_base = {1, 25};
    video->framerate = {25, 1};
    video->gop_size = 12;
    video->max_b_frames = 2;
    video->bit_rate = 4'000'000;
    AVFormatContext* raw = nullptr;
    if (avformat_alloc_output_context2(&raw, nullptr, "vob", path.c_str()) < 0)
        return false;
    // Closes the file before freeing the context, on the early returns as well.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> output(raw, [](AVFormatContext* context) {
        avio_closep(&context->pb);
        avformat_free_context(context);
    });
    // This flag only has an effect if it is set before the encoder is opened.
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(video.get(), videoCodec, nullptr) < 0)
        return false;
    AVStream* videoStream = avformat_new_stream(output.get(), nullptr);
    AVStream* subpictureStream = avformat_new_stream(output.get(), nullptr);
    if (!videoStream || !subpictureStream ||
        avcodec_parameters_from_context(videoStream->codecpar, video.get()) < 0 ||
        avcodec_parameters_from_context(subpictureStream->codecpar, subpicture.get()) < 0)
        return false;
    // Only a wish: writing the header may replace both time bases, so the code below reads them
    // from the streams when it converts times.
    videoStream->time_base = video->time_base;
    subpictureStream->time_base = {1, 1000};
    if (avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(output.get(), nullptr) < 0)
        return false;

    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = VOB_WIDTH;
    frame->height = VOB_HEIGHT;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return false;
    // The number of the picture shown at the packet's time; a time of one second would give 25.
    const int packetFrame = static_cast<int>(VOB_PACKET_TIME * 25 / UNITS_PER_SECOND);
    for (int index = 0; index < VOB_FRAMES; ++index) {
        // The subpicture goes in just before the picture of the same time is encoded, which keeps
        // the two streams close together for interleaving.
        if (index == packetFrame) {
            const std::vector<uint8_t> bytes =
                Encode(subpicture.get(), VOB_BOX, VOB_SHOW_AFTER_MS, VOB_HIDE_AFTER_MS);
            AVPacket* packet = av_packet_alloc();
            if (!packet || bytes.empty() || av_new_packet(packet, static_cast<int>(bytes.size())) < 0) {
                av_packet_free(&packet);
                return false;
            }
            std::copy(bytes.begin(), bytes.end(), packet->data);
            packet->pts = packet->dts =
                av_rescale_q(VOB_PACKET_TIME, {1, static_cast<int>(UNITS_PER_SECOND)}, subpictureStream->time_base);
            packet->stream_index = subpictureStream->index;
            const bool written = av_interleaved_write_frame(output.get(), packet) >= 0;
            av_packet_free(&packet);
            if (!written)
                return false;
        }
        // The encoder may still hold a reference to the previous picture's buffer; this gives the
        // frame a buffer of its own before it is overwritten.
        if (av_frame_make_writable(frame.get()) < 0)
            return false;
        for (int y = 0; y < VOB_HEIGHT; ++y)
            for (int x = 0; x < VOB_WIDTH; ++x)
                frame->data[0][y * frame->linesize[0] + x] = NoiseLuma(x, y, index);
        // The chroma planes are half as wide and high in 4:2:0, and 128 is neutral, so the noise
        // stays grey. Rows are stepped by linesize, which may be wider than the picture.
        for (int plane = 1; plane < 3; ++plane)
            for (int y = 0; y < VOB_HEIGHT / 2; ++y)
                std::fill_n(frame->data[plane] + y * frame->linesize[plane], VOB_WIDTH / 2, uint8_t{128});
        frame->pts = index;
        if (!WriteVideoPackets(output.get(), video.get(), videoStream, frame.get()))
            return false;
    }
    // The held-back pictures have to be written before the trailer; without the drain the last
    // ones would be missing from the file.
    return WriteVideoPackets(output.get(), video.get(), videoStream, nullptr) &&
           av_write_trailer(output.get()) >= 0;
}

} // namespace

std::vector<uint8_t> EncodeSubpicturePacket(const SubpictureBox& box, uint32_t showMs, uint32_t hideMs)
{
    ContextPtr context = OpenSubpictureEncoder();
    return context ? Encode(context.get(), box, showMs, hideMs) : std::vector<uint8_t>();
}

// The file is written on the first call, and later calls in the same process get the same path. A
// failure is kept as well: the path then stays empty and writing is not tried again.
std::string SubpictureVobPath()
{
    static const std::string path = [] {
        const std::string folder = FixtureFolder();
        const std::string file = folder + "/subpicture.vob";
        return !folder.empty() && WriteVob(file) ? file : std::string();
    }();
    return path;
}

} // namespace DecoderTest
