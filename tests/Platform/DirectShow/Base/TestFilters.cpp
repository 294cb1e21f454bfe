/*
 * Implements the frame source, the recording renderer and the event-collecting graph that the
 * tests drive. FramePin writes a frame number and times into each sample, RecordingPin copies them
 * out again so that a record outlives its sample, and EventGraph stores what the filters post.
 * Streaming threads fill these lists while test threads read them, so each list has a mutex and
 * its getter returns a copy. The waiting methods give up after kWait and then return false.
 */
#include "TestFilters.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>
#include <cstring>

namespace dstest {

MediaType FrameType(REFGUID subtype, LONG sampleSize)
{
    MediaType mt(MEDIATYPE_Video, subtype, FORMAT_None);
    mt.lSampleSize = static_cast<ULONG>(sampleSize);
    return mt;
}

FramePin::FramePin(FilterBase* filter, std::u16string name, REFGUID subtype, LONG frames, LONG sampleSize)
    : SourceStreamPin(filter, std::move(name)), m_subtype(subtype), m_frames(frames), m_sampleSize(sampleSize)
{
    // kFrame is 64 bits wide, so the product does not overflow even for EndlessFrames:
    // 1,073,741,823 frames come to about 4.3e14.
    SetDuration(frames * kFrame);
}

HRESULT FramePin::CheckMediaType(const MediaType& mt)
{
    return mt.majortype == MEDIATYPE_Video && mt.subtype == m_subtype ? S_OK : S_FALSE;
}

HRESULT FramePin::GetMediaType(int position, MediaType* mt)
{
    if (position < 0 || !mt)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *mt = FrameType(m_subtype, m_sampleSize);
    return S_OK;
}

std::vector<BYTE*> FramePin::Written()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_written;
}

HRESULT FramePin::OnSeek(REFERENCE_TIME start)
{
    // Rounds up to the next whole frame: 400,000 gives frame 1, but 400,001 gives frame 2. m_next
    // has no lock, so a seek must not overlap FillBuffer.
    m_next = static_cast<LONG>((start + kFrame - 1) / kFrame);
    return S_OK;
}

HRESULT FramePin::FillBuffer(IMediaSample* sample)
{
    // S_FALSE ends the stream without an error. This check comes first, so a failure set at or
    // beyond m_frames does not fire.
    if (m_next >= m_frames)
        return S_FALSE;
    if (m_next == m_failAt)
        return m_failure;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    // A buffer too small for the number is still timed and delivered, just without it.
    if (sample->GetSize() >= static_cast<LONG>(sizeof(LONG)))
        std::memcpy(data, &m_next, sizeof(LONG));
    REFERENCE_TIME start = m_next * kFrame;
    REFERENCE_TIME stop = start + kFrame;
    sample->SetTime(&start, &stop);
    sample->SetActualDataLength(std::min(sample->GetSize(), m_sampleSize));
    sample->SetSyncPoint(TRUE);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_written.push_back(data);
    }
    ++m_next;
    return S_OK;
}

FrameSource::FrameSource(LONG frames, REFGUID subtype, LONG sampleSize) : FilterBase(CLSID_TestSource)
{
    // The filter takes ownership of the pin; m_out is a plain pointer that lives as long as the
    // filter.
    m_out = AddPin(std::make_unique<FramePin>(this, u"Out", subtype, frames, sampleSize));
}

RecordingPin::RecordingPin(FilterBase* filter, std::u16string name, std::vector<GUID> accepted)
    : InputPin(filter, std::move(name)), m_accepted(std::move(accepted))
{
}

HRESULT RecordingPin::CheckMediaType(const MediaType& mt)
{
    if (mt.majortype != MEDIATYPE_Video)
        return S_FALSE;
    return std::find(m_accepted.begin(), m_accepted.end(), mt.subtype) != m_accepted.end() ? S_OK : S_FALSE;
}

void RecordingPin::Close()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_closed = true;
}

void RecordingPin::Open()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_closed = false;
    // Held Receive calls and waiting tests share this condition variable, so waking a single
    // thread could pick the wrong one.
    m_changed.notify_all();
}

