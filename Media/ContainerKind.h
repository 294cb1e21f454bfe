#pragma once
// Which kind of file a demuxer found, in the terms the source filters use
// to pick a byte-stream subtype.

struct AVFormatContext;

namespace Media {

enum class ContainerKind {
    Avi,
    Wave,
    Mpeg1System,
    Mpeg2Program,
    Mpeg2Transport,
    MpegVideo,
    MpegAudio,
    Asf,
    Mp4,
    Flv,
    Dv,
    Ogg,
    Other,
};

// Decided from libavformat's demuxer name and, for program streams, from the
// streams found: only MPEG-2 carries MPEG-2 video, AC-3, DTS, LPCM or
// subpictures.
ContainerKind ClassifyContainer(const AVFormatContext& context);

} // namespace Media
