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
    muxer->context_.reset(context);
    muxer->path_ = path;
    *result = std::move(muxer);
    return S_OK;
}

Muxer::~Muxer()
{
    av_dict_free(&options_);
}

HRESULT Muxer::AddStream(const AVCodecParameters& parameters, AVRational timeBase, int* index)
{
    if (!index)
        return E_POINTER;
    if (headerWritten_)
        return VFW_E_WRONG_STATE;
    if (timeBase.num <= 0 || timeBase.den <= 0)
        return E_INVALIDARG;
    AVStream* stream = avformat_new_stream(context_.get(), nullptr);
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
    const AVCodecTag* const* tags = context_->oformat->codec_tag;
    const uint32_t tag = stream->codecpar->codec_tag;
    const AVCodecID tagged = tags && tag ? av_codec_get_id(tags, tag) : stream->codecpar->codec_id;
    if (tagged == AV_CODEC_ID_NONE && std::strcmp(context_->oformat->name, "avi") == 0)
        context_->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
    else if (tagged != stream->codecpar->codec_id)
        stream->codecpar->codec_tag = 0;
    stream->time_base = timeBase;
    packetTimeBases_.push_back(timeBase);
    *index = stream->index;
    return S_OK;
}

HRESULT Muxer::SetOption(const char* name, const char* value)
{
    if (!name || !value)
        return E_POINTER;
    if (headerWritten_)
        return VFW_E_WRONG_STATE;
    return HResultFromAVError(av_dict_set(&options_, name, value, 0));
}

HRESULT Muxer::SetMetadata(const char* key, const char* value)
{
    if (!key || !value)
        return E_POINTER;
    if (finished_)
        return VFW_E_WRONG_STATE;
    return HResultFromAVError(av_dict_set(&context_->metadata, key, value, 0));
}

HRESULT Muxer::AddChapter(REFERENCE_TIME start, REFERENCE_TIME end, const char* title)
{
    if (start < 0 || end < start)
        return E_INVALIDARG;
    if (finished_)
        return VFW_E_WRONG_STATE;
    const unsigned count = context_->nb_chapters;
    auto** chapters =
        static_cast<AVChapter**>(av_realloc_array(context_->chapters, count + 1, sizeof(AVChapter*)));
    if (!chapters)
        return E_OUTOFMEMORY;
    context_->chapters = chapters;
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
    context_->nb_chapters = count + 1;
    return S_OK;
}

HRESULT Muxer::CreateOutputFile()
{
    const int file = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) {
        // Whatever is there already (a file, a device, a link) is written
        // to as it is, and never removed.
        if (errno == EEXIST)
            return S_FALSE;
        // Creating a file, a missing name means a missing folder.
        return errno == ENOENT ? HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND) : HResultFromErrno(errno);
    }
    struct stat status = {};
    if (fstat(file, &status) == 0) {
        created_ = true;
        createdDevice_ = status.st_dev;
        createdInode_ = status.st_ino;
    }
    close(file);
    return S_OK;
}

void Muxer::RemoveCreatedFile()
{
    if (!created_)
        return;
    created_ = false;
    // Only the very file made here: lstat sees a link itself, not its target.
    struct stat status = {};
    if (lstat(path_.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_dev == createdDevice_ &&
        status.st_ino == createdInode_)
        unlink(path_.c_str());
}

HRESULT Muxer::WriteHeader()
{
    if (context_->nb_streams == 0)
        return VFW_E_NOT_CONNECTED;
    if (!(context_->oformat->flags & AVFMT_NOFILE)) {
        const HRESULT hr = CreateOutputFile();
        if (FAILED(hr))
            return hr;
        // The file protocol by name, so that a colon in the path names no other.
        const int error = avio_open(&context_->pb, ("file:" + path_).c_str(), AVIO_FLAG_WRITE);
        if (error < 0) {
            RemoveCreatedFile();
            return HResultFromAVError(error);
        }
    }
    int error = avformat_write_header(context_.get(), &options_);
    // What the header left in the buffer must reach the file too.
    if (error >= 0 && context_->pb) {
        avio_flush(context_->pb);
        error = context_->pb->error;
    }
    const bool unknownOption = av_dict_count(options_) > 0;
    if (error < 0 || unknownOption) {
        avio_closep(&context_->pb);
        RemoveCreatedFile();
        return error < 0 ? HResultFromAVError(error) : E_INVALIDARG;
    }
    headerWritten_ = true;
    return S_OK;
}

HRESULT Muxer::WritePacket(int index, AVPacket& packet)
{
    if (finished_)
        return VFW_E_WRONG_STATE;
    if (index < 0 || index >= static_cast<int>(context_->nb_streams))
        return E_INVALIDARG;
    if (!headerWritten_) {
        const HRESULT hr = WriteHeader();
        if (FAILED(hr))
            return hr;
    }
    packet.stream_index = index;
    av_packet_rescale_ts(&packet, packetTimeBases_[index], context_->streams[index]->time_base);
    return HResultFromAVError(av_interleaved_write_frame(context_.get(), &packet));
}

HRESULT Muxer::Flush()
{
    if (finished_ || !headerWritten_ || !context_->pb)
        return S_FALSE;
    avio_flush(context_->pb);
    return HResultFromAVError(context_->pb->error);
}

HRESULT Muxer::Finish()
{
    if (finished_)
        return S_FALSE;
    finished_ = true;
    if (!headerWritten_)
        return S_FALSE;
    int error = av_write_trailer(context_.get());
    if (context_->pb) {
        avio_flush(context_->pb);
        finalSize_ = avio_size(context_->pb);
        if (error >= 0)
            error = context_->pb->error;
    }
    const int closeError = (context_->oformat->flags & AVFMT_NOFILE) ? 0 : avio_closep(&context_->pb);
    const HRESULT hr = HResultFromAVError(error < 0 ? error : closeError);
    if (FAILED(hr)) {
        // A file without its end is broken: none is better than that.
        RemoveCreatedFile();
        finalSize_ = 0;
    }
    return hr;
}

LONGLONG Muxer::BytesWritten() const
{
    if (finished_)
        return finalSize_;
    if (!headerWritten_ || !context_->pb)
        return 0;
    return avio_tell(context_->pb);
}

} // namespace Media
