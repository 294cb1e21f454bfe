#pragma once
// Which kind of file a demuxer found, in the terms the source filters use
// to pick a byte-stream subtype.

#include "Platform/Win32/WinTypes.h"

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

// The MEDIATYPE_Stream subtype a file reader offers for such a file;
// GUID_NULL where DirectShow names none (MP4, FLV, raw DV, Ogg, others).
const GUID& StreamSubtypeOf(ContainerKind kind);

} // namespace Media
