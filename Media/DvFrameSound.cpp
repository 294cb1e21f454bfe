/*
 * Extracts the PCM sound of a DV frame held in memory by running libavformat's DV demuxer over it.
 * ReadMemory and SeekMemory serve the bytes through a custom I/O context, and ExtractDvFrameSound
 * gathers the packets of the first sound stream it meets. S_FALSE means a valid frame without
 * sound.
 */
#include "Media/DvFrameSound.h"

#include "Media/FFmpegError.h"
#include "Media/FFmpegHandles.h"

extern "C" {
#include <libavcodec/dv_profile.h>
}
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>
#include <cstring>

namespace Media {

namespace {

constexpr int kIoBufferSize = 4096;

// A view of the caller's bytes, not a copy; position stays within 0 and size.
struct MemoryReader {
    const BYTE* data;
    int64_t size;
    int64_t position;
};

int ReadMemory(void* opaque, uint8_t* buffer, int length)
{
    auto* reader = static_cast<MemoryReader*>(opaque);
    const int64_t left = reader->size - reader->position;
    // The end is reported as AVERROR_EOF, as libavformat expects, not as a count of 0.
    if (left <= 0)
        return AVERROR_EOF;
    const int count = static_cast<int>(std::min<int64_t>(left, length));
    std::memcpy(buffer, reader->data + reader->position, static_cast<std::size_t>(count));
    reader->position += count;
    return count;
}

int64_t SeekMemory(void* opaque, int64_t offset, int whence)
{
    auto* reader = static_cast<MemoryReader*>(opaque);
    int64_t target = 0;
    // AVSEEK_FORCE is a flag that may be combined with whence, so it is masked off before
    // comparing. AVSEEK_SIZE asks for the length and leaves the position alone.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return reader->size;
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        target = reader->position + offset;
        break;
    case SEEK_END:
        target = reader->size + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // Seeking to exactly size is allowed; the next read then reports the end.
    if (target < 0 || target > reader->size)
        return AVERROR(EINVAL);
    reader->position = target;
    return target;
}

} // namespace

HRESULT ExtractDvFrameSound(const BYTE* frame, LONG size, DvFrameSound* sound)
{
    if (!frame || !sound)
        return E_POINTER;
    if (size <= 0)
        return E_INVALIDARG;
    // Cleared before the frame is examined, so a frame refused below leaves no sound from an
    // earlier call.
    sound->sampleRate = 0;
    sound->channels = 0;
    sound->pcm.clear();
    // The demuxer would read a short frame's missing part from a stale buffer.
    const AVDVProfile* profile = av_dv_frame_profile(nullptr, frame, static_cast<unsigned>(size));
    if (!profile || size < profile->frame_size)
        return VFW_E_INVALID_FILE_FORMAT;
    const AVInputFormat* format = av_find_input_format("dv");
    if (!format)
        return E_NOTIMPL;

    // Declared before the I/O context that points to it, so it is destroyed after it.
    MemoryReader reader{frame, size, 0};
    // libavformat may free or replace this buffer, so it has to come from av_malloc.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (!buffer)
        return E_OUTOFMEMORY;
    std::unique_ptr<AVIOContext, IoContextDeleter> io(
        avio_alloc_context(buffer, kIoBufferSize, 0, &reader, &ReadMemory, nullptr, &SeekMemory));
    // The buffer still belongs to this function when no context was made to take it.
    if (!io) {
        av_free(buffer);
        return E_OUTOFMEMORY;
    }
    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        return E_OUTOFMEMORY;
    context->pb = io.get();
    // Closing the input then leaves pb alone, and io stays its owner. As input is declared later,
    // it closes first.
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    // avformat_open_input frees the context when it fails.
    int error = avformat_open_input(&context, "", format, nullptr);
    if (error < 0)
        return HResultFromAVError(error);
    InputFormatPtr input(context);
    PacketPtr packet = MakePacket();
    if (!packet)
        return E_OUTOFMEMORY;
    int soundStream = -1;
    bool picture = false;
    // One frame gives one picture packet and one packet per channel pair.
    while ((error = av_read_frame(context, packet.get())) >= 0) {
        const AVStream& stream = *context->streams[packet->stream_index];
        // Remembered to tell a silent frame from data that gave nothing at all.
        picture = picture || stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        // The first sound stream wins and later pairs are skipped, so the rate, channel count and
        // samples all describe one stream.
        const bool firstPair = soundStream < 0 || soundStream == packet->stream_index;
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO && firstPair) {
            soundStream = packet->stream_index;
            sound->sampleRate = stream.codecpar->sample_rate;
            sound->channels = stream.codecpar->ch_layout.nb_channels;
            sound->pcm.insert(sound->pcm.end(), packet->data, packet->data + packet->size);
        }
        av_packet_unref(packet.get());
    }
    // Once sound was found, the error that ended the loop no longer matters.
    if (soundStream >= 0)
        return sound->pcm.empty() ? S_FALSE : S_OK;
    // The picture came but no sound: a frame without audio blocks in use.
    // The demuxer reports the end of the bytes as an I/O error.
    return picture ? S_FALSE : (error == AVERROR_EOF ? VFW_E_INVALID_FILE_FORMAT : HResultFromAVError(error));
}

} // namespace Media
