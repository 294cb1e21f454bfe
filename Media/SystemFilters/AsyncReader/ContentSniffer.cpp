/*
 * Names a file's stream subtype in two stages. The first 16 bytes are compared with known
 * signatures, which is cheap; only when none fits is the file opened again by the demuxer, whose
 * container kind decides.
 */
#include "Media/SystemFilters/AsyncReader/ContentSniffer.h"

#include "Media/Demuxer.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr BYTE kAsfHeader[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

// Bytes 4 to 7 hold the RIFF size and are not compared. The form takes exactly four characters, so
// "AVI " needs its trailing space.
bool IsRiffForm(const BYTE* head, std::size_t size, const char* form)
{
    return size >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, form, 4) == 0;
}

} // namespace

GUID SniffStreamSubtype(const char* path)
{
    BYTE head[16] = {};
    // Stays 0 when the file cannot be opened, so that no signature test passes on the zeroed
    // buffer.
    std::size_t size = 0;
    if (FILE* file = std::fopen(path, "rb")) {
        size = std::fread(head, 1, sizeof(head), file);
        std::fclose(file);
    }
    if (IsRiffForm(head, size, "AVI "))
        return MEDIASUBTYPE_Avi;
    if (IsRiffForm(head, size, "WAVE"))
        return MEDIASUBTYPE_WAVE;
    // Video CD tracks: MPEG-1 sectors in a RIFF wrapper.
    if (IsRiffForm(head, size, "CDXA"))
        return MEDIASUBTYPE_MPEG1VideoCD;
    if (size >= sizeof(kAsfHeader) && std::memcmp(head, kAsfHeader, sizeof(kAsfHeader)) == 0)
        return MEDIASUBTYPE_Asf;

    std::unique_ptr<Media::Demuxer> demuxer;
    if (FAILED(Media::Demuxer::OpenFile(path, &demuxer)))
        return GUID_NULL;
    const Media::ContainerKind kind = demuxer->Kind();
    // The container kind does not tell MPEG-2 video from MPEG-1, so the streams' codecs are
    // searched for it.
    if (kind == Media::ContainerKind::MpegVideo) {
        for (int i = 0; i < demuxer->StreamCount(); ++i)
            if (demuxer->Stream(i).codecpar->codec_id == AV_CODEC_ID_MPEG2VIDEO)
                return MEDIASUBTYPE_MPEG2_VIDEO;
    }
    return Media::StreamSubtypeOf(kind);
}
