#pragma once
// The graph's event queue. Filters post through Notify; the graph folds the
// renderers' EC_COMPLETE into one EC_COMPLETE once every renderer it waits
// for has completed. GetEvent hands out events in order, WaitForCompletion
// the first completion event (EC_COMPLETE, EC_USERABORT, EC_ERRORABORT);
// each event is handed out once.

#include "Platform/Win32/WinTypes.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

class GraphEventQueue {
public:
    // Starts a run: drops what is pending and waits for these renderers
    // (their IBaseFilter pointers, as they report them in EC_COMPLETE). An
    // EC_COMPLETE from any other sender is dropped; one without a sender
    // stands for a renderer.
    void BeginRun(std::vector<const void*> renderers);
    // Leaving the stopped state without a run accepts events, keeping the queue.
    void Accept();
    // Stops accepting, drops what is pending and wakes every waiter.
    void Shut();

    void Notify(LONG code, LONG_PTR param1, LONG_PTR param2);
    // E_ABORT when nothing arrives within the time-out (negative: no limit);
    // a stopped graph posts nothing, so it answers at once.
    HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs);
    // As GetEvent, but VFW_E_WRONG_STATE when the graph is or becomes stopped.
    HRESULT WaitForCompletion(LONG timeoutMs, LONG* code);

    HRESULT CancelDefaultHandling(LONG code);
    HRESULT RestoreDefaultHandling(LONG code);

private:
    struct Event {
        LONG code;
        LONG_PTR param1;
        LONG_PTR param2;
    };
    void PostLocked(LONG code, LONG_PTR param1, LONG_PTR param2);
    void RendererCompletedLocked(LONG_PTR result, LONG_PTR renderer);
    template <class Ready>
    bool WaitLocked(std::unique_lock<std::mutex>& lock, LONG timeoutMs, Ready ready);

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Event> m_events;
    bool m_accepting = false;
    bool m_defaultCompletion = true;
    std::vector<const void*> m_renderers;
    std::vector<const void*> m_completed;
    size_t m_anonymousCompletions = 0;
    LONG_PTR m_completionResult = 0;
    bool m_completionPosted = false;
};
