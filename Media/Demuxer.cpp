#include "Media/Demuxer.h"

#include "Media/FFmpegError.h"
#include "Media/ReferenceTime.h"
#include "Media/StreamTiming.h"

#include <algorithm>
#include <new>

namespace Media {

namespace {

// How far a seek may read ahead to find where it landed.
constexpr int MAX_PEEKED_PACKETS = 2000;
constexpr int MAX_SEEK_RETRIES = 6;
// Far enough back for any file to be at its start.
constexpr int64_t START_OF_FILE_DISTANCE = int64_t{24} * 3600 * AV_TIME_BASE;
// How much of the end of a file is read for where its streams end; the
// window doubles until every picture and sound stream shows up in it.
constexpr int64_t FIRST_TAIL_WINDOW = 256 * 1024;
constexpr int64_t LAST_TAIL_WINDOW = 16 * 1024 * 1024;

// One frame of the stream, for packets that come without a duration.
REFERENCE_TIME FrameDuration(const AVStream& stream)
{
    const AVCodecParameters& parameters = *stream.codecpar;
    if (parameters.codec_type == AVMEDIA_TYPE_VIDEO) {
        if (const AVRational rate = StreamFrameRate(stream); rate.num > 0)
            return av_rescale(UNITS_PER_SECOND, rate.den, rate.num);
    }
    if (parameters.codec_type == AVMEDIA_TYPE_AUDIO && parameters.frame_size > 0 && parameters.sample_rate > 0)
        return av_rescale(parameters.frame_size, UNITS_PER_SECOND, parameters.sample_rate);
    return 0;
}

} // namespace

HRESULT Demuxer::OpenFile(const char* path, std::unique_ptr<Demuxer>* result, const ContainerCheck& accepts)
{
    if (!path || !result)
        return E_POINTER;
    std::unique_ptr<Demuxer> demuxer(new (std::nothrow) Demuxer);
    if (!demuxer)
        return E_OUTOFMEMORY;
    const HRESULT hr = demuxer->Open(path, accepts);
    if (SUCCEEDED(hr))
        *result = std::move(demuxer);
    return hr;
}

HRESULT Demuxer::OpenSource(ByteSource& source, std::unique_ptr<Demuxer>* result, const ContainerCheck& accepts,
                            std::optional<REFERENCE_TIME> origin)
{
    if (!result)
        return E_POINTER;
    std::unique_ptr<Demuxer> demuxer(new (std::nothrow) Demuxer);
    if (!demuxer)
        return E_OUTOFMEMORY;
    HRESULT hr = ByteSourceIo::Create(source, &demuxer->m_io);
    if (SUCCEEDED(hr))
        hr = demuxer->Open("", accepts, origin);
    if (SUCCEEDED(hr))
        *result = std::move(demuxer);
    return hr;
}

HRESULT Demuxer::Open(const char* url, const ContainerCheck& accepts, std::optional<REFERENCE_TIME> origin)
{
    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        return E_OUTOFMEMORY;
    if (m_io) {
        context->pb = m_io->Context();
        context->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    // avformat_open_input frees the context when it fails.
    int error = avformat_open_input(&context, url, nullptr, nullptr);
    if (error < 0) {
        // A file that cannot be opened says so; any other failure is the content's.
        if (!m_io) {
            const int access = avio_check(url, AVIO_FLAG_READ);
            if (access < 0)
                return HResultFromAVError(access);
            if (!(access & AVIO_FLAG_READ))
                return E_ACCESSDENIED;
        }
        return error == AVERROR_EOF ? VFW_E_INVALID_FILE_FORMAT : HResultFromDataError(error);
    }
    m_context.reset(context);
    if (accepts && !accepts(ClassifyContainer(*context)))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // Program streams stamp many anchor pictures with a decode time only;
    // libavformat can work out their presentation times from the packets
    // that follow, which decoders downstream need to keep every picture.
    context->flags |= AVFMT_FLAG_GENPTS;
    error = avformat_find_stream_info(context, nullptr);
    if (error < 0)
        return HResultFromDataError(error);
    if (context->nb_streams == 0)
        return VFW_E_INVALID_FILE_FORMAT;
    // The earliest stream start, taken in each stream's own time base so that
    // its first packet lands exactly on 0.
    bool originKnown = origin.has_value();
    if (originKnown)
        m_origin = *origin;
    for (unsigned i = 0; !origin && i < context->nb_streams; ++i) {
        const AVStream& stream = *context->streams[i];
        if (stream.start_time == AV_NOPTS_VALUE)
            continue;
        const REFERENCE_TIME start = ToReferenceTime(stream.start_time, stream.time_base);
        m_origin = originKnown ? std::min(m_origin, start) : start;
        originKnown = true;
    }
    if (!originKnown && context->start_time != AV_NOPTS_VALUE)
        m_origin = ToReferenceTime(context->start_time, AV_TIME_BASE_Q);
    m_streamCount = static_cast<int>(context->nb_streams);
    m_pendingDiscontinuity.assign(context->nb_streams, true);
    return MeasureStreamEnds();
}

HRESULT Demuxer::MeasureStreamEnds()
{
    m_ends.assign(static_cast<std::size_t>(m_streamCount), 0);
    const int64_t size = avio_size(m_context->pb);
    // An MPEG audio length worked out from the bit rate is only right for
    // constant rates (an MP3 without a VBR header): the frames tell the truth.
    if (m_context->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE && Kind() == ContainerKind::MpegAudio &&
        size > 0) {
        const HRESULT hr = ReadTail(0, size);
        if (hr == E_OUTOFMEMORY)
            return hr;
        return HResultFromAVError(av_seek_frame(m_context.get(), -1, 0, AVSEEK_FLAG_BYTE));
    }
    // ASF headers give every stream the length of the whole file, and its
    // data packets can only be found reading on from the first one.
    if (Kind() == ContainerKind::Asf) {
        const HRESULT hr = ReadEnds(INT64_MAX);
        if (hr == E_OUTOFMEMORY)
            return hr;
        return SeekNear(-START_OF_FILE_DISTANCE);
    }
    // libavformat guesses the end of index-less files from the last time
    // stamps it finds there, but program streams stamp only the first
    // picture starting in each pack, so the pictures after it are left out.
    if (m_context->duration_estimation_method != AVFMT_DURATION_FROM_PTS)
        return S_OK;
    const auto allFound = [this] {
        for (int i = 0; i < m_streamCount; ++i) {
            const AVMediaType type = Stream(i).codecpar->codec_type;
            if ((type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO) && m_ends[static_cast<std::size_t>(i)] <= 0)
                return false;
        }
        return true;
    };
    // Each wider window reads only up to where the one before began.
    int64_t until = size;
    for (int64_t window = FIRST_TAIL_WINDOW; size > 0; window *= 2) {
        const int64_t from = std::max<int64_t>(0, size - window);
        const HRESULT hr = ReadTail(from, until);
        until = from;
        if (hr == E_OUTOFMEMORY)
            return hr;
        if (FAILED(hr) || from == 0 || window >= LAST_TAIL_WINDOW || allFound())
            break;
    }
    // Index-less formats have their data from the first byte on; reading it
    // again gives the packets kept from probing once more.
    return HResultFromDataError(av_seek_frame(m_context.get(), -1, 0, AVSEEK_FLAG_BYTE));
}

HRESULT Demuxer::ReadTail(int64_t from, int64_t until)
{
    if (av_seek_frame(m_context.get(), -1, from, AVSEEK_FLAG_BYTE) < 0)
        return E_FAIL;
    return ReadEnds(until);
}

HRESULT Demuxer::ReadEnds(int64_t until)
{
    PacketPtr packet = MakePacket();
    if (!packet)
        return E_OUTOFMEMORY;
    for (; av_read_frame(m_context.get(), packet.get()) >= 0; av_packet_unref(packet.get())) {
        if (packet->pos >= until)
            break;
        const int index = packet->stream_index;
        const int64_t time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (index >= m_streamCount || time == AV_NOPTS_VALUE)
            continue;
        const AVStream& stream = Stream(index);
        const REFERENCE_TIME frame = FrameDuration(stream);
        REFERENCE_TIME end = StreamTime(index, time) +
                             (packet->duration > 0 ? ToReferenceTime(packet->duration, stream.time_base) : frame);
        // A picture known by its decode time only is shown after the ones
        // the decoder holds back for reordering.
        if (packet->pts == AV_NOPTS_VALUE)
            end += StreamReorderDepth(stream) * frame;
        REFERENCE_TIME& known = m_ends[static_cast<std::size_t>(index)];
        known = std::max(known, end);
    }
    return S_OK;
}

int Demuxer::BestStream(AVMediaType type) const
{
    const int index = av_find_best_stream(m_context.get(), type, -1, -1, nullptr, 0);
    return index >= 0 && index < m_streamCount ? index : -1;
}

HRESULT Demuxer::EnableStream(int index, bool enabled)
{
    if (index < 0 || index >= StreamCount())
        return E_INVALIDARG;
    m_context->streams[index]->discard = enabled ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    return S_OK;
}

REFERENCE_TIME Demuxer::StreamTime(int index, int64_t timestamp) const
{
    return ToReferenceTime(timestamp, Stream(index).time_base) - m_origin;
}

REFERENCE_TIME Demuxer::Duration() const
{
    REFERENCE_TIME longest = 0;
    if (m_context->duration != AV_NOPTS_VALUE && m_context->duration > 0)
        longest = ToReferenceTime(m_context->duration, AV_TIME_BASE_Q);
    for (const REFERENCE_TIME end : m_ends)
        longest = std::max(longest, end);
    return longest;
}

REFERENCE_TIME Demuxer::StreamDuration(int index) const
{
    if (index < 0 || index >= StreamCount())
        return 0;
    const AVStream& stream = Stream(index);
    if (const REFERENCE_TIME end = m_ends[static_cast<std::size_t>(index)]; end > 0)
        return stream.start_time != AV_NOPTS_VALUE ? end - StreamTime(index, stream.start_time) : end;
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        return ToReferenceTime(stream.duration, stream.time_base);
    return Duration();
}

REFERENCE_TIME Demuxer::StreamEnd(int index) const
{
    if (index < 0 || index >= StreamCount())
        return 0;
    const AVStream& stream = Stream(index);
    if (const REFERENCE_TIME end = m_ends[static_cast<std::size_t>(index)]; end > 0)
        return end;
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0 && stream.start_time != AV_NOPTS_VALUE)
        return StreamTime(index, stream.start_time) + ToReferenceTime(stream.duration, stream.time_base);
    return StreamDuration(index);
}

HRESULT Demuxer::ReadPacket(DemuxedPacket* result)
{
    if (!result)
        return E_POINTER;
    if (!m_peeked.empty()) {
        *result = std::move(m_peeked.front());
        m_peeked.pop_front();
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
        return read.stream_index >= m_streamCount || m_context->streams[read.stream_index]->discard == AVDISCARD_ALL;
    };
    do {
        av_packet_unref(packet.get());
        const int error = av_read_frame(m_context.get(), packet.get());
        if (error == AVERROR_EOF)
            return S_FALSE;
        if (error < 0)
            return HResultFromDataError(error);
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
    out.discontinuity = m_pendingDiscontinuity[index];
    m_pendingDiscontinuity[index] = false;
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
    const int64_t target = FromReferenceTime(m_origin + time, AV_TIME_BASE_Q);
    // Index-less formats (program and transport streams) may land after the
    // key frame wanted: step back further until the landing is early enough.
    // The last try goes to the start of the file, and is taken as it lands.
    int64_t back = 0;
    int64_t step = AV_TIME_BASE / 2;
    for (int attempt = 0;; ++attempt) {
        const bool last = attempt == MAX_SEEK_RETRIES;
        const HRESULT hr = last ? SeekToStart() : SeekNear(target - back);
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
    m_peeked.clear();
    m_pendingDiscontinuity.assign(m_streamCount, true);
    // libavformat's ASF reader goes to the first data packet for time 0 only:
    // an earlier time lands where the first key frame ends, past a picture
    // that began before it, and later seeks land there as well.
    if (target < 0 && Kind() == ContainerKind::Asf)
        target = 0;
    int error = avformat_seek_file(m_context.get(), -1, INT64_MIN, target, target, 0);
    if (error < 0)
        error = avformat_seek_file(m_context.get(), -1, INT64_MIN, target, INT64_MAX, 0);
    return HResultFromDataError(error);
}

HRESULT Demuxer::SeekToStart()
{
    // A seek by time may land past the first key frame of an index-less file
    // (a transport stream whose first picture is decoded before the file's
    // start time): such files have their data from the first byte on.
    if (m_context->duration_estimation_method == AVFMT_DURATION_FROM_PTS) {
        m_peeked.clear();
        m_pendingDiscontinuity.assign(m_streamCount, true);
        if (av_seek_frame(m_context.get(), -1, 0, AVSEEK_FLAG_BYTE) >= 0)
            return S_OK;
    }
    return SeekNear(-START_OF_FILE_DISTANCE);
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
            m_peeked.push_back(std::move(packet));
            return true;
        }
        // What precedes the main stream's first key frame cannot be decoded.
        if (packet.stream != mainStream)
            m_peeked.push_back(std::move(packet));
    }
    return true;
}

} // namespace Media
