#pragma once
// The one table of which DirectShow subtype, format block and FOURCC or wave
// tag stands for which FFmpeg codec, both ways.

#include "Platform/Win32/WinTypes.h"

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace Media {

enum class FormatBlock { VideoInfo, MpegVideo, Mpeg2Video, WaveFormatEx };

struct CodecTypeRow {
    AVCodecID codec;
    // Video: FOURCC for biCompression and the subtype; audio: wFormatTag.
    DWORD tag;
    // Set where the subtype is not the FOURCC form of tag.
    const GUID* subtype;
    FormatBlock format;
};

// The row a splitter uses for the codec, or nullptr when the table has none.
const CodecTypeRow* FindRowForCodec(AVCodecID codec);
// The codec a subtype (whole GUID) of that major type names, or AV_CODEC_ID_NONE.
AVCodecID CodecForSubtype(REFGUID majortype, REFGUID subtype);
// The codec of a FOURCC or wave tag: our table and its aliases first, then
// libavformat's RIFF tables; AV_CODEC_ID_NONE when unknown.
AVCodecID CodecForVideoTag(DWORD fourcc);
AVCodecID CodecForAudioTag(DWORD tag);
// libavformat's RIFF tag for a codec the table lacks, or 0.
DWORD RiffVideoTag(AVCodecID codec);
DWORD RiffAudioTag(AVCodecID codec);

} // namespace Media
