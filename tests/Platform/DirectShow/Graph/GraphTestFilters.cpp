/*
 * Pushes numbered frames through a DirectShow graph and records what arrives. The streaming thread
 * of FrameSource writes each frame number into a sample and hands it to the connected pins;
 * TestTransform forwards that same sample from its input to its outputs; CountingRenderer stores
 * numbers and start times per input under a lock. New segment goes ahead of the samples and end of
 * stream behind them, and the renderer depends on this order because a new segment clears its
 * record. A seek only stores values in the source, which a streaming run reads once at its start,
 * so it takes effect at the next activation.
 */
#include "GraphTestFilters.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>
#include <cstring>

namespace graphtest {

namespace {

// Answers both "is it supported" and "is it in use", since media time is the one format here: S_OK
// for it, S_FALSE for another, E_POINTER for null.
HRESULT MediaTimeOnly(const GUID* format)
{
    if (!format)
        return E_POINTER;
    return IsEqualGUID(*format, TIME_FORMAT_MEDIA_TIME) ? S_OK : S_FALSE;
}

HRESULT NotHere() { return E_NOTIMPL; }

// The caller ends up with the reference that QueryInterface takes; the by-value pointer gives up
// its own on return, so an object that refuses the interface is not kept.
template <class T>
HRESULT CreateAs(ComPtr<T> object, REFIID riid, void** ppv)
{
    return object->QueryInterface(riid, ppv);
}

} // namespace

MediaType FrameType(REFGUID subtype)
{
    MediaType mt(MEDIATYPE_Frames, subtype, FORMAT_None);
    // Each sample carries exactly one LONG, the frame number, so the size is fixed.
    mt.bFixedSizeSamples = TRUE;
    mt.lSampleSize = sizeof(LONG);
    return mt;
}

// ---- FramePin

FramePin::FramePin(FrameSource* source, std::u16string name, REFGUID subtype)
    : OutputPin(source, std::move(name)), m_source(source), m_subtype(subtype)
{
}

STDMETHODIMP FramePin::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IMediaSeeking) {
        *ppv = static_cast<IMediaSeeking*>(this);
        // COM hands out interface pointers with a reference already taken for the caller.
        AddRef();
        return S_OK;
    }
    return OutputPin::QueryInterface(riid, ppv);
}

// OutputPin and IMediaSeeking both declare AddRef and Release; overriding them here sends calls
// through either interface to the one count kept by OutputPin.
STDMETHODIMP_(ULONG) FramePin::AddRef() { return OutputPin::AddRef(); }
STDMETHODIMP_(ULONG) FramePin::Release() { return OutputPin::Release(); }

