/*
 * Reads a whole media file into memory and replays each stream through a pin of its own. Open
 * sorts the demuxed packets into one list per stream and gives each list to a PacketPin with its
 * media type. During a run FillBuffer sends one packet per call on the pin's streaming thread,
 * while a test steers it from outside with HoldAfter, EndHold and WaitUntilDelivered.
 * m_progressLock guards the position, the hold and the end mark that these share. m_after and
 * m_prerollEnd are read without the lock, so they have to be set before the run.
 */
#include "PacketSource.h"

#include "Media/DecodedTypes.h"
#include "Media/Demuxer.h"
#include "Media/MediaTypeMapping.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <algorithm>
#include <cstring>

namespace WriterTest {

namespace {

constexpr CLSID CLSID_PacketSource = {0x5D1C7E20, 0x43A9, 0x4F0B, {0x9E, 0x61, 0x27, 0xB4, 0x0C, 0x8D, 0x51, 0x3A}};

HRESULT StreamType(const Media::Demuxer& demuxer, int index, MediaType* type)
{
    const AVStream& stream = demuxer.Stream(index);
    const AVCodecParameters& codec = *stream.codecpar;
    // Packed raw video gets its type from the picture's size and rate and not from the codec
    // mapping. The rate falls back to r_frame_rate when the file gives no average.
    if (codec.codec_id == AV_CODEC_ID_RAWVIDEO && codec.format == AV_PIX_FMT_YUYV422) {
        const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
        const Media::PictureDescription picture = Media::DescribePicture(codec.width, codec.height, {0, 1}, rate);
        return Media::MakePictureType(Media::PictureFormat::YUY2, picture, false, type);
    }
    return Media::MediaTypeFromCodec(codec, stream.avg_frame_rate, demuxer.Kind(), type);
}

} // namespace

PacketPin::PacketPin(FilterBase* filter, std::u16string name, MediaType type, std::vector<SourcePacket> packets,
                     REFERENCE_TIME duration)
    : SourceStreamPin(filter, std::move(name)), m_type(std::move(type)), m_packets(std::move(packets))
{
    SetDuration(duration);
}

HRESULT PacketPin::Inactive()
{
    // The streaming thread may be held; it must come out to be joined.
    EndHold();
    return SourceStreamPin::Inactive();
}

void PacketPin::HoldAfter(size_t count)
{
    std::lock_guard lock(m_progressLock);
    m_holdAt = count;
}

void PacketPin::EndHold()
{
    {
        std::lock_guard lock(m_progressLock);
        // No packet index reaches SIZE_MAX, so this value means no hold.
        m_holdAt = SIZE_MAX;
    }
    m_progress.notify_all();
}

HRESULT PacketPin::CheckMediaType(const MediaType& mt)
{
    return mt.Equals(m_type) ? S_OK : S_FALSE;
}

HRESULT PacketPin::GetMediaType(int position, MediaType* mt)
{
    if (position < 0 || !mt)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *mt = m_type;
    return S_OK;
}

HRESULT PacketPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    // Starting from 1 keeps the buffer size above zero for a stream without packets.
    size_t largest = 1;
    for (const SourcePacket& packet : m_packets)
        largest = std::max(largest, packet.data.size());
    // The request is only ever raised, so larger demands from downstream stay in force.
    request->cBuffers = std::max<LONG>(request->cBuffers, 4);
    request->cbBuffer = std::max<LONG>(request->cbBuffer, static_cast<LONG>(largest));
    return SourceStreamPin::DecideBufferSize(allocator, request);
}

bool PacketPin::WaitUntilDelivered(size_t count, std::chrono::milliseconds timeout)
{
    // For count 3 the wait ends when m_next becomes 4, that is, when packet 3 is asked for and
    // packets 0 to 2 are therefore through.
    std::unique_lock lock(m_progressLock);
    // A packet is filled once the one before it has been delivered.
    return m_progress.wait_for(lock, timeout, [&] { return m_delivered || m_next > count; });
}

