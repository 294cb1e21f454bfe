// Cost of the streaming core per sample: 1080p frames (3 MB) pushed from a
// source thread through an in-place transform into a renderer, pin to pin.
// The filters touch only a frame number at the start of each buffer, so the
// time is what the base classes spend; "copied" counts samples whose buffer
// is not the one the source filled (it must stay 0).

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/InputPin.h"
#include "Platform/DirectShow/Base/SourceStreamPin.h"
#include "Platform/DirectShow/Base/TransformFilter.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace {

constexpr CLSID CLSID_BenchSource = {0x5B7C2E90, 0x3A11, 0x4E0F, {0x9C, 0x51, 0x0D, 0x7E, 0x22, 0x63, 0x40, 0x01}};
constexpr CLSID CLSID_BenchTransform = {0x5B7C2E90, 0x3A11, 0x4E0F, {0x9C, 0x51, 0x0D, 0x7E, 0x22, 0x63, 0x40, 0x02}};
constexpr CLSID CLSID_BenchRenderer = {0x5B7C2E90, 0x3A11, 0x4E0F, {0x9C, 0x51, 0x0D, 0x7E, 0x22, 0x63, 0x40, 0x03}};
// YV12 stores one full-size luma plane and two quarter-size chroma planes, so a pixel takes one
// and a half bytes: 1920 * 1080 * 3 / 2 = 3,110,400.
constexpr LONG kFrameBytes = 1920 * 1080 * 3 / 2;
// In the 100 ns units of REFERENCE_TIME: 40 ms a frame, or 25 frames a second.
constexpr REFERENCE_TIME kFrameTime = 400'000;
constexpr LONG kFramesPerRun = 5000;

MediaType FrameType()
{
    MediaType mt(MEDIATYPE_Video, MEDIASUBTYPE_YV12, FORMAT_None);
    mt.lSampleSize = kFrameBytes;
    return mt;
}

class FramePin final : public SourceStreamPin {
public:
    explicit FramePin(FilterBase* filter) : SourceStreamPin(filter, u"Out") { SetDuration(kFramesPerRun * kFrameTime); }

    HRESULT CheckMediaType(const MediaType& mt) override { return mt.subtype == MEDIASUBTYPE_YV12 ? S_OK : S_FALSE; }
    HRESULT GetMediaType(int position, MediaType* mt) override
    {
        if (position != 0)
            return VFW_S_NO_MORE_ITEMS;
        *mt = FrameType();
        return S_OK;
    }

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        // Only the buffer count is chosen here; the rest of the request is left to the base class.
        request->cBuffers = 4;
        return OutputPin::DecideBufferSize(allocator, request);
    }
    HRESULT OnSeek(REFERENCE_TIME start) override
    {
        // The division rounds down, so a start of 1,000,000 gives frame 2. Nothing else moves
        // m_next back: after a full run it stands at 5000, and FillBuffer would end the stream at
        // once until a seek resets it.
        m_next = static_cast<LONG>(start / kFrameTime);
        return S_OK;
    }
    HRESULT FillBuffer(IMediaSample* sample) override
    {
        // S_FALSE ends the stream once all 5000 frames are out; no sample is filled on that call.
        if (m_next >= kFramesPerRun)
            return S_FALSE;
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        // The buffer is stamped with its own address. CountingPin::OnReceive compares the stamp
        // with the address it is given, so a sample copied into another buffer gives itself away.
        std::memcpy(data, &data, sizeof(data));
        // Frame 3 runs from 1,200,000 to 1,600,000, where frame 4 starts. REFERENCE_TIME makes the
        // product 64 bits wide.
        REFERENCE_TIME start = m_next * kFrameTime;
        REFERENCE_TIME stop = start + kFrameTime;
        sample->SetTime(&start, &stop);
        sample->SetActualDataLength(kFrameBytes);
        ++m_next;
        return S_OK;
    }

private:
    LONG m_next = 0;
};

class Source final : public FilterBase {
public:
    // The unique_ptr hands the pin over to the filter; m_out is only a typed pointer to it.
    Source() : FilterBase(CLSID_BenchSource) { m_out = AddPin(std::make_unique<FramePin>(this)); }
    FramePin* Out() const { return m_out; }

private:
    FramePin* m_out;
};