HRESULT FramePin::CheckMediaType(const MediaType& mt)
{
    return mt.majortype == MEDIATYPE_Frames && mt.subtype == m_subtype ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

// Offers one type at position 0. The answer for other positions is a success code that leaves mt
// untouched, so callers must compare with S_OK instead of using SUCCEEDED.
HRESULT FramePin::GetMediaType(int position, MediaType* mt)
{
    if (position != 0)
        return VFW_S_NO_MORE_ITEMS;
    *mt = FrameType(m_subtype);
    return S_OK;
}

STDMETHODIMP FramePin::GetCapabilities(DWORD* pCapabilities)
{
    if (!pCapabilities)
        return E_POINTER;
    *pCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards | AM_SEEKING_CanSeekBackwards |
                     AM_SEEKING_CanGetCurrentPos | AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration;
    return S_OK;
}

STDMETHODIMP FramePin::CheckCapabilities(DWORD* pCapabilities)
{
    DWORD caps = 0;
    GetCapabilities(&caps);
    if (!pCapabilities)
        return E_POINTER;
    *pCapabilities &= caps;
    return S_OK;
}

STDMETHODIMP FramePin::IsFormatSupported(const GUID* pFormat) { return MediaTimeOnly(pFormat); }
STDMETHODIMP FramePin::QueryPreferredFormat(GUID* pFormat) { return GetTimeFormat(pFormat); }

STDMETHODIMP FramePin::GetTimeFormat(GUID* pFormat)
{
    if (!pFormat)
        return E_POINTER;
    *pFormat = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP FramePin::IsUsingTimeFormat(const GUID* pFormat) { return MediaTimeOnly(pFormat); }
// Any answer but S_OK becomes E_INVALIDARG, so a null format gives that too and not E_POINTER.
STDMETHODIMP FramePin::SetTimeFormat(const GUID* pFormat) { return MediaTimeOnly(pFormat) == S_OK ? S_OK : E_INVALIDARG; }

STDMETHODIMP FramePin::GetDuration(LONGLONG* pDuration)
{
    if (!pDuration)
        return E_POINTER;
    *pDuration = static_cast<LONGLONG>(m_source->Frames()) * FrameDuration;
    return S_OK;
}

STDMETHODIMP FramePin::GetStopPosition(LONGLONG* pStop)
{
    if (!pStop)
        return E_POINTER;
    *pStop = m_source->StopTime();
    return S_OK;
}

// Source time, not segment time: the end of the last frame sent, or the seek target if none has
// been sent since.
STDMETHODIMP FramePin::GetCurrentPosition(LONGLONG* pCurrent)
{
    if (!pCurrent)
        return E_POINTER;
    *pCurrent = m_source->Position();
    return S_OK;
}

STDMETHODIMP FramePin::ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) { return NotHere(); }

STDMETHODIMP FramePin::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags)
{
    // Begin with the stored bounds, so one the caller doesn't set keeps its value.
    REFERENCE_TIME start = m_source->Start();
    REFERENCE_TIME stop = m_source->StopTime();
    // The mask strips modifier flags such as the key frame one, which would otherwise make the
    // comparison fail.
    if ((dwCurrentFlags & AM_SEEKING_PositioningBitsMask) == AM_SEEKING_AbsolutePositioning && pCurrent)
        start = *pCurrent;
    if ((dwStopFlags & AM_SEEKING_PositioningBitsMask) == AM_SEEKING_AbsolutePositioning && pStop)
        stop = *pStop;
    m_source->Seek(start, stop);
    return S_OK;
}

STDMETHODIMP FramePin::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    if (pCurrent)
        *pCurrent = m_source->Position();
    if (pStop)
        *pStop = m_source->StopTime();
    return S_OK;
}

STDMETHODIMP FramePin::GetAvailable(LONGLONG*, LONGLONG*) { return NotHere(); }
// Only normal speed is accepted, in line with GetRate and with the rate Stream announces in each
// new segment.
STDMETHODIMP FramePin::SetRate(double dRate) { return dRate == 1.0 ? S_OK : E_NOTIMPL; }

STDMETHODIMP FramePin::GetRate(double* pdRate)
{
    if (!pdRate)
        return E_POINTER;
    *pdRate = 1.0;
    return S_OK;
}

STDMETHODIMP FramePin::GetPreroll(LONGLONG*) { return NotHere(); }

// ---- FrameSource

FrameSource::FrameSource(REFGUID subtype, LONG frames, int outputs)
    : FilterBase(CLSID_FrameSource), m_frames(frames), m_stop(static_cast<REFERENCE_TIME>(frames) * FrameDuration)
{
    // AddPin takes ownership of the pin; m_outputs keeps plain pointers to it. The name has room
    // for one digit, so it reads Out0 to Out9 for the first ten outputs.
    for (int i = 0; i < outputs; ++i)
        m_outputs.push_back(AddPin(std::make_unique<FramePin>(this, u"Out" + std::u16string(1, u'0' + i), subtype)));
}

ComPtr<IBaseFilter> FrameSource::Create(REFGUID subtype, LONG frames, int outputs)
{
    return ComPtr<IBaseFilter>(new FrameSource(subtype, frames, outputs));
}

HRESULT FrameSource::CreateInstance(IUnknown* outer, REFIID riid, void** ppv)
{
    if (outer)
        return CLASS_E_NOAGGREGATION;
    return CreateAs(Create(), riid, ppv);
}

STDMETHODIMP FrameSource::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IFileSourceFilter) {
        *ppv = static_cast<IFileSourceFilter*>(this);
        AddRef();
        return S_OK;
    }
    return FilterBase::QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) FrameSource::AddRef() { return FilterBase::AddRef(); }
