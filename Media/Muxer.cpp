/*
 * Collects streams, options, tags and chapters in a libavformat output context, then writes them
 * to one file. The first packet triggers the header, which creates the file and freezes the
 * streams and options; metadata and chapters are accepted until Finish. Two flags, m_headerWritten
 * and m_finished, decide which calls are still valid. When the header or the end of the file
 * fails, the output is closed first and then removed, provided its device and inode show that it
 * was made here.
 */
#include "Media/Muxer.h"

#include "Media/FFmpegError.h"
#include "Media/ReferenceTime.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace Media {

HRESULT Muxer::Create(const char* formatName, const char* path, std::unique_ptr<Muxer>* result)
{
    if (!formatName || !path || !result)
        return E_POINTER;
    if (!*path)
        return E_INVALIDARG;
    // The path is kept out of the guess, so its extension has no say in the format.
    const AVOutputFormat* format = av_guess_format(formatName, nullptr, nullptr);
    if (!format)
        return VFW_E_UNSUPPORTED_STREAM;
    std::unique_ptr<Muxer> muxer(new (std::nothrow) Muxer);
    if (!muxer)
        return E_OUTOFMEMORY;
    AVFormatContext* context = nullptr;
    const int error = avformat_alloc_output_context2(&context, format, nullptr, path);
    if (error < 0)
        return HResultFromAVError(error);
    muxer->m_context.reset(context);
    muxer->m_path = path;
    *result = std::move(muxer);
    return S_OK;
}

Muxer::~Muxer()
{
    av_dict_free(&m_options);
}

HRESULT Muxer::AddStream(const AVCodecParameters& parameters, AVRational timeBase, int* index)
{
    if (!index)
        return E_POINTER;
    if (m_headerWritten)
        return VFW_E_WRONG_STATE;
    if (timeBase.num <= 0 || timeBase.den <= 0)
        return E_INVALIDARG;
    AVStream* stream = avformat_new_stream(m_context.get(), nullptr);
    if (!stream)
        return E_OUTOFMEMORY;
    int error = avcodec_parameters_copy(stream->codecpar, &parameters);
    if (error < 0)
        return HResultFromAVError(error);
    // A FOURCC the container knows for this codec (an AVI's "XVID") stays.
    // In an AVI the FOURCC names the coder, so one the table lacks ("ZRV5")
    // stays too, the whole file then being written at the unofficial
    // compliance level; any other would be refused, so the container picks
    // its own.
    const AVCodecTag* const* tags = m_context->oformat->codec_tag;
    // A missing tag or a container without a table counts as a match, so nothing changes. "XVID"
    // in an AVI maps to MPEG-4: with MPEG-4 parameters it stays, with another codec's it becomes
    // 0.
    const uint32_t tag = stream->codecpar->codec_tag;
    const AVCodecID tagged = tags && tag ? av_codec_get_id(tags, tag) : stream->codecpar->codec_id;
    if (tagged == AV_CODEC_ID_NONE && std::strcmp(m_context->oformat->name, "avi") == 0)
        m_context->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
    else if (tagged != stream->codecpar->codec_id)
        stream->codecpar->codec_tag = 0;
    stream->time_base = timeBase;
    // Kept apart from stream->time_base, which is a mere hint that avformat_write_header may
    // replace. WritePacket looks it up by stream index.
    m_packetTimeBases.push_back(timeBase);
    *index = stream->index;
    return S_OK;
}

HRESULT Muxer::SetOption(const char* name, const char* value)
{
    if (!name || !value)
        return E_POINTER;
    if (m_headerWritten)
        return VFW_E_WRONG_STATE;
    return HResultFromAVError(av_dict_set(&m_options, name, value, 0));
}

HRESULT Muxer::SetMetadata(const char* key, const char* value)
{
    if (!key || !value)
        return E_POINTER;
    // Allowed after the header too, since some formats write their tags with the trailer.
    if (m_finished)
        return VFW_E_WRONG_STATE;
    return HResultFromAVError(av_dict_set(&m_context->metadata, key, value, 0));
}

HRESULT Muxer::AddChapter(REFERENCE_TIME start, REFERENCE_TIME end, const char* title)
{
    if (start < 0 || end < start)
        return E_INVALIDARG;
    if (m_finished)
        return VFW_E_WRONG_STATE;
    const unsigned count = m_context->nb_chapters;
    auto** chapters =
        static_cast<AVChapter**>(av_realloc_array(m_context->chapters, count + 1, sizeof(AVChapter*)));
    if (!chapters)
        return E_OUTOFMEMORY;
    // The old array may have moved, so the new pointer is stored at once, even if the next
    // allocation fails. nb_chapters grows last, so a failure never exposes an unset slot.
    m_context->chapters = chapters;
    AVChapter* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
    if (!chapter)
        return E_OUTOFMEMORY;
    chapter->id = count + 1;
    chapter->time_base = REFERENCE_TIME_BASE;
    chapter->start = start;
    chapter->end = end;
    if (title && av_dict_set(&chapter->metadata, "title", title, 0) < 0) {
        av_free(chapter);
        return E_OUTOFMEMORY;
    }
    chapters[count] = chapter;
    m_context->nb_chapters = count + 1;
    return S_OK;
}

