#pragma once
// Delivers samples and stream calls to one downstream input pin from a
// thread of its own, in order. The caller's thread only queues, so a filter
// that waits on one of its inputs for another never blocks the thread that
// feeds it. A delivery failure is returned by the next Receive.

#include "Platform/DirectShow/Interfaces/PinInterfaces.h"
#include "Platform/Com/ComPtr.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class OutputQueue {
public:
    // pin must offer IMemInputPin; E_NOINTERFACE otherwise (see IsValid).
    explicit OutputQueue(IPin* pin);
    ~OutputQueue();
    OutputQueue(const OutputQueue&) = delete;
    OutputQueue& operator=(const OutputQueue&) = delete;

    bool IsValid() const { return m_input.Get() != nullptr; }
    HRESULT Start();
    // Drops what is queued and joins the thread; later calls get VFW_E_WRONG_STATE.
    void Stop();

    HRESULT Receive(IMediaSample* sample);
    HRESULT EndOfStream();
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);
    // Drops what is queued and flushes downstream at once.
    HRESULT BeginFlush();
    // Waits until nothing is being delivered, then ends the flush downstream.
    HRESULT EndFlush();

private:
    enum class Kind { Sample, EndOfStream, NewSegment };
    struct Item {
        Kind kind;
        IMediaSample* sample;
        REFERENCE_TIME start;
        REFERENCE_TIME stop;
        double rate;
    };

    HRESULT Queue(const Item& item);
    void ThreadMain();
    // Takes the queued items out; the caller releases their samples unlocked.
    std::deque<Item> TakeItems();
    static void ReleaseItems(std::deque<Item>& items);

    ComPtr<IPin> m_pin;
    ComPtr<IMemInputPin> m_input;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Item> m_items;
    bool m_running = false;
    bool m_flushing = false;
    bool m_busy = false;
    // The thread sleeps on m_wake; only then does queuing need to wake it.
    bool m_waiting = false;
    HRESULT m_result = S_OK;
    std::thread m_thread;
};