STDMETHODIMP_(ULONG) FrameSource::Release() { return FilterBase::Release(); }

STDMETHODIMP FrameSource::Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE*)
{
    if (!pszFileName)
        return E_POINTER;
    // The name is only remembered for FileName(); no file is opened and the frames don't depend on
    // it.
    m_fileName = pszFileName;
    return S_OK;
}

STDMETHODIMP FrameSource::GetCurFile(LPOLESTR*, AM_MEDIA_TYPE*) { return E_NOTIMPL; }

// The position moves at once, so a query before the next run already reports the new start. The
// bounds wait for Stream to read them.
void FrameSource::Seek(REFERENCE_TIME start, REFERENCE_TIME stop)
{
    m_start = start;
    m_stop = stop;
    m_position = start;
}

HRESULT FrameSource::OnActive()
{
    // Must be cleared before the thread starts, or a run after an earlier stop would see the old
    // flag and send no frames. Assigning m_thread also needs the previous thread joined, which
    // OnInactive does; std::thread terminates the program otherwise.
    m_quit = false;
    m_thread = std::thread([this] { Stream(); });
    return S_OK;
}

void FrameSource::OnInactive()
{
    // Set before joining, as an endless source would not finish by itself. Stream tests the flag
    // once per frame, so the join waits for the frame in hand. The joinable test covers a stop
    // without a running thread.
    m_quit = true;
    if (m_thread.joinable())
        m_thread.join();
}

void FrameSource::Stream()
{
    // Local copies keep the frame range and the sample times consistent if a Seek comes in during
    // the run.
    const REFERENCE_TIME start = m_start;
    const REFERENCE_TIME stop = m_stop;
    // The set of connected pins is fixed here for the whole run, so the pins that get the new
    // segment also get the end of stream.
    std::vector<FramePin*> outputs;
    for (FramePin* pin : m_outputs)
        if (pin->IsConnected())
            outputs.push_back(pin);
    for (FramePin* pin : outputs)
        pin->DeliverNewSegment(start, stop, 1.0);
    bool flowing = true;
    // Rounds up to the first frame that begins at or after start, and stop is exclusive. With
    // start 250,000 and stop 500,000 this is (250,000 + 99,999) / 100,000 = 3, so frames 3 and 4
    // are sent; frame 5 begins exactly at stop.
    for (LONG frame = static_cast<LONG>((start + FrameDuration - 1) / FrameDuration);
         flowing && !m_quit && frame < m_frames && static_cast<REFERENCE_TIME>(frame) * FrameDuration < stop; ++frame) {
        for (FramePin* pin : outputs) {
            ComPtr<IMediaSample> sample;
            // One output without a buffer ends the run for all outputs: the break leaves the pin
            // loop and flowing ends the frame loop.
            if (pin->GetDeliveryBuffer(&sample) != S_OK || !sample) {
                flowing = false;
                break;
            }
            BYTE* data = nullptr;
            sample->GetPointer(&data);
            std::memcpy(data, &frame, sizeof frame);
            // CountingRenderer checks this length before it reads the number back.
            sample->SetActualDataLength(sizeof frame);
            // Sample times count from the segment start: with start 250,000, frame 3 begins at
            // 300,000 in the source and is stamped 50,000 to 150,000.
            REFERENCE_TIME begin = static_cast<REFERENCE_TIME>(frame) * FrameDuration - start;
            REFERENCE_TIME end = begin + FrameDuration;
            sample->SetTime(&begin, &end);
            // Not a FAILED test: S_FALSE, which TestTransform returns once it has failed, must
            // stop the source as well.
            if (pin->Deliver(sample) != S_OK) {
                flowing = false;
                break;
            }
        }
        // Kept in source time, unlike the sample times: after frame 3 it is 400,000.
        m_position = static_cast<REFERENCE_TIME>(frame + 1) * FrameDuration;
    }
    // Reached however the loop ended, be it the last frame, a stop request or a refused sample.
    for (FramePin* pin : outputs)
        pin->DeliverEndOfStream();
}

// ---- TestTransform