HRESULT Muxer::CreateOutputFile()
{
    // O_EXCL makes success proof that this call created the file. S_FALSE for an existing one
    // passes the FAILED test in WriteHeader, which then opens it.
    const int file = open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) {
        // Whatever is there already (a file, a device, a link) is written
        // to as it is, and never removed.
        if (errno == EEXIST)
            return S_FALSE;
        // Creating a file, a missing name means a missing folder.
        return errno == ENOENT ? HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND) : HResultFromErrno(errno);
    }
    // Asked of the descriptor, not the path, so the identity is that of the new file. If this
    // fails, m_created stays false and the file will not be removed.
    struct stat status = {};
    if (fstat(file, &status) == 0) {
        m_created = true;
        m_createdDevice = status.st_dev;
        m_createdInode = status.st_ino;
    }
    close(file);
    return S_OK;
}

void Muxer::RemoveCreatedFile()
{
    if (!m_created)
        return;
    m_created = false;
    // Only the very file made here: lstat sees a link itself, not its target.
    struct stat status = {};
    if (lstat(m_path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_dev == m_createdDevice &&
        status.st_ino == m_createdInode)
        unlink(m_path.c_str());
}

HRESULT Muxer::WriteHeader()
{
    if (m_context->nb_streams == 0)
        return VFW_E_NOT_CONNECTED;
    // Formats flagged AVFMT_NOFILE do their own output, so pb stays null for them.
    if (!(m_context->oformat->flags & AVFMT_NOFILE)) {
        const HRESULT hr = CreateOutputFile();
        if (FAILED(hr))
            return hr;
        // The file protocol by name, so that a colon in the path names no other.
        const int error = avio_open(&m_context->pb, ("file:" + m_path).c_str(), AVIO_FLAG_WRITE);
        if (error < 0) {
            RemoveCreatedFile();
            return HResultFromAVError(error);
        }
    }
    int error = avformat_write_header(m_context.get(), &m_options);
    // What the header left in the buffer must reach the file too.
    if (error >= 0 && m_context->pb) {
        avio_flush(m_context->pb);
        error = m_context->pb->error;
    }
    // avformat_write_header takes the options it recognises out of the dictionary; whatever
    // remains was unknown.
    const bool unknownOption = av_dict_count(m_options) > 0;
    if (error < 0 || unknownOption) {
        // m_headerWritten is still false here, so a later Finish writes no trailer.
        avio_closep(&m_context->pb);
        RemoveCreatedFile();
        return error < 0 ? HResultFromAVError(error) : E_INVALIDARG;
    }
    m_headerWritten = true;
    return S_OK;
}

HRESULT Muxer::WritePacket(int index, AVPacket& packet)
{
    if (m_finished)
        return VFW_E_WRONG_STATE;
    if (index < 0 || index >= static_cast<int>(m_context->nb_streams))
        return E_INVALIDARG;
    if (!m_headerWritten) {
        const HRESULT hr = WriteHeader();
        if (FAILED(hr))
            return hr;
    }
    packet.stream_index = index;
    // Must follow WriteHeader, which may settle another stream time base. From 1/25 to 1/12800, a
    // timestamp of 3 becomes 3 * 12800 / 25 = 1536.
    av_packet_rescale_ts(&packet, m_packetTimeBases[index], m_context->streams[index]->time_base);
    // Packets may wait inside libavformat until the other streams catch up in decoding order.
    return HResultFromAVError(av_interleaved_write_frame(m_context.get(), &packet));
}

HRESULT Muxer::Flush()
{
    if (m_finished || !m_headerWritten || !m_context->pb)
        return S_FALSE;
    // Empties the byte buffer alone; packets still held for interleaving stay queued.
    avio_flush(m_context->pb);
    return HResultFromAVError(m_context->pb->error);
}

HRESULT Muxer::Finish()
{
    if (m_finished)
        return S_FALSE;
    // Set before any work, so a failed Finish is not repeated and later packets are refused.
    m_finished = true;
    if (!m_headerWritten)
        return S_FALSE;
    // Also drains the packets still queued for interleaving.
    int error = av_write_trailer(m_context.get());
    if (m_context->pb) {
        avio_flush(m_context->pb);
        // Measured after the flush and before avio_closep, which sets pb to null.
        m_finalSize = avio_size(m_context->pb);
        if (error >= 0)
            error = m_context->pb->error;
    }
    const int closeError = (m_context->oformat->flags & AVFMT_NOFILE) ? 0 : avio_closep(&m_context->pb);
    // A trailer or write error takes precedence over one from closing.
    const HRESULT hr = HResultFromAVError(error < 0 ? error : closeError);
    if (FAILED(hr)) {
        // A file without its end is broken: none is better than that.
        RemoveCreatedFile();
        m_finalSize = 0;
    }
    return hr;
}

LONGLONG Muxer::BytesWritten() const
{
    if (m_finished)
        return m_finalSize;
    if (!m_headerWritten || !m_context->pb)
        return 0;
    // The write position, counting bytes still in the buffer.
    return avio_tell(m_context->pb);
}

} // namespace Media
