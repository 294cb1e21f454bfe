#pragma once
// libavformat demuxing from a file or a ByteSource, with packet times in
// 100-ns units counted from the start of the file.

#include "Media/ByteSourceIo.h"
#include "Media/ContainerKind.h"
#include "Media/FFmpegHandles.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Media {

struct DemuxedPacket {
    PacketPtr packet;
    int stream = -1;
    // start is the presentation time (libavformat works out the ones a file
    // leaves out from the packets that follow). Where even that fails the
    // decode time stands in: splitters still need a time to end a segment
    // and report their position, and decoders take either.
    bool hasStart = false;
    bool hasStop = false;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool keyFrame = false;
    // First packet of its stream after opening or seeking.
    bool discontinuity = false;
};

class Demuxer {
public:
    // Asked once libavformat has named the container, before the costly
    // probing of the streams: false refuses the file (VFW_E_TYPE_NOT_ACCEPTED).
    // Program streams are told apart by their streams only, so at that point
    // both MPEG-1 system and MPEG-2 program streams show as one of the two.
    using ContainerCheck = std::function<bool(ContainerKind)>;

    static HRESULT OpenFile(const char* path, std::unique_ptr<Demuxer>* result, const ContainerCheck& accepts = {});
    // The source must outlive the demuxer. origin, when given, is the time
    // (in the source's own time stamps) that packet times count from, instead
    // of the earliest stream start: a DVD title starts with its first picture.
    static HRESULT OpenSource(ByteSource& source, std::unique_ptr<Demuxer>* result,
                              const ContainerCheck& accepts = {}, std::optional<REFERENCE_TIME> origin = {});

    const char* FormatName() const { return m_context->iformat->name; }
    ContainerKind Kind() const { return ClassifyContainer(*m_context); }

    // The streams found on opening. Streams that show up later in the file
    // (transport streams may add some) are skipped: no pin could carry them.
    int StreamCount() const { return m_streamCount; }
    // index must lie in [0, StreamCount()).
    const AVStream& Stream(int index) const { return *m_context->streams[index]; }
    // The stream libavformat thinks best of that type, or -1.
    int BestStream(AVMediaType type) const;
    // A disabled stream's packets are skipped without being read out.
    HRESULT EnableStream(int index, bool enabled);

    // A timestamp of the stream in 100-ns units from the start of the file.
    REFERENCE_TIME StreamTime(int index, int64_t timestamp) const;

    // 0 when unknown.
    REFERENCE_TIME Duration() const;
    // From the stream's own start.
    REFERENCE_TIME StreamDuration(int index) const;
    // Where the stream's last frame ends, in packet times.
    REFERENCE_TIME StreamEnd(int index) const;

    // Lands on the key frame at or before time in the main stream (video if
    // any), so that decoders can drop what lies before the start.
    HRESULT Seek(REFERENCE_TIME time);
    // S_OK with a packet, S_FALSE at the end of the file.
    HRESULT ReadPacket(DemuxedPacket* result);

private:
    Demuxer() = default;
    HRESULT Open(const char* url, const ContainerCheck& accepts, std::optional<REFERENCE_TIME> origin = {});
    // Reads the end of the file for where each stream's last frame ends,
    // then goes back to the start.
    HRESULT MeasureStreamEnds();
    // The packets that start in [from, until).
    HRESULT ReadTail(int64_t from, int64_t until);
    // Where the packets from here up to byte until end, per stream.
    HRESULT ReadEnds(int64_t until);
    HRESULT ReadFromFile(DemuxedPacket* result);
    HRESULT SeekNear(int64_t target);
    HRESULT SeekToStart();
    bool LandedAtOrBefore(REFERENCE_TIME time, int mainStream, bool acceptAny);

    std::unique_ptr<ByteSourceIo> m_io;
    InputFormatPtr m_context;
    int m_streamCount = 0;
    REFERENCE_TIME m_origin = 0;
    // Per stream, from the end of the file; 0 where it showed nothing.
    std::vector<REFERENCE_TIME> m_ends;
    std::vector<bool> m_pendingDiscontinuity;
    std::deque<DemuxedPacket> m_peeked;
};

} // namespace Media
