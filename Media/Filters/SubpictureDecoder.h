#pragma once
// libavcodec's DVD subtitle decoder: subpicture packets (a subpicture may
// span several) into Subpicture bitmaps with YUV colours and stream times.

#include "Media/FFmpegHandles.h"
#include "Media/Filters/Subpicture.h"
#include "Platform/DirectShow/Interfaces/MediaTypes.h"

#include <memory>

namespace Media {

class SubpictureDecoder {
public:
    // The type's palette, if it carries one, replaces the guessed colours.
    static HRESULT Create(const AM_MEDIA_TYPE& type, std::unique_ptr<SubpictureDecoder>* result);

    // time is the packet's stream time, null for a continuation packet
    // without one. S_OK with a complete subpicture in *result; S_FALSE when
    // none is complete yet or the data was broken (it is skipped).
    HRESULT Decode(const BYTE* data, LONG size, const REFERENCE_TIME* time, Subpicture* result);
    // Forgets a subpicture still being put together.
    void Flush();

private:
    SubpictureDecoder() = default;

    CodecContextPtr m_context;
    PacketPtr m_packet;
    // Time of the first timed packet of the subpicture being put together.
    bool m_haveTime = false;
    REFERENCE_TIME m_time = 0;
    // The decoder holds the first part of a subpicture and waits for the rest.
    bool m_assembling = false;
    // Bytes of that subpicture still to come.
    LONG m_missing = 0;
};

} // namespace Media