class PassThrough final : public TransformFilter {
public:
    PassThrough() : TransformFilter(CLSID_BenchTransform, Mode::InPlace) {}

protected:
    HRESULT CheckInputType(const MediaType& mt) override { return mt.subtype == MEDIASUBTYPE_YV12 ? S_OK : S_FALSE; }
};

class CountingPin final : public InputPin {
public:
    explicit CountingPin(FilterBase* filter) : InputPin(filter, u"In") {}

    HRESULT CheckMediaType(const MediaType& mt) override { return mt.subtype == MEDIASUBTYPE_YV12 ? S_OK : S_FALSE; }

    // Blocks until OnEndOfStream has run. The predicate also covers an end that came before the
    // wait began, and clearing the flag makes the next iteration wait for its own end.
    void WaitForEnd()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_ended; });
        m_ended = false;
    }
    // Both counts are written without m_lock. The benchmark reads them after its loop, when the
    // filters have been stopped, and they add up over all its iterations.
    std::int64_t received = 0;
    std::int64_t copied = 0;

protected:
    HRESULT OnReceive(IMediaSample* sample) override
    {
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        BYTE* filled = nullptr;
        // memcpy reads the stamp without asking for pointer alignment of the sample data.
        std::memcpy(&filled, data, sizeof(filled));
        ++received;
        if (filled != data)
            ++copied;
        return S_OK;
    }
    HRESULT OnEndOfStream() override
    {
        // Setting the flag under the lock keeps the waiter from missing the notification between
        // its check and its sleep.
        std::lock_guard<std::mutex> lock(m_lock);
        m_ended = true;
        m_changed.notify_all();
        return S_OK;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_ended = false;
};

class Renderer final : public FilterBase {
public:
    Renderer() : FilterBase(CLSID_BenchRenderer, AM_FILTER_MISC_FLAGS_IS_RENDERER)
    {
        m_in = AddPin(std::make_unique<CountingPin>(this));
    }
    CountingPin* In() const { return m_in; }

private:
    CountingPin* m_in;
};

// Arg 0: direct delivery; 1: the transform delivers through an output queue.
void SourceTransformRenderer(benchmark::State& state)
{
    ComPtr<Source> source(new Source());
    ComPtr<PassThrough> transform(new PassThrough());
    ComPtr<Renderer> renderer(new Renderer());
    transform->Output()->UseOutputQueue(state.range(0) != 0);
    // Comparing with S_OK also turns away success codes such as S_FALSE.
    if (source->Out()->Connect(transform->Input(), nullptr) != S_OK ||
        transform->Output()->Connect(renderer->In(), nullptr) != S_OK) {
        state.SkipWithError("connection failed");
        return;
    }
    for (auto _ : state) {
        // The filters start from the renderer upwards, so each one is running before samples can
        // reach it. Starting, waiting and stopping all count towards the measured time.
        renderer->Run(0);
        transform->Run(0);
        source->Run(0);
        // Without this wait the filters would be stopped while frames are still on their way.
        renderer->In()->WaitForEnd();
        renderer->Stop();
        transform->Stop();
        source->Stop();
    }
    // The rate flag multiplies by the iterations and divides by the time; kInvert turns that into
    // seconds per sample. An iteration of 10 ms gives 10 ms / 5000 = 2 us.
    state.counters["per_sample"] =
        benchmark::Counter(static_cast<double>(kFramesPerRun), benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
    state.counters["copied"] = static_cast<double>(renderer->In()->copied);
    state.counters["received"] = static_cast<double>(renderer->In()->received);
    state.SetItemsProcessed(state.iterations() * kFramesPerRun);
    // One iteration is 15,552,000,000 bytes, more than 32 bits hold, so the product has to stay 64
    // bits wide.
    state.SetBytesProcessed(state.iterations() * kFramesPerRun * static_cast<std::int64_t>(kFrameBytes));
    // Disconnect releases only the pin it is called on, so both ends of both connections are
    // dropped.
    source->Out()->Disconnect();
    transform->Input()->Disconnect();
    transform->Output()->Disconnect();
    renderer->In()->Disconnect();
}
// The frames are pushed on the source's thread while this one sleeps in WaitForEnd; its CPU time
// would leave out most of the work, hence real time.
BENCHMARK(SourceTransformRenderer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