HRESULT PacketPin::OnSeek(REFERENCE_TIME start)
{
    std::lock_guard lock(m_progressLock);
    // Starts again from the first packet and skips those that begin before start. The scan stops
    // at a packet without a time, and it does not go back to a key frame.
    m_next = 0;
    while (m_next < m_packets.size() && m_packets[m_next].timed && m_packets[m_next].start < start)
        ++m_next;
    return S_OK;
}

HRESULT PacketPin::FillBuffer(IMediaSample* sample)
{
    size_t next = 0;
    {
        std::lock_guard lock(m_progressLock);
        if (m_next >= m_packets.size())
            m_delivered = true;
        // The index is taken and announced before any hold, so WaitUntilDelivered(3) can return
        // while packet 3 is still held. The local copy names this call's packet from here on.
        next = m_next++;
    }
    m_progress.notify_all();
    if (next >= m_packets.size())
        return S_FALSE;
    {
        std::unique_lock lock(m_progressLock);
        // With m_holdAt at 3, packets 0, 1 and 2 pass and packet 3 waits.
        m_progress.wait(lock, [&] { return next < m_holdAt; });
    }
    // Bounded, so that a writer that waits for this pin fails the test instead of hanging it.
    if (m_after)
        m_after->WaitUntilDelivered(m_after->m_packets.size(), std::chrono::seconds(10));
    const SourcePacket& packet = m_packets[next];
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    if (sample->GetSize() < static_cast<LONG>(packet.data.size()))
        return E_OUTOFMEMORY;
    std::memcpy(data, packet.data.data(), packet.data.size());
    sample->SetActualDataLength(static_cast<LONG>(packet.data.size()));
    REFERENCE_TIME start = packet.start;
    REFERENCE_TIME stop = packet.stop;
    // Open stores stop equal to start when the packet has no stop time; such a sample gets a start
    // time alone.
    if (packet.timed)
        sample->SetTime(&start, stop > start ? &stop : nullptr);
    else
        sample->SetTime(nullptr, nullptr);
    sample->SetSyncPoint(packet.key);
    sample->SetPreroll(packet.timed && packet.start < m_prerollEnd);
    return S_OK;
}

PacketSource::PacketSource() : FilterBase(CLSID_PacketSource) {}

HRESULT PacketSource::Open(const std::string& path, PacketSource** source)
{
    std::unique_ptr<Media::Demuxer> demuxer;
    HRESULT hr = Media::Demuxer::OpenFile(path.c_str(), &demuxer);
    if (FAILED(hr))
        return hr;
    std::vector<std::vector<SourcePacket>> streams(demuxer->StreamCount());
    Media::DemuxedPacket packet;
    while ((hr = demuxer->ReadPacket(&packet)) == S_OK) {
        SourcePacket copy;
        copy.data.assign(packet.packet->data, packet.packet->data + packet.packet->size);
        copy.start = packet.start;
        copy.stop = packet.hasStop ? packet.stop : packet.start;
        copy.timed = packet.hasStart;
        copy.key = packet.keyFrame;
        streams[packet.stream].push_back(std::move(copy));
    }
    // The loop ends on any result but S_OK; a success code means the end of the file, and only a
    // failure is passed on.
    if (FAILED(hr))
        return hr;
    // The reference taken here goes to the caller through source. If a stream's type cannot be
    // made, it is released instead and source stays untouched.
    auto* filter = new PacketSource();
    filter->AddRef();
    for (int index = 0; index < demuxer->StreamCount(); ++index) {
        MediaType type;
        hr = StreamType(*demuxer, index, &type);
        if (FAILED(hr)) {
            filter->Release();
            return hr;
        }
        const std::string name = "Stream " + std::to_string(index);
        filter->AddPin(std::make_unique<PacketPin>(filter, std::u16string(name.begin(), name.end()), type,
                                                   std::move(streams[index]), demuxer->Duration()));
    }
    *source = filter;
    return S_OK;
}

PacketPin* PacketSource::StreamPin(REFGUID majorType) const
{
    for (int index = 0; index < PinCount(); ++index) {
        // The cast holds because Open adds no other kind of pin.
        auto* pin = static_cast<PacketPin*>(PinAt(index));
        MediaType type;
        if (pin->GetMediaType(0, &type) == S_OK && type.majortype == majorType)
            return pin;
    }
    return nullptr;
}

} // namespace WriterTest
