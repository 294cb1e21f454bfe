/*
 * Maps libavformat's demuxer name to a container kind, and that kind to a DirectShow byte-stream
 * subtype. The name is enough except for program streams, where the codecs found decide between
 * MPEG-1 and MPEG-2, so streams should have been probed before ClassifyContainer is called.
 */
#include "Media/ContainerKind.h"

#include "Platform/DirectShow/Interfaces/MediaGuids.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <string_view>

namespace Media {

namespace {

// One stream outside the list, an unidentified codec included, makes the answer false. A context
// with no streams gives true.
bool IsMpeg1ProgramStream(const AVFormatContext& context)
{
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        switch (context.streams[i]->codecpar->codec_id) {
        case AV_CODEC_ID_MPEG1VIDEO:
        case AV_CODEC_ID_MP1:
        case AV_CODEC_ID_MP2:
        case AV_CODEC_ID_MP3:
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

ContainerKind ClassifyContainer(const AVFormatContext& context)
{
    if (!context.iformat)
        return ContainerKind::Other;
    const std::string_view name = context.iformat->name;
    if (name == "avi")
        return ContainerKind::Avi;
    if (name == "wav")
        return ContainerKind::Wave;
    if (name == "mpeg")
        return IsMpeg1ProgramStream(context) ? ContainerKind::Mpeg1System : ContainerKind::Mpeg2Program;
    if (name == "mpegts")
        return ContainerKind::Mpeg2Transport;
    if (name == "mpegvideo")
        return ContainerKind::MpegVideo;
    if (name == "mp3")
        return ContainerKind::MpegAudio;
    if (name == "asf")
        return ContainerKind::Asf;
    // This demuxer's name is a comma-separated list of formats beginning with "mov", hence the
    // prefix test in place of equality.
    if (name.starts_with("mov,"))
        return ContainerKind::Mp4;
    if (name == "flv")
        return ContainerKind::Flv;
    if (name == "dv")
        return ContainerKind::Dv;
    if (name == "ogg")
        return ContainerKind::Ogg;
    return ContainerKind::Other;
}

// Returns a reference to a global GUID, so the result may be kept.
const GUID& StreamSubtypeOf(ContainerKind kind)
{
    switch (kind) {
    case ContainerKind::Avi:
        return MEDIASUBTYPE_Avi;
    case ContainerKind::Wave:
        return MEDIASUBTYPE_WAVE;
    case ContainerKind::Mpeg1System:
        return MEDIASUBTYPE_MPEG1System;
    case ContainerKind::Mpeg2Program:
        return MEDIASUBTYPE_MPEG2_PROGRAM;
    case ContainerKind::Mpeg2Transport:
        return MEDIASUBTYPE_MPEG2_TRANSPORT;
    // A raw video stream gets this subtype whether it holds MPEG-1 or MPEG-2, as its codec is not
    // examined.
    case ContainerKind::MpegVideo:
        return MEDIASUBTYPE_MPEG1Video;
    case ContainerKind::MpegAudio:
        return MEDIASUBTYPE_MPEG1Audio;
    case ContainerKind::Asf:
        return MEDIASUBTYPE_Asf;
    default:
        return GUID_NULL;
    }
}

} // namespace Media
