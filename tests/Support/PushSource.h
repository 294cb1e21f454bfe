#pragma once
// A source for filter tests: its one output pin pushes given samples of one
// media type, with their own times, from its streaming thread. Every sample
// is a sync point. Unless told otherwise the source plays from the start only
// (a seek elsewhere fails).

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/MediaType.h"
#include "Platform/DirectShow/Base/SourceStreamPin.h"

#include <vector>

namespace TestSupport {

struct TimedSample {
    std::vector<BYTE> data;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
};

enum class Seeking {
    FromStartOnly,
    // A seek continues at the first sample that starts at or after the new start.
    ToNextSample,
};

// Pieces of a byte stream timed at the byte rate of the type's WAVEFORMATEX.
std::vector<TimedSample> TimedAtByteRate(const MediaType& type, std::vector<std::vector<BYTE>> pieces);

class PushSourcePin final : public SourceStreamPin {
public:
    PushSourcePin(FilterBase* filter, const MediaType& type, std::vector<TimedSample> samples, Seeking seeking);

    HRESULT CheckMediaType(const MediaType& mt) override;
    HRESULT GetMediaType(int position, MediaType* mt) override;

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnSeek(REFERENCE_TIME start) override;

private:
    const MediaType m_type;
    const std::vector<TimedSample> m_samples;
    const Seeking m_seeking;
    size_t m_next = 0;
};

class PushSource final : public FilterBase {
public:
    PushSource(const MediaType& type, std::vector<TimedSample> samples, Seeking seeking = Seeking::FromStartOnly);
};

} // namespace TestSupport
