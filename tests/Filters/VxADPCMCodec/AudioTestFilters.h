#pragma once
// A source that pushes given byte chunks of one media type, and a sink that
// keeps what it receives, for driving the codec through a graph.

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/InputPin.h"
#include "Platform/DirectShow/Base/SourceStreamPin.h"

#include <mutex>
#include <vector>

namespace adpcmtest {

inline constexpr CLSID CLSID_ChunkSource = {0x1F4A7D20, 0x62B1, 0x4E8C, {0xA5, 0x3D, 0x90, 0x11, 0x7C, 0x2E, 0x48, 0x01}};
inline constexpr CLSID CLSID_CaptureSink = {0x1F4A7D20, 0x62B1, 0x4E8C, {0xA5, 0x3D, 0x90, 0x11, 0x7C, 0x2E, 0x48, 0x02}};

// Chunk n starts at the time its first byte has at the type's byte rate.
class ChunkPin final : public SourceStreamPin {
public:
    ChunkPin(FilterBase* filter, const MediaType& type, std::vector<std::vector<BYTE>> chunks);

    HRESULT CheckMediaType(const MediaType& mt) override;
    HRESULT GetMediaType(int position, MediaType* mt) override;

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnSeek(REFERENCE_TIME start) override;

private:
    REFERENCE_TIME TimeAt(size_t bytes) const;

    const MediaType m_type;
    const std::vector<std::vector<BYTE>> m_chunks;
    size_t m_next = 0;
    size_t m_bytesBefore = 0;
};

class ChunkSource final : public FilterBase {
public:
    ChunkSource(const MediaType& type, std::vector<std::vector<BYTE>> chunks);
};

struct CapturedSample {
    std::vector<BYTE> data;
    REFERENCE_TIME start;
    REFERENCE_TIME stop;
};

class CapturePin final : public InputPin {
public:
    explicit CapturePin(FilterBase* filter) : InputPin(filter, u"In") {}

    // Audio of any kind.
    HRESULT CheckMediaType(const MediaType& mt) override;

    std::vector<CapturedSample> Samples();
    std::vector<BYTE> Bytes();

protected:
    HRESULT OnReceive(IMediaSample* sample) override;

private:
    std::mutex m_lock;
    std::vector<CapturedSample> m_samples;
};

class CaptureSink final : public FilterBase {
public:
    CaptureSink();
    CapturePin* In() const { return m_in; }

private:
    CapturePin* m_in;
};

} // namespace adpcmtest
