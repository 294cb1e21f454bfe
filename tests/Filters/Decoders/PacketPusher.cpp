/*
 * Feeds the packets of one stream of a file into a filter graph as media samples, without a thread
 * of its own: Push reads, copies and delivers on the caller's thread. The constructor opens the
 * file, picks the stream and derives the one media type that the nested Pin then offers. The pin
 * must be connected before a push, as the samples come from its allocator.
 */
#include "PacketPusher.h"

#include "Media/MediaTypeMapping.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>
#include <cstring>

namespace DecoderTest {

class PacketPusher::Pin final : public OutputPin {
public:
    explicit Pin(PacketPusher* filter) : OutputPin(filter, u"Out"), m_owner(filter) {}

    HRESULT CheckMediaType(const MediaType& mt) override
    {
        // Only the stream's exact type passes, so a connection cannot change it.
        return mt.Equals(m_owner->m_type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT GetMediaType(int position, MediaType* mt) override
    {
        if (position != 0)
            return VFW_S_NO_MORE_ITEMS;
        return mt->Set(m_owner->m_type);
    }

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        // Raises the downstream request where it is too small and never lowers it: at least 4
        // buffers of 2097152 bytes each.
        ALLOCATOR_PROPERTIES wanted = *request;
        wanted.cBuffers = std::max<LONG>(wanted.cBuffers, 4);
        wanted.cbBuffer = std::max<LONG>(wanted.cbBuffer, 2 << 20);
        wanted.cbAlign = std::max<LONG>(wanted.cbAlign, 1);
        ALLOCATOR_PROPERTIES actual{};
        return allocator->SetProperties(&wanted, &actual);
    }

private:
    PacketPusher* const m_owner;
};

PacketPusher::PacketPusher(const std::string& path, AVMediaType kind) : FilterBase(CLSID_PacketPusher)
{
    m_pin = AddPin(std::make_unique<Pin>(this));
    if (FAILED(Media::Demuxer::OpenFile(path.c_str(), &m_demuxer)))
        return;
    m_stream = m_demuxer->BestStream(kind);
    // On failure the demuxer is dropped, so no half-opened file remains for Push to read.
    if (m_stream < 0) {
        m_demuxer.reset();
        return;
    }
    for (int i = 0; i < m_demuxer->StreamCount(); ++i)
        m_demuxer->EnableStream(i, i == m_stream);
    const AVStream& stream = m_demuxer->Stream(m_stream);
    if (FAILED(Media::MediaTypeFromCodec(*stream.codecpar, stream.avg_frame_rate, m_demuxer->Kind(), &m_type)))
        m_demuxer.reset();
}

IPin* PacketPusher::Out() const
{
    return m_pin;
}

HRESULT PacketPusher::Push(REFERENCE_TIME start, int limit)
{
    if (!Valid())
        return E_UNEXPECTED;
    // A fresh demuxer already stands at the start.
    HRESULT hr = start > 0 || m_read ? m_demuxer->Seek(start) : S_OK;
    // Set even if the seek failed, so the next push seeks again.
    m_read = true;
    if (FAILED(hr))
        return hr;
    // The largest 64-bit time as the stop leaves the segment open-ended.
    hr = m_pin->DeliverNewSegment(start, 0x7FFFFFFFFFFFFFFF, 1.0);
    if (FAILED(hr))
        return hr;
    int pushed = 0;
    for (;;) {
        Media::DemuxedPacket packet;
        hr = m_demuxer->ReadPacket(&packet);
        if (FAILED(hr))
            return hr;
        if (hr == S_FALSE)
            break;
        if (packet.stream != m_stream)
            continue;
        ComPtr<IMediaSample> sample;
        hr = m_pin->GetDeliveryBuffer(&sample);
        if (FAILED(hr))
            return hr;
        BYTE* buffer = nullptr;
        sample->GetPointer(&buffer);
        // A packet is never split over two samples; one that does not fit ends the push.
        if (packet.packet->size > sample->GetSize())
            return E_OUTOFMEMORY;
        std::memcpy(buffer, packet.packet->data, static_cast<size_t>(packet.packet->size));
        sample->SetActualDataLength(packet.packet->size);
        if (packet.hasStart) {
            // Sample times count from the segment's start: after a push from 10 s, a packet at
            // 10.04 s is stamped 0.04 s. A packet that lies before the start gets a negative time.
            REFERENCE_TIME times[2] = {packet.start - start, packet.stop - start};
            sample->SetTime(&times[0], packet.hasStop ? &times[1] : nullptr);
        }
        sample->SetSyncPoint(packet.keyFrame ? TRUE : FALSE);
        sample->SetDiscontinuity(packet.discontinuity ? TRUE : FALSE);
        hr = m_pin->Deliver(sample);
        if (FAILED(hr))
            return hr;
        // A push that reaches its limit returns without an end of stream, so the caller can push
        // again, flush or end the stream itself.
        if (limit > 0 && ++pushed >= limit)
            return S_OK;
    }
    return EndOfStream();
}

HRESULT PacketPusher::Flush()
{
    const HRESULT hr = m_pin->DeliverBeginFlush();
    return FAILED(hr) ? hr : m_pin->DeliverEndFlush();
}

HRESULT PacketPusher::EndOfStream()
{
    return m_pin->DeliverEndOfStream();
}

} // namespace DecoderTest
