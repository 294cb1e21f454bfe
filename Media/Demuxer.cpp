#include "Media/Demuxer.h"

#include "Media/FFmpegError.h"
#include "Media/ReferenceTime.h"

#include <algorithm>
#include <new>

namespace Media {

namespace {

// How far a seek may read ahead to find where it landed.
constexpr int MAX_PEEKED_PACKETS = 2000;
constexpr int MAX_SEEK_RETRIES = 6;
// Far enough back for any file to be at its start.
constexpr int64_t START_OF_FILE_DISTANCE = int64_t{24} * 3600 * AV_TIME_BASE;

} // namespace

HRESULT Demuxer::OpenFile(const char* path, std::unique_ptr<Demuxer>* result)
{
    if (!path || !result)
        return E_POINTER;
    std::unique_ptr<Demuxer> demuxer(new (std::nothrow) Demuxer);
    if (!demuxer)
        return E_OUTOFMEMORY;
    const HRESULT hr = demuxer->Open(path);
    if (SUCCEEDED(hr))
        *result = std::move(demuxer);
    return hr;
}

HRESULT Demuxer::OpenSource(ByteSource& source, std::unique_ptr<Demuxer>* result)
{
    if (!result)
        return E_POINTER;
    std::unique_ptr<Demuxer> demuxer(new (std::nothrow) Demuxer);
    if (!demuxer)
        return E_OUTOFMEMORY;
    HRESULT hr = ByteSourceIo::Create(source, &demuxer->io_);
    if (SUCCEEDED(hr))
        hr = demuxer->Open("");
    if (SUCCEEDED(hr))
        *result = std::move(demuxer);
    return hr;
}

HRESULT Demuxer::Open(const char* url)
{
    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        return E_OUTOFMEMORY;
    if (io_) {
        context->pb = io_->Context();
        context->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    // avformat_open_input frees the context when it fails.
    int error = avformat_open_input(&context, url, nullptr, nullptr);
    if (error < 0)
        return error == AVERROR_EOF ? VFW_E_INVALID_FILE_FORMAT : HResultFromAVError(error);
    context_.reset(context);
    // Program streams stamp many anchor pictures with a decode time only;
    // libavformat can work out their presentation times from the packets
    // that follow, which decoders downstream need to keep every picture.
    context->flags |= AVFMT_FLAG_GENPTS;
    error = avformat_find_stream_info(context, nullptr);
    if (error < 0)
        return HResultFromAVError(error);
    if (context->nb_streams == 0)
        return VFW_E_INVALID_FILE_FORMAT;
    // The earliest stream start, taken in each stream's own time base so that
    // its first packet lands exactly on 0.
    bool originKnown = false;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream& stream = *context->streams[i];
        if (stream.start_time == AV_NOPTS_VALUE)
            continue;
        const REFERENCE_TIME start = ToReferenceTime(stream.start_time, stream.time_base);
        origin_ = originKnown ? std::min(origin_, start) : start;
        originKnown = true;
    }
    if (!originKnown && context->start_time != AV_NOPTS_VALUE)
        origin_ = ToReferenceTime(context->start_time, AV_TIME_BASE_Q);
    streamCount_ = static_cast<int>(context->nb_streams);
    pendingDiscontinuity_.assign(context->nb_streams, true);
    return S_OK;
}

int Demuxer::BestStream(AVMediaType type) const
{
    const int index = av_find_best_stream(context_.get(), type, -1, -1, nullptr, 0);
    return index >= 0 && index < streamCount_ ? index : -1;
}

HRESULT Demuxer::EnableStream(int index, bool enabled)
{
    if (index < 0 || index >= StreamCount())
        return E_INVALIDARG;
    context_->streams[index]->discard = enabled ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    return S_OK;
}

REFERENCE_TIME Demuxer::StreamTime(int index, int64_t timestamp) const
{
    return ToReferenceTime(timestamp, Stream(index).time_base) - origin_;
}

REFERENCE_TIME Demuxer::Duration() const
{
    if (context_->duration == AV_NOPTS_VALUE || context_->duration < 0)
        return 0;
    return ToReferenceTime(context_->duration, AV_TIME_BASE_Q);
}

REFERENCE_TIME Demuxer::StreamDuration(int index) const
{
    if (index < 0 || index >= StreamCount())
        return 0;
    const AVStream& stream = Stream(index);
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        return ToReferenceTime(stream.duration, stream.time_base);
    return Duration();
}

HRESULT Demuxer::ReadPacket(DemuxedPacket* result)
{
    if (!result)
        return E_POINTER;
    if (!peeked_.empty()) {
        *result = std::move(peeked_.front());
        peeked_.pop_front();
        return S_OK;
    }
    return ReadFromFile(result);
}

HRESULT Demuxer::ReadFromFile(DemuxedPacket* result)
{
    PacketPtr packet = MakePacket();
    if (!packet)
        return E_OUTOFMEMORY;
    // Packets buffered while probing may belong to streams disabled since.
    const auto skipped = [this](const AVPacket& read) {
        return read.stream_index >= streamCount_ || context_->streams[read.stream_index]->discard == AVDISCARD_ALL;
    };
    do {
        av_packet_unref(packet.get());
        const int error = av_read_frame(context_.get(), packet.get());
        if (error == AVERROR_EOF)
            return S_FALSE;
        if (error < 0)
            return HResultFromAVError(error);
    } while (skipped(*packet));
    const int index = packet->stream_index;
    const AVStream& stream = Stream(index);
    DemuxedPacket out;
    const int64_t time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (time != AV_NOPTS_VALUE) {
        out.hasStart = true;
        out.start = StreamTime(index, time);
        if (packet->duration > 0) {
            out.hasStop = true;
            out.stop = out.start + ToReferenceTime(packet->duration, stream.time_base);
        }
    }
    out.keyFrame = (packet->flags & AV_PKT_FLAG_KEY) != 0;
    out.discontinuity = pendingDiscontinuity_[index];
    pendingDiscontinuity_[index] = false;
    out.stream = index;
    out.packet = std::move(packet);
    *result = std::move(out);
    return S_OK;
}

HRESULT Demuxer::Seek(REFERENCE_TIME time)
{
    if (time < 0)
        return E_INVALIDARG;
    const int video = BestStream(AVMEDIA_TYPE_VIDEO);
    const int mainStream = video >= 0 ? video : BestStream(AVMEDIA_TYPE_AUDIO);
    const int64_t target = FromReferenceTime(origin_ + time, AV_TIME_BASE_Q);
    // Index-less formats (program and transport streams) may land after the
    // key frame wanted: step back further until the landing is early enough.
    // The last try goes to the start of the file, and is taken as it lands.
    int64_t back = 0;
    int64_t step = AV_TIME_BASE / 2;
    for (int attempt = 0;; ++attempt) {
        const bool last = attempt == MAX_SEEK_RETRIES;
        const HRESULT hr = SeekNear(last ? target - START_OF_FILE_DISTANCE : target - back);
        if (FAILED(hr) && !last) {
            // A failed try leaves the position unknown: go to the start instead.
            attempt = MAX_SEEK_RETRIES - 1;
            continue;
        }
        if (FAILED(hr) || mainStream < 0 || LandedAtOrBefore(time, mainStream, last))
            return hr;
        back += step;
        step *= 2;
    }
}

HRESULT Demuxer::SeekNear(int64_t target)
{
    peeked_.clear();
    pendingDiscontinuity_.assign(streamCount_, true);
    int error = avformat_seek_file(context_.get(), -1, INT64_MIN, target, target, 0);
    if (error < 0)
        error = avformat_seek_file(context_.get(), -1, INT64_MIN, target, INT64_MAX, 0);
    return HResultFromAVError(error);
}

bool Demuxer::LandedAtOrBefore(REFERENCE_TIME time, int mainStream, bool acceptAny)
{
    for (int count = 0; count < MAX_PEEKED_PACKETS; ++count) {
        DemuxedPacket packet;
        // Running out before the main stream's key frame means the landing
        // was past the last one: a short program stream seeked to its start
        // lands on its second picture.
        if (ReadFromFile(&packet) != S_OK)
            return acceptAny;
        if (packet.stream == mainStream && packet.keyFrame && packet.hasStart) {
            if (packet.start > time && !acceptAny)
                return false;
            packet.discontinuity = true;
            peeked_.push_back(std::move(packet));
            return true;
        }
        // What precedes the main stream's first key frame cannot be decoded.
        if (packet.stream != mainStream)
            peeked_.push_back(std::move(packet));
    }
    return true;
}

} // namespace Media