HRESULT RecordingPin::OnReceive(IMediaSample* sample)
{
    ReceivedSample record{};
    sample->GetTime(&record.start, &record.stop);
    sample->GetPointer(&record.pointer);
    // A sample shorter than four bytes keeps the number 0 from the initialization above.
    if (sample->GetActualDataLength() >= static_cast<LONG>(sizeof(LONG)))
        std::memcpy(&record.number, record.pointer, sizeof(LONG));
    std::unique_lock<std::mutex> lock(m_lock);
    // The count is raised and announced before the wait, which is how WaitForHeldReceive learns
    // that a frame is stuck here.
    ++m_held;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_closed; });
    --m_held;
    // The sample is recorded whatever result is returned, and also when a flush began while it was
    // held.
    m_samples.push_back(record);
    m_changed.notify_all();
    return m_receiveResult;
}

HRESULT RecordingPin::OnEndOfStream()
{
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_endOfStream;
    m_changed.notify_all();
    return S_OK;
}

HRESULT RecordingPin::OnBeginFlush()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // A flush does not open a closed pin, so a held Receive stays until Open. Waiters are not
    // notified either; tests poll FlushCount.
    ++m_flushes;
    return S_OK;
}

HRESULT RecordingPin::OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    (void)stop;
    (void)rate;
    std::lock_guard<std::mutex> lock(m_lock);
    m_segmentStart = start;
    return S_OK;
}

std::vector<ReceivedSample> RecordingPin::Samples()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_samples;
}

int RecordingPin::EndOfStreamCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_endOfStream;
}

int RecordingPin::FlushCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_flushes;
}

bool RecordingPin::WaitForEndOfStream()
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, kWait, [this] { return m_endOfStream > 0; });
}

bool RecordingPin::WaitForSamples(std::size_t count)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, kWait, [&] { return m_samples.size() >= count; });
}

bool RecordingPin::WaitForHeldReceive()
{
    std::unique_lock<std::mutex> lock(m_lock);
    // Checks m_closed too, so a Receive that is merely leaving after Open does not count as held.
    return m_changed.wait_for(lock, kWait, [this] { return m_closed && m_held > 0; });
}

REFERENCE_TIME RecordingPin::LastSegmentStart()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_segmentStart;
}

// Clears only what was recorded. A closed pin stays closed and a result set with FailReceiveWith
// stays in force.
void RecordingPin::ClearRecord()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_samples.clear();
    m_endOfStream = 0;
    m_flushes = 0;
    m_segmentStart = -1;
}

RecordingRenderer::RecordingRenderer(int inputs, std::vector<GUID> accepted)
    : FilterBase(CLSID_TestRenderer, AM_FILTER_MISC_FLAGS_IS_RENDERER)
{
    // The names are In0, In1 and so on. The suffix is a single character, so it is a digit only up
    // to index 9.
    for (int i = 0; i < inputs; ++i)
        m_inputs.push_back(AddPin(std::make_unique<RecordingPin>(this, u"In" + std::u16string(1, u'0' + i), accepted)));
}

STDMETHODIMP EventGraph::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // IUnknown and IFilterGraph give the same pointer, which keeps the object's COM identity
    // stable. No AddRef is needed since the count is constant.
    if (riid == IID_IUnknown || riid == IID_IFilterGraph) {
        *ppv = static_cast<IFilterGraph*>(this);
        return S_OK;
    }
    if (riid == IID_IMediaEventSink) {
        *ppv = static_cast<IMediaEventSink*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP EventGraph::Notify(LONG EventCode, LONG_PTR EventParam1, LONG_PTR EventParam2)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_events.push_back({EventCode, EventParam1, EventParam2});
    m_posted.notify_all();
    return S_OK;
}

std::vector<PostedEvent> EventGraph::Events()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_events;
}

int EventGraph::Count(LONG code)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(
        std::count_if(m_events.begin(), m_events.end(), [code](const PostedEvent& e) { return e.code == code; }));
}

bool EventGraph::WaitFor(LONG code, int count)
{
    std::unique_lock<std::mutex> lock(m_lock);
    // Counts all events since construction, so an event posted before the call satisfies the wait
    // at once.
    return m_posted.wait_for(lock, kWait, [&] {
        return std::count_if(m_events.begin(), m_events.end(), [code](const PostedEvent& e) { return e.code == code; }) >=
               count;
    });
}

void Unlink(IPin* a, IPin* b)
{
    // Each pin keeps its own side of the connection, so both have to be told.
    a->Disconnect();
    b->Disconnect();
}

} // namespace dstest
