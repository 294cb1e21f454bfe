/*
 * Translates between FFmpeg codec ids and the names DirectShow gives them: whole subtype GUIDs,
 * video FOURCCs and wave format tags. Tag lookups go through the fixed rows, then the aliases,
 * then libavformat's RIFF tables, so a local entry overrides the library. Lookups by codec use the
 * rows alone or the RIFF tables alone, and the caller chooses which. All the tables are constant
 * and searched from the top, so the order of rows decides between entries that share a tag or a
 * codec.
 */
#include "Media/CodecTypeTable.h"

#include "Platform/DirectShow/Interfaces/MediaGuids.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <iterator>

namespace Media {

namespace {

// The array bound of five takes exactly four characters and the terminator, so a literal of
// another length does not compile. The first character lands in the lowest byte: "MP4V" gives
// 0x5634504D.
constexpr DWORD FourCC(const char (&text)[5])
{
    return MAKEFOURCC(text[0], text[1], text[2], text[3]);
}

// Wave format tags the table names.
constexpr DWORD TAG_PCM = 0x0001;
constexpr DWORD TAG_IMA_ADPCM = 0x0011;
constexpr DWORD TAG_AMR = 0x003A;
constexpr DWORD TAG_G726 = 0x0045;
constexpr DWORD TAG_MPEG = 0x0050;
constexpr DWORD TAG_MP3 = 0x0055;
constexpr DWORD TAG_RAW_AAC = 0x00FF;
constexpr DWORD TAG_WMA1 = 0x0160;
constexpr DWORD TAG_WMA2 = 0x0161;
constexpr DWORD TAG_WMA_PRO = 0x0162;
constexpr DWORD TAG_WMA_LOSSLESS = 0x0163;
constexpr DWORD TAG_AAC = 0x0AAC;
constexpr DWORD TAG_AC3 = 0x2000;
constexpr DWORD TAG_DTS = 0x2001;
constexpr DWORD TAG_VORBIS = 0x674F;
constexpr DWORD TAG_DTS_ALTERNATE = 0xFFAA;

// The AAC row pairs this subtype with another number: the subtype is built from 0x0AAC while the
// row's tag is 0x00FF. Code that fills a media type must therefore take the row's subtype pointer
// when it is set, and not derive the GUID from the tag.
constexpr GUID SUBTYPE_AAC = MediaSubtypeFromFourCC(TAG_AAC);
// DTS is split in the same way, with 0x2001 as the row's tag and 0xFFAA in the subtype.
constexpr GUID SUBTYPE_DTS_TAG = MediaSubtypeFromFourCC(TAG_DTS_ALTERNATE);

// What each splitter gives each kind of stream, so that every decoder the
// engine looks for is reachable. The first row of a codec is the one used
// for output; AVI and ASF files keep their own FOURCC or tag instead.
const CodecTypeRow ROWS[] = {
    {AV_CODEC_ID_MPEG1VIDEO, 0, &MEDIASUBTYPE_MPEG1Payload, FormatBlock::MpegVideo},
    {AV_CODEC_ID_MPEG2VIDEO, 0, &MEDIASUBTYPE_MPEG2_VIDEO, FormatBlock::Mpeg2Video},
    {AV_CODEC_ID_MPEG4, FourCC("MP4V"), nullptr, FormatBlock::VideoInfo},
    {AV_CODEC_ID_H264, FourCC("AVC1"), nullptr, FormatBlock::VideoInfo},
    {AV_CODEC_ID_H263, FourCC("H263"), nullptr, FormatBlock::VideoInfo},
    {AV_CODEC_ID_FLV1, FourCC("FLV1"), nullptr, FormatBlock::VideoInfo},
    {AV_CODEC_ID_MJPEG, FourCC("MJPG"), nullptr, FormatBlock::VideoInfo},
    {AV_CODEC_ID_DVVIDEO, FourCC("dvsd"), nullptr, FormatBlock::VideoInfo},
    {AV_CODEC_ID_MSMPEG4V3, FourCC("MP43"), nullptr, FormatBlock::VideoInfo},
    {AV_CODEC_ID_MSMPEG4V2, FourCC("MP42"), nullptr, FormatBlock::VideoInfo},
    {AV_CODEC_ID_MSMPEG4V1, FourCC("MPG4"), nullptr, FormatBlock::VideoInfo},
    {AV_CODEC_ID_WMV1, FourCC("WMV1"), nullptr, FormatBlock::VideoInfo},
    {AV_CODEC_ID_WMV2, FourCC("WMV2"), nullptr, FormatBlock::VideoInfo},
    {AV_CODEC_ID_WMV3, FourCC("WMV3"), nullptr, FormatBlock::VideoInfo},
    {AV_CODEC_ID_VC1, FourCC("WVC1"), nullptr, FormatBlock::VideoInfo},

    {AV_CODEC_ID_PCM_S16LE, TAG_PCM, nullptr, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_PCM_U8, TAG_PCM, nullptr, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_PCM_S24LE, TAG_PCM, nullptr, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_PCM_S32LE, TAG_PCM, nullptr, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_MP3, TAG_MP3, nullptr, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_MP2, TAG_MPEG, nullptr, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_MP1, TAG_MPEG, nullptr, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_AC3, TAG_AC3, &MEDIASUBTYPE_DOLBY_AC3, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_DTS, TAG_DTS, &SUBTYPE_DTS_TAG, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_PCM_DVD, TAG_PCM, &MEDIASUBTYPE_DVD_LPCM_AUDIO, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_AAC, TAG_RAW_AAC, &SUBTYPE_AAC, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_AMR_NB, TAG_AMR, nullptr, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_ADPCM_G726, TAG_G726, nullptr, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_ADPCM_IMA_WAV, TAG_IMA_ADPCM, nullptr, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_WMAV1, TAG_WMA1, nullptr, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_WMAV2, TAG_WMA2, nullptr, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_WMAPRO, TAG_WMA_PRO, nullptr, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_WMALOSSLESS, TAG_WMA_LOSSLESS, nullptr, FormatBlock::WaveFormatEx},
    {AV_CODEC_ID_VORBIS, TAG_VORBIS, nullptr, FormatBlock::WaveFormatEx},
};

// Aliases work in one direction only, from tag to codec. FindRowForCodec does not look at them, so
// adding one widens what is recognised without changing what is offered.
struct TagAlias {
    DWORD tag;
    AVCodecID codec;
};

// Other names the engine's decoder lists accept for the same codecs.
const TagAlias VIDEO_ALIASES[] = {
    {FourCC("avc1"), AV_CODEC_ID_H264}, {FourCC("AVCC"), AV_CODEC_ID_H264},  {FourCC("H264"), AV_CODEC_ID_H264},
    {FourCC("h264"), AV_CODEC_ID_H264}, {FourCC("X264"), AV_CODEC_ID_H264},  {FourCC("x264"), AV_CODEC_ID_H264},
    {FourCC("VSSH"), AV_CODEC_ID_H264}, {FourCC("mp4v"), AV_CODEC_ID_MPEG4}, {FourCC("ZRV5"), AV_CODEC_ID_MPEG4},
    {FourCC("zrv5"), AV_CODEC_ID_MPEG4}, {FourCC("MP4S"), AV_CODEC_ID_MPEG4}, {FourCC("mp4s"), AV_CODEC_ID_MPEG4},
    {FourCC("h263"), AV_CODEC_ID_H263}, {FourCC("mp43"), AV_CODEC_ID_MSMPEG4V3}, {FourCC("mp42"), AV_CODEC_ID_MSMPEG4V2},
    {FourCC("mpg4"), AV_CODEC_ID_MSMPEG4V1}, {FourCC("DVSD"), AV_CODEC_ID_DVVIDEO},
};

const TagAlias AUDIO_ALIASES[] = {
    {TAG_AAC, AV_CODEC_ID_AAC},
    {0x1600, AV_CODEC_ID_AAC}, // ADTS
    {0x1610, AV_CODEC_ID_AAC}, // HE-AAC
    {0x0092, AV_CODEC_ID_AC3},
    {0x0240, AV_CODEC_ID_AC3},
    {0x0241, AV_CODEC_ID_AC3},
    {TAG_DTS_ALTERNATE, AV_CODEC_ID_DTS},
    {FourCC("NRMA"), AV_CODEC_ID_AMR_NB},
    {FourCC("WRMA"), AV_CODEC_ID_AMR_NB},
};

// Subtypes that are not FOURCC forms, and what they carry. The MPEG-1
// packet and payload subtypes name MPEG audio as well as video, so their
// rows hold the major type too; the others take any.
const struct {
    const GUID* subtype;
    // A null pointer here is the wildcard that CodecForSubtype tests for.
    const GUID* majortype;
    AVCodecID codec;
} NAMED_SUBTYPES[] = {
    {&MEDIASUBTYPE_MPEG1Payload, &MEDIATYPE_Video, AV_CODEC_ID_MPEG1VIDEO},
    {&MEDIASUBTYPE_MPEG1Packet, &MEDIATYPE_Video, AV_CODEC_ID_MPEG1VIDEO},
    {&MEDIASUBTYPE_MPEG1Payload, &MEDIATYPE_Audio, AV_CODEC_ID_MP2},
    {&MEDIASUBTYPE_MPEG1Packet, &MEDIATYPE_Audio, AV_CODEC_ID_MP2},
    {&MEDIASUBTYPE_MPEG2_VIDEO, nullptr, AV_CODEC_ID_MPEG2VIDEO},
    {&MEDIASUBTYPE_DOLBY_AC3, nullptr, AV_CODEC_ID_AC3},
    {&MEDIASUBTYPE_MPEG2_AUDIO, nullptr, AV_CODEC_ID_MP2},
    {&MEDIASUBTYPE_MPEG1Audio, nullptr, AV_CODEC_ID_MP2},
    {&MEDIASUBTYPE_DVD_LPCM_AUDIO, nullptr, AV_CODEC_ID_PCM_DVD},
    {&MEDIASUBTYPE_DTS, nullptr, AV_CODEC_ID_DTS},
};

// Rows are searched before aliases, and the first match wins. TAG_PCM therefore gives
// AV_CODEC_ID_PCM_S16LE whatever the sample size, and TAG_MPEG gives MP2 because its row stands
// before MP1; a caller that needs the difference has to look at the rest of the format block. The
// comparison covers the whole number, so upper and lower case spellings such as "AVC1" and "avc1"
// need an entry each.
AVCodecID FindByTag(DWORD tag, bool video, const TagAlias* aliases, size_t aliasCount)
{
    for (const CodecTypeRow& row : ROWS)
        if (row.tag == tag && (row.format != FormatBlock::WaveFormatEx) == video)
            return row.codec;
    for (size_t i = 0; i < aliasCount; ++i)
        if (aliases[i].tag == tag)
            return aliases[i].codec;
    return AV_CODEC_ID_NONE;
}

} // namespace

// The pointer leads into the constant table: it stays valid for the life of the program and is not
// to be freed.
const CodecTypeRow* FindRowForCodec(AVCodecID codec)
{
    for (const CodecTypeRow& row : ROWS)
        if (row.codec == codec)
            return &row;
    return nullptr;
}

// The major type settles the subtypes that occur twice: MEDIASUBTYPE_MPEG1Payload gives MPEG-1
// video under MEDIATYPE_Video and MP2 under MEDIATYPE_Audio, and under another major type nothing.
// Only the named GUIDs are searched, so a subtype that merely wraps a FOURCC or wave tag ends as
// AV_CODEC_ID_NONE here and has to be looked up by its tag.
AVCodecID CodecForSubtype(REFGUID majortype, REFGUID subtype)
{
    for (const auto& named : NAMED_SUBTYPES)
        if (IsEqualGUID(*named.subtype, subtype) && (!named.majortype || IsEqualGUID(*named.majortype, majortype)))
            return named.codec;
    return AV_CODEC_ID_NONE;
}

AVCodecID CodecForVideoTag(DWORD fourcc)
{
    const AVCodecID codec = FindByTag(fourcc, true, VIDEO_ALIASES, std::size(VIDEO_ALIASES));
    if (codec != AV_CODEC_ID_NONE)
        return codec;
    // FFmpeg walks a list of tables up to a null pointer, so the closing nullptr is required.
    const AVCodecTag* const tables[] = {avformat_get_riff_video_tags(), nullptr};
    // Unlike the search above, this one falls back to a comparison that ignores case.
    return av_codec_get_id(tables, fourcc);
}

AVCodecID CodecForAudioTag(DWORD tag)
{
    const AVCodecID codec = FindByTag(tag, false, AUDIO_ALIASES, std::size(AUDIO_ALIASES));
    if (codec != AV_CODEC_ID_NONE)
        return codec;
    const AVCodecTag* const tables[] = {avformat_get_riff_audio_tags(), nullptr};
    return av_codec_get_id(tables, tag);
}

// Several tags can stand for one codec; the library answers with the first it lists.
DWORD RiffVideoTag(AVCodecID codec)
{
    const AVCodecTag* const tables[] = {avformat_get_riff_video_tags(), nullptr};
    return av_codec_get_tag(tables, codec);
}

DWORD RiffAudioTag(AVCodecID codec)
{
    const AVCodecTag* const tables[] = {avformat_get_riff_audio_tags(), nullptr};
    return av_codec_get_tag(tables, codec);
}

} // namespace Media
