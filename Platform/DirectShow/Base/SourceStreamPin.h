#pragma once
// An output pin that pushes samples from a streaming thread of its own while
// the filter is active, and seeks (IMediaSeeking in 100 ns units).
//
// The derived pin fills samples with their media times (FillBuffer) from
// the position given to OnSeek. The pin delivers the samples that start
// within [start, stop) of the current positions, with times made relative
// to start, after a NewSegment that carries start, stop and rate; then
// EndOfStream. A FillBuffer failure posts EC_ERRORABORT and ends the stream.
// SetPositions while active flushes downstream and restarts the thread.

#include "Platform/DirectShow/Base/MediaTimeSeeking.h"
#include "Platform/DirectShow/Base/OutputPin.h"

#include <atomic>
#include <mutex>
#include <thread>

class SourceStreamPin : public OutputPin, public MediaTimeSeeking {
public:
    SourceStreamPin(FilterBase* filter, std::u16string name);
    ~SourceStreamPin() override;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    HRESULT Active() override;
    HRESULT Inactive() override;

    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* pStop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                              DWORD dwStopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* pCurrent, LONGLONG* pStop) override;
    STDMETHODIMP GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest) override;
    STDMETHODIMP SetRate(double dRate) override;
    STDMETHODIMP GetRate(double* pdRate) override;
    STDMETHODIMP GetPreroll(LONGLONG* pllPreroll) override;

protected:
    // On the streaming thread. S_OK delivers the sample, S_FALSE ends the
    // stream, a failure aborts it. Sample times are media times.
    virtual HRESULT FillBuffer(IMediaSample* sample) = 0;
    // On the streaming thread before the first FillBuffer: continue from start.
    virtual HRESULT OnSeek(REFERENCE_TIME start) = 0;
    // The stream's length in 100 ns units, for GetDuration and the default stop; any thread.
    void SetDuration(REFERENCE_TIME duration);

private:
    void StartThread();
    void StopThread();
    void ThreadMain(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);
    // Ends the stream downstream unless the thread is being stopped.
    void EndStream();
    REFERENCE_TIME StopLocked() const;

    std::mutex m_seekLock;
    std::atomic<REFERENCE_TIME> m_duration{0};
    REFERENCE_TIME m_start = 0;
    REFERENCE_TIME m_stop = 0;
    bool m_stopSet = false;
    double m_rate = 1.0;
    std::atomic<REFERENCE_TIME> m_position{0};
    std::atomic<bool> m_stopRequested{false};
    bool m_active = false;
    std::thread m_thread;
};