class TestTransform::Input final : public ::InputPin {
public:
    Input(TestTransform* owner, REFGUID subtype) : ::InputPin(owner, u"In"), m_owner(owner), m_subtype(subtype) {}
    HRESULT CheckMediaType(const MediaType& mt) override
    {
        // Exactly one subtype is taken, so the subtypes given at construction decide which pins
        // can connect.
        return mt.majortype == MEDIATYPE_Frames && mt.subtype == m_subtype ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT GetMediaType(int position, MediaType* mt) override
    {
        if (position != 0)
            return VFW_S_NO_MORE_ITEMS;
        *mt = FrameType(m_subtype);
        return S_OK;
    }

protected:
    // The result of Process goes back upstream, which is how a failure reaches the source.
    HRESULT OnReceive(IMediaSample* sample) override { return m_owner->Process(sample); }
    HRESULT OnEndOfStream() override;
    HRESULT OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;
    HRESULT OnBeginFlush() override;
    HRESULT OnEndFlush() override;

private:
    TestTransform* m_owner;
    GUID m_subtype;
};

class TestTransform::Output final : public OutputPin {
public:
    Output(TestTransform* owner, REFGUID subtype) : OutputPin(owner, u"Out"), m_subtype(subtype) {}
    HRESULT CheckMediaType(const MediaType& mt) override
    {
        return mt.majortype == MEDIATYPE_Frames && mt.subtype == m_subtype ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT GetMediaType(int position, MediaType* mt) override
    {
        if (position != 0)
            return VFW_S_NO_MORE_ITEMS;
        *mt = FrameType(m_subtype);
        return S_OK;
    }

private:
    GUID m_subtype;
};

HRESULT TestTransform::Input::OnEndOfStream()
{
    // After a failure Process has already sent the end of stream; forwarding this one would give
    // the outputs a second.
    if (!m_owner->m_failed)
        for (Output* output : m_owner->m_outputs)
            output->DeliverEndOfStream();
    return S_OK;
}

HRESULT TestTransform::Input::OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    ::InputPin::OnNewSegment(start, stop, rate);
    for (Output* output : m_owner->m_outputs)
        output->DeliverNewSegment(start, stop, rate);
    return S_OK;
}

HRESULT TestTransform::Input::OnBeginFlush()
{
    // Process delivers each sample before it returns and queues nothing, so a flush has nothing to
    // discard here and is just passed on.
    for (Output* output : m_owner->m_outputs)
        output->DeliverBeginFlush();
    return S_OK;
}

HRESULT TestTransform::Input::OnEndFlush()
{
    for (Output* output : m_owner->m_outputs)
        output->DeliverEndFlush();
    return S_OK;
}

TestTransform::TestTransform(REFCLSID clsid, REFGUID inputSubtype, const std::vector<GUID>& outputSubtypes,
                             int failAt)
    : FilterBase(clsid), m_failAt(failAt)
{
    m_input = AddPin(std::make_unique<Input>(this, inputSubtype));
    for (const GUID& subtype : outputSubtypes)
        m_outputs.push_back(AddPin(std::make_unique<Output>(this, subtype)));
}

ComPtr<IBaseFilter> TestTransform::Create(REFCLSID clsid, REFGUID inputSubtype, REFGUID outputSubtype, int failAt)
{
    return ComPtr<IBaseFilter>(new TestTransform(clsid, inputSubtype, {outputSubtype}, failAt));
}

ComPtr<IBaseFilter> TestTransform::CreateSplitter(REFGUID inputSubtype, const std::vector<GUID>& outputSubtypes)
{
    // A failAt of 0 means the splitter never fails on its own account.
    return ComPtr<IBaseFilter>(new TestTransform(CLSID_PassTransform, inputSubtype, outputSubtypes, 0));
}

HRESULT TestTransform::CreateConverter(IUnknown* outer, REFIID riid, void** ppv)
{
    if (outer)
        return CLASS_E_NOAGGREGATION;
    // Only the subtypes of the two pins differ; the sample passes unchanged, so the renderer still
    // finds the frame number.
    return CreateAs(Create(CLSID_Converter, SUBTYPE_Packed, SUBTYPE_Plain), riid, ppv);
}

HRESULT TestTransform::CreateDeadEnd(IUnknown* outer, REFIID riid, void** ppv)
{
    if (outer)
        return CLASS_E_NOAGGREGATION;
    return CreateAs(Create(CLSID_DeadEnd, SUBTYPE_Orphan, SUBTYPE_Nowhere), riid, ppv);
}

HRESULT TestTransform::Process(IMediaSample* sample)
{
    // Samples after the failure are dropped uncounted, so Received() stays at failAt.
    if (m_failed)
        return S_FALSE;
    // The count is incremented first: with failAt 3, samples 1 and 2 pass and the third fails. The
    // first comparison sees 1, so 0 turns this off.
    if (++m_received == m_failAt) {
        // Set ahead of the error report and the end of stream, so that an end of stream arriving
        // from upstream is no longer forwarded.
        m_failed = true;
        ReportStreamingError(E_FAIL);
        for (Output* output : m_outputs)
            output->DeliverEndOfStream();
        return E_FAIL;
    }
    // Stays S_OK if no output is connected. The first output that fails ends the round, so those
    // after it don't get this sample.
    HRESULT hr = S_OK;
    for (Output* output : m_outputs)
        if (output->IsConnected() && FAILED(hr = output->Deliver(sample)))
            break;
    return hr;
}

// ---- CountingRenderer

class CountingRenderer::Input final : public ::InputPin {
public:
    Input(CountingRenderer* owner, int index, REFGUID accepted)
        : ::InputPin(owner, u"In" + std::u16string(1, u'0' + index)), m_owner(owner), m_index(index),
          m_accepted(accepted)
    {
    }
    HRESULT CheckMediaType(const MediaType& mt) override
    {
        return mt.majortype == MEDIATYPE_Frames && mt.subtype == m_accepted ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }

protected:
    HRESULT OnReceive(IMediaSample* sample) override
    {
        // A late sample is counted here and still recorded below. The flag is also true before the
        // first activation.
        if (m_owner->m_inactive)
            ++m_owner->m_late;
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        // Marks a sample too short to hold a number; real frames count from 0, so a test can tell
        // it apart.
        LONG frame = -1;
        if (data && sample->GetActualDataLength() >= static_cast<LONG>(sizeof frame))
            std::memcpy(&frame, data, sizeof frame);
        // Preset because the result of GetTime is not checked; a sample without times is recorded
        // as starting at 0.
        REFERENCE_TIME start = 0;
        REFERENCE_TIME stop = 0;
        sample->GetTime(&start, &stop);
        // Guards the records against tests reading them from another thread while samples arrive.
        std::lock_guard lock(m_owner->m_recordLock);
        Record& record = m_owner->m_records[m_index];
        record.frames.push_back(frame);
        record.starts.push_back(start);
        // The maximum over all inputs, so a slower input can't move the position back: after
        // 300,000, a sample ending at 200,000 changes nothing.
        m_owner->m_reached = std::max(m_owner->m_reached, stop);
        return S_OK;
    }
    HRESULT OnEndOfStream() override
    {
        // Called before the lock is taken, so the callback may use RecordOf or TotalSamples; the
        // mutex is not recursive and would otherwise deadlock.
        if (m_owner->whileEnding)
            m_owner->whileEnding(m_index);
        std::lock_guard lock(m_owner->m_recordLock);
        m_owner->m_records[m_index].ended = true;
        return S_OK;
    }
    HRESULT OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override
    {
        ::InputPin::OnNewSegment(start, stop, rate);
        std::lock_guard lock(m_owner->m_recordLock);
        // Starts afresh, so a record covers only the latest segment, with its ended mark cleared
        // too. m_reached is shared by the inputs and restarts because sample times do.
        m_owner->m_records[m_index] = Record{};
        m_owner->m_records[m_index].segmentStart = start;
        m_owner->m_reached = 0;
        return S_OK;
    }

private:
    CountingRenderer* m_owner;
    int m_index;
    GUID m_accepted;
};

CountingRenderer::CountingRenderer(int inputs, GUID accepted)
    : FilterBase(CLSID_CountingRenderer, AM_FILTER_MISC_FLAGS_IS_RENDERER), m_records(inputs)
{
    // Pin i writes to m_records[i]; the vector already has one entry per input and is not resized
    // later.
    for (int i = 0; i < inputs; ++i)
        m_inputs.push_back(AddPin(std::make_unique<Input>(this, i, accepted)));
}

ComPtr<CountingRenderer> CountingRenderer::Create(int inputs, GUID accepted)
{
    return ComPtr<CountingRenderer>(new CountingRenderer(inputs, accepted));
}

HRESULT CountingRenderer::OnActive()
{
    // The records are left alone here; the next new segment clears them, so results stay readable
    // after a stop.
    m_inactive = false;
    return S_OK;
}

void CountingRenderer::OnInactive() { m_inactive = true; }

STDMETHODIMP CountingRenderer::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IMediaSeeking) {
        *ppv = static_cast<IMediaSeeking*>(this);
        AddRef();
        return S_OK;
    }
    return FilterBase::QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) CountingRenderer::AddRef() { return FilterBase::AddRef(); }
