#pragma once
// A source filter for the writer tests: one output pin per stream of a
// small media file, each pushing that stream's demuxed packets from its
// own thread, with the file's times.

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/SourceStreamPin.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace WriterTest {

struct SourcePacket {
    std::vector<BYTE> data;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool timed = false;
    bool key = false;
};

class PacketPin final : public SourceStreamPin {
public:
    PacketPin(FilterBase* filter, std::u16string name, MediaType type, std::vector<SourcePacket> packets,
              REFERENCE_TIME duration);

    HRESULT Inactive() override;

    HRESULT CheckMediaType(const MediaType& mt) override;
    HRESULT GetMediaType(int position, MediaType* mt) override;

    // This pin delivers nothing until first has delivered its last packet.
    void StartAfter(PacketPin* first) { m_after = first; }
    // Once count packets have gone, the next waits until EndHold or a stop.
    void HoldAfter(size_t count);
    void EndHold();
    // Packets that start before time are marked as preroll.
    void MarkPrerollBefore(REFERENCE_TIME time) { m_prerollEnd = time; }
    // Blocks until count packets have gone downstream or the pin has none
    // left; false when timeout passes first.
    bool WaitUntilDelivered(size_t count, std::chrono::milliseconds timeout);

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnSeek(REFERENCE_TIME start) override;

private:
    const MediaType m_type;
    const std::vector<SourcePacket> m_packets;
    PacketPin* m_after = nullptr;
    REFERENCE_TIME m_prerollEnd = 0;
    std::mutex m_progressLock;
    std::condition_variable m_progress;
    size_t m_next = 0;
    size_t m_holdAt = SIZE_MAX;
    bool m_delivered = false;
};

class PacketSource final : public FilterBase {
public:
    // Uncompressed video streams (rawvideo yuyv422) are offered as YUY2.
    static HRESULT Open(const std::string& path, PacketSource** source);

    // The pin of the first stream of that major type, or NULL.
    PacketPin* StreamPin(REFGUID majorType) const;

private:
    PacketSource();
};

} // namespace WriterTest
