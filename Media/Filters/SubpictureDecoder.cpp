/*
 * Turns DVD subpicture packets into Subpicture values through libavcodec. Create opens a decoder
 * for a pin's media type. Decode then takes packet after packet, keeps the time and the count of
 * missing bytes between the parts of a split subpicture, and copies a finished one out with its
 * palette converted to YUV. Flush drops that state together with the codec's own.
 */
#include "Media/Filters/SubpictureDecoder.h"

#include "Media/Filters/SubpictureMediaType.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Media {

namespace {

constexpr REFERENCE_TIME UNITS_PER_MILLISECOND = 10'000;
// libavcodec's mark for "no end time given".
constexpr uint32_t NO_END_TIME = 0xFFFFFFFF;

// Frees the rects libavcodec allocated, whichever way Decode is left.
struct SubtitleHolder {
    AVSubtitle subtitle{};
    ~SubtitleHolder() { avsubtitle_free(&subtitle); }
};

uint8_t ClampByte(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Studio-range BT.601, what the MPEG video decoder puts out.
SubpictureColour ColourFromArgb(uint32_t argb)
{
    const int r = static_cast<int>((argb >> 16) & 0xFF);
    const int g = static_cast<int>((argb >> 8) & 0xFF);
    const int b = static_cast<int>(argb & 0xFF);
    SubpictureColour colour;
    // Fixed point with 8 fractional bits, 128 being the rounding half. White gives y = 16 + (56228
    // >> 8) = 235 and black 16; for both, the chroma weights cancel out and u and v are 128.
    colour.y = ClampByte(16 + ((66 * r + 129 * g + 25 * b + 128) >> 8));
    colour.u = ClampByte(128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8));
    colour.v = ClampByte(128 + ((112 * r - 94 * g - 18 * b + 128) >> 8));
    colour.alpha = static_cast<uint8_t>(argb >> 24);
    return colour;
}

// Packs the rows on the way: the source may pad them to linesize[0] bytes, while SubpictureRect
// holds width bytes a row. The limit of 256 colours keeps the palette loop inside the table. A
// refused rect is left untouched.
bool CopyRect(const AVSubtitleRect& source, SubpictureRect* rect)
{
    if (source.type != SUBTITLE_BITMAP || source.w <= 0 || source.h <= 0 || !source.data[0] || !source.data[1] ||
        source.nb_colors <= 0 || source.nb_colors > 256 || source.linesize[0] < source.w)
        return false;
    rect->x = source.x;
    rect->y = source.y;
    rect->width = source.w;
    rect->height = source.h;
    rect->indices.resize(static_cast<size_t>(source.w) * static_cast<size_t>(source.h));
    for (int row = 0; row < source.h; ++row)
        std::memcpy(&rect->indices[static_cast<size_t>(row) * static_cast<size_t>(source.w)],
                    source.data[0] + static_cast<ptrdiff_t>(row) * source.linesize[0], static_cast<size_t>(source.w));
    // Indices past the palette stay transparent.
    rect->colours.assign(256, SubpictureColour{});
    const auto* palette = reinterpret_cast<const uint32_t*>(source.data[1]);
    for (int i = 0; i < source.nb_colors; ++i)
        rect->colours[static_cast<size_t>(i)] = ColourFromArgb(palette[i]);
    return true;
}

} // namespace

