/*
 * Runs a streaming thread that asks the derived pin for samples and delivers them, and restarts
 * that thread when a seek moves the start. Positions, rate and the active flag are guarded by
 * m_seekLock, while the thread works on copies and touches only atomics. Active starts it,
 * Inactive stops it, and SetPositions does both around a flush. Stopping joins the thread with the
 * lock held, so FillBuffer and OnSeek must not call methods that take m_seekLock.
 */
#include "Platform/DirectShow/Base/SourceStreamPin.h"

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

namespace {

constexpr DWORD kCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards |
                                AM_SEEKING_CanSeekBackwards | AM_SEEKING_CanGetCurrentPos |
                                AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration;

} // namespace

SourceStreamPin::SourceStreamPin(FilterBase* filter, std::u16string name) : OutputPin(filter, std::move(name)) {}

SourceStreamPin::~SourceStreamPin()
{
    StopThread();
}

// Adds IMediaSeeking to the base pin's interfaces. The cast is needed because that interface sits
// in a different base subobject from IPin.
STDMETHODIMP SourceStreamPin::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IMediaSeeking) {
        *ppv = static_cast<IMediaSeeking*>(this);
        AddRef();
        return S_OK;
    }
    return OutputPin::QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) SourceStreamPin::AddRef()
{
    return OutputPin::AddRef();
}

STDMETHODIMP_(ULONG) SourceStreamPin::Release()
{
    return OutputPin::Release();
}

HRESULT SourceStreamPin::Active()
{
    const HRESULT hr = OutputPin::Active();
    // An unconnected pin has nowhere to deliver, so it succeeds without a thread and m_active
    // stays false.
    if (FAILED(hr) || !IsConnected())
        return hr;
    std::lock_guard<std::mutex> lock(m_seekLock);
    m_active = true;
    StartThread();
    return S_OK;
}

HRESULT SourceStreamPin::Inactive()
{
    {
        std::lock_guard<std::mutex> lock(m_seekLock);
        // Clearing m_active first keeps a concurrent SetPositions from restarting the thread. The
        // lock is then dropped while the base class shuts down, and taken again for the join.
        m_active = false;
        m_stopRequested = true;
    }
    // Decommitting wakes a thread that waits for a buffer.
    const HRESULT hr = OutputPin::Inactive();
    std::lock_guard<std::mutex> lock(m_seekLock);
    StopThread();
    return hr;
}

// Call with m_seekLock held and the previous thread joined, since assigning to a joinable
// std::thread terminates the process. The captures are evaluated here, so later changes to start,
// stop or rate reach the thread only through a restart.
void SourceStreamPin::StartThread()
{
    m_stopRequested = false;
    m_position = m_start;
    m_thread = std::thread([this, start = m_start, stop = StopLocked(), rate = m_rate] {
        ThreadMain(start, stop, rate);
    });
}

void SourceStreamPin::StopThread()
{
    m_stopRequested = true;
    if (m_thread.joinable())
        m_thread.join();
}

void SourceStreamPin::EndStream()
{
    if (!m_stopRequested)
        DeliverEndOfStream();
}

void SourceStreamPin::ThreadMain(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    HRESULT hr = OnSeek(start);
    if (FAILED(hr)) {
        Filter()->ReportStreamingError(hr);
        EndStream();
        return;
    }
    DeliverNewSegment(start, stop, rate);
    while (!m_stopRequested) {
        ComPtr<IMediaSample> sample;
        hr = GetDeliveryBuffer(&sample);
        if (FAILED(hr)) {
            // Stopping makes the buffer wait fail as well, and that must not be reported as an
            // error.
            if (!m_stopRequested)
                Filter()->ReportStreamingError(hr);
            EndStream();
            return;
        }
        hr = FillBuffer(sample);
        if (FAILED(hr)) {
            Filter()->ReportStreamingError(hr);
            EndStream();
            return;
        }
        if (hr != S_OK)
            break;
        REFERENCE_TIME sampleStart = 0;
        REFERENCE_TIME sampleStop = 0;
        const HRESULT timed = sample->GetTime(&sampleStart, &sampleStop);
        // Take start 20000000 and stop 50000000. A sample at 19500000 is dropped, one from
        // 20400000 to 20800000 goes out as 400000 to 800000, and one at 50000000 ends the stream.
        // A sample that begins before stop is delivered whole, even if it runs past it. Samples
        // without times skip these checks.
        if (SUCCEEDED(timed)) {
            if (sampleStart >= stop)
                break;
            if (sampleStart < start)
                continue;
            m_position = sampleStart;
            REFERENCE_TIME relativeStart = sampleStart - start;
            REFERENCE_TIME relativeStop = sampleStop - start;
            // GetTime can succeed with a start time only; its stop value then means nothing and
            // isn't passed on.
            sample->SetTime(&relativeStart, timed == S_OK ? &relativeStop : nullptr);
        }
        hr = Deliver(sample);
        if (hr != S_OK) {
            // Downstream refused or failed; it reports its own errors.
            EndStream();
            return;
        }
    }
    EndStream();
}

