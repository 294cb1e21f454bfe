#pragma once
// A source for decoder tests: one stream of a file, demuxed by the Media
// glue and pushed from the test's own thread, so segments, flushes and the
// end of the stream come exactly when a test wants them.

#include "Media/Demuxer.h"
#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/OutputPin.h"

#include <memory>

namespace DecoderTest {

inline constexpr CLSID CLSID_PacketPusher = {
    0x5D0C1E70, 0x3B2A, 0x4F1E, {0x9A, 0x61, 0x2C, 0x44, 0x10, 0x7E, 0x51, 0x01}};

class PacketPusher final : public FilterBase {
public:
    // The file's best stream of that kind; Valid() tells whether it opened.
    PacketPusher(const std::string& path, AVMediaType kind);
    bool Valid() const { return m_demuxer != nullptr && m_type.IsValid(); }
    IPin* Out() const;
    const MediaType& Type() const { return m_type; }

    // Sends NewSegment(start), then every packet from the key frame at or
    // before start on, with times relative to start, then EndOfStream.
    // limit > 0 stops after that many packets (and sends no EndOfStream).
    HRESULT Push(REFERENCE_TIME start = 0, int limit = 0);
    HRESULT Flush();
    HRESULT EndOfStream();

private:
    class Pin;

    std::unique_ptr<Media::Demuxer> m_demuxer;
    int m_stream = -1;
    bool m_read = false;
    MediaType m_type;
    Pin* m_pin = nullptr;
};

} // namespace DecoderTest