HRESULT SubpictureDecoder::Create(const AM_MEDIA_TYPE& type, std::unique_ptr<SubpictureDecoder>* result)
{
    if (!result)
        return E_POINTER;
    if (!IsSubpictureType(type))
        return VFW_E_TYPE_NOT_ACCEPTED;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_DVD_SUBTITLE);
    if (!codec)
        return VFW_E_TYPE_NOT_ACCEPTED;
    // The constructor is private, out of make_unique's reach, and nothrow turns a failed
    // allocation into a null pointer.
    std::unique_ptr<SubpictureDecoder> decoder(new (std::nothrow) SubpictureDecoder);
    if (!decoder)
        return E_OUTOFMEMORY;
    decoder->m_context.reset(avcodec_alloc_context3(codec));
    decoder->m_packet = MakePacket();
    if (!decoder->m_context || !decoder->m_packet)
        return E_OUTOFMEMORY;
    AVDictionary* options = nullptr;
    const std::string palette = SubpicturePaletteOption(type);
    if (!palette.empty() && av_dict_set(&options, "palette", palette.c_str(), 0) < 0)
        return E_OUTOFMEMORY;
    // avcodec_open2 takes the options it knows out of the dictionary and leaves the others, so the
    // rest is freed whether it succeeded or not.
    const int error = avcodec_open2(decoder->m_context.get(), codec, &options);
    av_dict_free(&options);
    if (error < 0)
        return error == AVERROR(ENOMEM) ? E_OUTOFMEMORY : E_FAIL;
    *result = std::move(decoder);
    return S_OK;
}

HRESULT SubpictureDecoder::Decode(const BYTE* data, LONG size, const REFERENCE_TIME* time, Subpicture* result)
{
    if (!result || (!data && size > 0))
        return E_POINTER;
    // A subpicture split over several packets keeps the time of its first.
    if (time && !m_assembling) {
        m_time = *time;
        m_haveTime = true;
    }
    // An empty packet has still left its time above, for a following packet that has none.
    if (size <= 0)
        return S_FALSE;
    // A subpicture starts with its size.
    if (!m_assembling)
        m_missing = size >= 2 ? (data[0] << 8) | data[1] : 0;
    // The size is big-endian: 0x0B 0xB8 announces 3000 bytes, so a first packet of 2000 leaves
    // 1000 missing and a second of 1000 leaves none. A first packet too short to tell its size
    // ends up at or below zero and is not waited for.
    m_missing -= size;
    av_packet_unref(m_packet.get());
    // Allocates the zeroed padding that libavcodec may read past the data, which the caller's
    // buffer need not have.
    if (av_new_packet(m_packet.get(), size) < 0)
        return E_OUTOFMEMORY;
    std::memcpy(m_packet->data, data, static_cast<size_t>(size));
    SubtitleHolder holder;
    int got = 0;
    const int used = avcodec_decode_subtitle2(m_context.get(), &holder.subtitle, &got, m_packet.get());
    // One that decodes to nothing (it only ends the display) is complete all
    // the same: only the bytes still missing say that more is to come.
    m_assembling = used >= 0 && !got && m_missing > 0;
    // Nothing can be placed in time before the first timed packet.
    if (used < 0 || !got || !m_haveTime)
        return S_FALSE;
    const AVSubtitle& subtitle = holder.subtitle;
    Subpicture decoded;
    // Display times are milliseconds after the packet's time: 500 adds 5'000'000 units.
    decoded.start = m_time + REFERENCE_TIME{subtitle.start_display_time} * UNITS_PER_MILLISECOND;
    // An end that is missing or not after the start leaves stop at its maximum.
    if (subtitle.end_display_time != NO_END_TIME && subtitle.end_display_time > subtitle.start_display_time)
        decoded.stop = m_time + REFERENCE_TIME{subtitle.end_display_time} * UNITS_PER_MILLISECOND;
    for (unsigned i = 0; i < subtitle.num_rects; ++i) {
        SubpictureRect rect;
        // A rect that cannot be copied is dropped alone. With none left the subpicture still goes
        // out and clears the display.
        if (subtitle.rects[i] && CopyRect(*subtitle.rects[i], &rect))
            decoded.rects.push_back(std::move(rect));
    }
    *result = std::move(decoded);
    return S_OK;
}

// Without m_haveTime, nothing is given out until a packet brings a new time, so the old m_time is
// not used again.
void SubpictureDecoder::Flush()
{
    avcodec_flush_buffers(m_context.get());
    m_haveTime = false;
    m_assembling = false;
    m_missing = 0;
}

} // namespace Media