// Set this before streaming starts: while no stop was chosen, a duration of 0 makes the stop 0,
// and the first timed sample from 0 onwards ends the stream.
void SourceStreamPin::SetDuration(REFERENCE_TIME duration)
{
    m_duration = duration;
}

// The caller holds m_seekLock. Until a seek sets a stop, this follows the duration; afterwards the
// chosen stop wins, even if the duration changes.
REFERENCE_TIME SourceStreamPin::StopLocked() const
{
    return m_stopSet ? m_stop : m_duration.load();
}

STDMETHODIMP SourceStreamPin::GetCapabilities(DWORD* pCapabilities)
{
    if (!pCapabilities)
        return E_POINTER;
    *pCapabilities = kCapabilities;
    return S_OK;
}

STDMETHODIMP SourceStreamPin::GetDuration(LONGLONG* pDuration)
{
    if (!pDuration)
        return E_POINTER;
    *pDuration = m_duration;
    return S_OK;
}

STDMETHODIMP SourceStreamPin::GetStopPosition(LONGLONG* pStop)
{
    if (!pStop)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_seekLock);
    *pStop = StopLocked();
    return S_OK;
}

// Gives the media time of the latest timed sample sent for delivery, or the start if there was
// none yet. It is atomic, so no lock is needed.
STDMETHODIMP SourceStreamPin::GetCurrentPosition(LONGLONG* pCurrent)
{
    if (!pCurrent)
        return E_POINTER;
    *pCurrent = m_position;
    return S_OK;
}

STDMETHODIMP SourceStreamPin::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                                           DWORD dwStopFlags)
{
    std::unique_lock<std::mutex> lock(m_seekLock);
    SeekPositions positions;
    // Everything is resolved into a local first, so a rejected request leaves the current
    // positions as they were.
    const HRESULT hr = ResolveSeekPositions({m_start, m_position, StopLocked(), m_stopSet}, pCurrent, dwCurrentFlags,
                                            pStop, dwStopFlags, &positions);
    if (FAILED(hr))
        return hr;
    const bool startChanged = positions.startChanged;
    m_start = positions.start;
    if (positions.stopChanged) {
        m_stop = positions.stop;
        m_stopSet = true;
    }
    // Updated even while stopped, so that GetCurrentPosition reports the new place before any
    // sample flows.
    if (startChanged)
        m_position = positions.start;
    ReturnSeekPositions(positions, pCurrent, dwCurrentFlags, pStop, dwStopFlags);
    if (!m_active || !startChanged)
        return S_OK;
    // A seek while streaming: flush what is on its way, restart from the new start.
    m_stopRequested = true;
    // The flush comes before the join because the thread may be blocked in a downstream call that
    // only a flush releases. EndFlush follows the join, so no old sample can slip in after it.
    // Inactive may run while the lock is free, hence the second look at m_active.
    lock.unlock();
    DeliverBeginFlush();
    lock.lock();
    StopThread();
    DeliverEndFlush();
    if (m_active)
        StartThread();
    return S_OK;
}

STDMETHODIMP SourceStreamPin::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    if (pCurrent)
        *pCurrent = m_position;
    if (pStop) {
        std::lock_guard<std::mutex> lock(m_seekLock);
        *pStop = StopLocked();
    }
    return S_OK;
}

STDMETHODIMP SourceStreamPin::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest)
{
    if (pEarliest)
        *pEarliest = 0;
    if (pLatest)
        *pLatest = m_duration;
    return S_OK;
}

STDMETHODIMP SourceStreamPin::SetRate(double dRate)
{
    // Written as a negation so that NaN is rejected along with zero and negative rates.
    if (!(dRate > 0.0))
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_seekLock);
    m_rate = dRate;
    return S_OK;
}

STDMETHODIMP SourceStreamPin::GetRate(double* pdRate)
{
    if (!pdRate)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_seekLock);
    *pdRate = m_rate;
    return S_OK;
}

STDMETHODIMP SourceStreamPin::GetPreroll(LONGLONG* pllPreroll)
{
    if (!pllPreroll)
        return E_POINTER;
    *pllPreroll = 0;
    return S_OK;
}
