/*
 * Declares the two ends of a test graph, each a filter with a single pin. The source's type and
 * sample list are fixed at construction and only its read position moves. The sink's list grows
 * while the graph streams, so SinkPin guards it with a mutex.
 */
#pragma once
// A source that pushes given samples of one media type with given times,
// and a sink that keeps what it receives, for driving the processing
// modules through a graph.

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/InputPin.h"
#include "Platform/DirectShow/Base/SourceStreamPin.h"

#include <mutex>
#include <vector>

namespace processingtest {

inline constexpr CLSID CLSID_SampleSource = {
    0x7D3B51E2, 0x40A6, 0x4C1F, {0x9B, 0x27, 0x61, 0x0E, 0xC4, 0x58, 0x13, 0x01}};
inline constexpr CLSID CLSID_SampleSink = {
    0x7D3B51E2, 0x40A6, 0x4C1F, {0x9B, 0x27, 0x61, 0x0E, 0xC4, 0x58, 0x13, 0x02}};

// One sample's bytes with its start and stop in 100 ns units, so 10'000'000 is one second.
struct TimedSample {
    std::vector<BYTE> data;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
};

class SamplePin final : public SourceStreamPin {
public:
    SamplePin(FilterBase* filter, const MediaType& type, std::vector<TimedSample> samples);

    HRESULT CheckMediaType(const MediaType& mt) override;
    HRESULT GetMediaType(int position, MediaType* mt) override;

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnSeek(REFERENCE_TIME start) override;

private:
    const MediaType m_type;
    const std::vector<TimedSample> m_samples;
    // Index of the next sample to deliver; equal to the list's size once all are sent.
    size_t m_next = 0;
};

class SampleSource final : public FilterBase {
public:
    SampleSource(const MediaType& type, std::vector<TimedSample> samples);
};

class SinkPin final : public InputPin {
public:
    explicit SinkPin(FilterBase* filter) : InputPin(filter, u"In") {}

    // Anything uncompressed the modules make.
    HRESULT CheckMediaType(const MediaType& mt) override;

    // Returns a copy made under the lock, so the caller's list does not change while streaming
    // goes on.
    std::vector<TimedSample> Samples();

protected:
    HRESULT OnReceive(IMediaSample* sample) override;

private:
    std::mutex m_lock;
    std::vector<TimedSample> m_samples;
};

class SampleSink final : public FilterBase {
public:
    SampleSink();
    SinkPin* In() const { return m_in; }

private:
    // Not owned here: the pin is handed to the filter through AddPin, so the pointer must not
    // outlive the filter.
    SinkPin* m_in;
};

} // namespace processingtest
