#pragma once
// Small filters for the base-class tests: a frame source with numbered
// samples, a recording renderer with any number of inputs, and a graph
// stand-in that only collects events.

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/InputPin.h"
#include "Platform/DirectShow/Base/SourceStreamPin.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace dstest {

inline constexpr GUID SUBTYPE_TestA = {0x3E0B6A40, 0x1C55, 0x4B7E, {0x8D, 0x21, 0x6A, 0x0F, 0x44, 0x9C, 0x20, 0x01}};
inline constexpr GUID SUBTYPE_TestB = {0x3E0B6A40, 0x1C55, 0x4B7E, {0x8D, 0x21, 0x6A, 0x0F, 0x44, 0x9C, 0x20, 0x02}};
inline constexpr CLSID CLSID_TestSource = {0x3E0B6A41, 0x1C55, 0x4B7E, {0x8D, 0x21, 0x6A, 0x0F, 0x44, 0x9C, 0x20, 0x01}};
inline constexpr CLSID CLSID_TestRenderer = {0x3E0B6A41, 0x1C55, 0x4B7E, {0x8D, 0x21, 0x6A, 0x0F, 0x44, 0x9C, 0x20, 0x02}};

constexpr REFERENCE_TIME kFrame = 400'000;
constexpr auto kWait = std::chrono::seconds(10);
constexpr LONG EndlessFrames() { return 0x7FFFFFFF / 2; }

MediaType FrameType(REFGUID subtype, LONG sampleSize = 16);

// Frame n spans [n * kFrame, (n + 1) * kFrame) and carries n in its first 4 bytes.
class FramePin final : public SourceStreamPin {
public:
    FramePin(FilterBase* filter, std::u16string name, REFGUID subtype, LONG frames, LONG sampleSize);

    HRESULT CheckMediaType(const MediaType& mt) override;
    HRESULT GetMediaType(int position, MediaType* mt) override;

    // FillBuffer fails with hr at frame number n.
    void FailAt(LONG n, HRESULT hr)
    {
        m_failAt = n;
        m_failure = hr;
    }
    // Buffers FillBuffer wrote, in order (the zero-copy checks compare them).
    std::vector<BYTE*> Written();

protected:
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnSeek(REFERENCE_TIME start) override;

private:
    const GUID m_subtype;
    const LONG m_frames;
    const LONG m_sampleSize;
    LONG m_next = 0;
    LONG m_failAt = -1;
    HRESULT m_failure = S_OK;
    std::mutex m_lock;
    std::vector<BYTE*> m_written;
};

class FrameSource final : public FilterBase {
public:
    explicit FrameSource(LONG frames, REFGUID subtype = SUBTYPE_TestA, LONG sampleSize = 16);
    FramePin* Out() const { return m_out; }

private:
    FramePin* m_out;
};

struct ReceivedSample {
    REFERENCE_TIME start;
    REFERENCE_TIME stop;
    LONG number;
    BYTE* pointer;
};

class RecordingPin final : public InputPin {
public:
    RecordingPin(FilterBase* filter, std::u16string name, std::vector<GUID> accepted);

    HRESULT CheckMediaType(const MediaType& mt) override;

    // Receive waits until Open is called.
    void Close();
    void Open();
    void FailReceiveWith(HRESULT hr) { m_receiveResult = hr; }

    std::vector<ReceivedSample> Samples();
    int EndOfStreamCount();
    int FlushCount();
    bool WaitForEndOfStream();
    bool WaitForSamples(std::size_t count);
    // Until a Receive waits behind Close.
    bool WaitForHeldReceive();
    // The last NewSegment's start, or -1.
    REFERENCE_TIME LastSegmentStart();
    void ClearRecord();

protected:
    HRESULT OnReceive(IMediaSample* sample) override;
    HRESULT OnEndOfStream() override;
    HRESULT OnBeginFlush() override;
    HRESULT OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    const std::vector<GUID> m_accepted;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<ReceivedSample> m_samples;
    int m_held = 0;
    int m_endOfStream = 0;
    int m_flushes = 0;
    REFERENCE_TIME m_segmentStart = -1;
    bool m_closed = false;
    HRESULT m_receiveResult = S_OK;
};

class RecordingRenderer final : public FilterBase {
public:
    explicit RecordingRenderer(int inputs = 1, std::vector<GUID> accepted = {SUBTYPE_TestA});
    RecordingPin* In(int index) const { return m_inputs[static_cast<std::size_t>(index)]; }

private:
    std::vector<RecordingPin*> m_inputs;
};

struct PostedEvent {
    LONG code;
    LONG_PTR param1;
    LONG_PTR param2;
};

// Enough of a graph for JoinFilterGraph: it only answers IMediaEventSink.
class EventGraph final : public IFilterGraph, public IMediaEventSink {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP AddFilter(IBaseFilter*, LPCWSTR) override { return E_NOTIMPL; }
    STDMETHODIMP RemoveFilter(IBaseFilter*) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFilters(IEnumFilters**) override { return E_NOTIMPL; }
    STDMETHODIMP FindFilterByName(LPCWSTR, IBaseFilter**) override { return E_NOTIMPL; }
    STDMETHODIMP ConnectDirect(IPin*, IPin*, const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    STDMETHODIMP Reconnect(IPin*) override { return E_NOTIMPL; }
    STDMETHODIMP Disconnect(IPin*) override { return E_NOTIMPL; }
    STDMETHODIMP SetDefaultSyncSource() override { return E_NOTIMPL; }

    STDMETHODIMP Notify(LONG EventCode, LONG_PTR EventParam1, LONG_PTR EventParam2) override;

    std::vector<PostedEvent> Events();
    int Count(LONG code);
    // Waits until count events of code were posted.
    bool WaitFor(LONG code, int count = 1);

private:
    std::mutex m_lock;
    std::condition_variable m_posted;
    std::vector<PostedEvent> m_events;
};

// Disconnects both ends, as a graph would before releasing the filters.
void Unlink(IPin* a, IPin* b);

} // namespace dstest