STDMETHODIMP_(ULONG) CountingRenderer::Release() { return FilterBase::Release(); }

// Returns a copy made under the lock, so the caller can examine it while streaming goes on. An
// index out of range throws std::out_of_range, a negative one too, as the cast makes it huge.
CountingRenderer::Record CountingRenderer::RecordOf(int input) const
{
    std::lock_guard lock(m_recordLock);
    return m_records.at(static_cast<size_t>(input));
}

// Counts per input, so a frame that reaches two inputs adds two.
size_t CountingRenderer::TotalSamples() const
{
    std::lock_guard lock(m_recordLock);
    size_t total = 0;
    for (const Record& r : m_records)
        total += r.frames.size();
    return total;
}

// No reference is added; a caller that keeps the pointer must take its own.
IPin* CountingRenderer::InputPin(int index) const { return m_inputs.at(static_cast<size_t>(index)); }

STDMETHODIMP CountingRenderer::GetCapabilities(DWORD* pCapabilities)
{
    if (!pCapabilities)
        return E_POINTER;
    *pCapabilities = AM_SEEKING_CanGetCurrentPos;
    return S_OK;
}

STDMETHODIMP CountingRenderer::CheckCapabilities(DWORD*) { return NotHere(); }
STDMETHODIMP CountingRenderer::IsFormatSupported(const GUID* pFormat) { return MediaTimeOnly(pFormat); }
STDMETHODIMP CountingRenderer::QueryPreferredFormat(GUID*) { return NotHere(); }
STDMETHODIMP CountingRenderer::GetTimeFormat(GUID*) { return NotHere(); }
STDMETHODIMP CountingRenderer::IsUsingTimeFormat(const GUID* pFormat) { return MediaTimeOnly(pFormat); }
STDMETHODIMP CountingRenderer::SetTimeFormat(const GUID*) { return NotHere(); }
STDMETHODIMP CountingRenderer::GetDuration(LONGLONG*) { return NotHere(); }
STDMETHODIMP CountingRenderer::GetStopPosition(LONGLONG*) { return NotHere(); }

STDMETHODIMP CountingRenderer::GetCurrentPosition(LONGLONG* pCurrent)
{
    if (!pCurrent)
        return E_POINTER;
    // m_reached is not atomic, and the streaming thread writes it under this lock. For a segment
    // from 250,000 it reads 150,000 after frame 3, where the source's pin reports 400,000.
    std::lock_guard lock(m_recordLock);
    *pCurrent = m_reached;
    return S_OK;
}

STDMETHODIMP CountingRenderer::ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) { return NotHere(); }
STDMETHODIMP CountingRenderer::SetPositions(LONGLONG*, DWORD, LONGLONG*, DWORD) { return NotHere(); }
STDMETHODIMP CountingRenderer::GetPositions(LONGLONG*, LONGLONG*) { return NotHere(); }
STDMETHODIMP CountingRenderer::GetAvailable(LONGLONG*, LONGLONG*) { return NotHere(); }
STDMETHODIMP CountingRenderer::SetRate(double) { return NotHere(); }
STDMETHODIMP CountingRenderer::GetRate(double*) { return NotHere(); }
STDMETHODIMP CountingRenderer::GetPreroll(LONGLONG*) { return NotHere(); }

} // namespace graphtest
