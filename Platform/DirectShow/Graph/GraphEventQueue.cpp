/*
 * Holds posted events under one mutex and lets threads wait for them on one condition variable.
 * Notify either queues an event as it came or, for EC_COMPLETE under default handling, counts it
 * towards a single graph-wide completion. BeginRun sets up that count and must come before the
 * renderers can complete. Shut closes the queue, which also ends every wait, so both waiting calls
 * look at m_accepting as well as at the events.
 */
#include "Platform/DirectShow/Graph/GraphEventQueue.h"

#include "Platform/DirectShow/Interfaces/EventInterfaces.h"
#include "Platform/Win32/HResult.h"

#include <algorithm>
#include <chrono>

namespace {

bool IsCompletionCode(LONG code) { return code == EC_COMPLETE || code == EC_USERABORT || code == EC_ERRORABORT; }

} // namespace

void GraphEventQueue::BeginRun(std::vector<const void*> renderers)
{
    std::lock_guard lock(m_lock);
    m_events.clear();
    m_accepting = true;
    m_renderers = std::move(renderers);
    m_completed.clear();
    m_anonymousCompletions = 0;
    m_completionResult = S_OK;
    m_completionPosted = false;
}

void GraphEventQueue::Accept()
{
    std::lock_guard lock(m_lock);
    m_accepting = true;
}

void GraphEventQueue::Shut()
{
    {
        std::lock_guard lock(m_lock);
        m_accepting = false;
        m_events.clear();
        m_renderers.clear();
        m_completed.clear();
        m_anonymousCompletions = 0;
        m_completionPosted = false;
    }
    // Notified after the lock is released, so a woken waiter does not at once block on the mutex.
    m_changed.notify_all();
}

void GraphEventQueue::Notify(LONG code, LONG_PTR param1, LONG_PTR param2)
{
    {
        std::lock_guard lock(m_lock);
        if (!m_accepting)
            return;
        if (code == EC_COMPLETE && m_defaultCompletion)
            RendererCompletedLocked(param1, param2);
        else
            PostLocked(code, param1, param2);
    }
    m_changed.notify_all();
}

void GraphEventQueue::PostLocked(LONG code, LONG_PTR param1, LONG_PTR param2)
{
    m_events.push_back({code, param1, param2});
}

// With renderers A and B, A's first completion gives 1 of 2 and posts nothing, a repeat from A is
// dropped, and B's makes 2 of 2 and posts one EC_COMPLETE.
void GraphEventQueue::RendererCompletedLocked(LONG_PTR result, LONG_PTR renderer)
{
    if (m_completionPosted)
        return;
    const void* who = reinterpret_cast<const void*>(renderer);
    if (who) {
        // A sender the run does not wait for (a renderer left unconnected)
        // neither completes the graph nor holds it back.
        if (std::find(m_renderers.begin(), m_renderers.end(), who) == m_renderers.end() ||
            std::find(m_completed.begin(), m_completed.end(), who) != m_completed.end())
            return;
        m_completed.push_back(who);
    } else {
        // Completions without a sender cannot be told apart, so each one counts, even a repeat.
        ++m_anonymousCompletions;
    }
    // The first failure is kept and becomes the first parameter of the graph's EC_COMPLETE; later
    // results do not replace it.
    if (FAILED(static_cast<HRESULT>(result)) && SUCCEEDED(static_cast<HRESULT>(m_completionResult)))
        m_completionResult = result;
    if (m_completed.size() + m_anonymousCompletions >= m_renderers.size()) {
        m_completionPosted = true;
        PostLocked(EC_COMPLETE, m_completionResult, 0);
    }
}

template <class Ready>
bool GraphEventQueue::WaitLocked(std::unique_lock<std::mutex>& lock, LONG timeoutMs, Ready ready)
{
    // Shutting the queue also ends the wait. Returning ready() rather than done() then tells the
    // caller whether an event is really there.
    auto done = [&] { return ready() || !m_accepting; };
    if (timeoutMs < 0)
        m_changed.wait(lock, done);
    else
        m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
    return ready();
}

HRESULT GraphEventQueue::GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs)
{
    if (!code || !param1 || !param2)
        return E_POINTER;
    *code = 0;
    *param1 = 0;
    *param2 = 0;
    std::unique_lock lock(m_lock);
    if (!WaitLocked(lock, timeoutMs, [&] { return !m_events.empty(); }))
        return E_ABORT;
    // The lock is still held after the wait, so the event found cannot have been taken by another
    // thread.
    const Event event = m_events.front();
    m_events.pop_front();
    *code = event.code;
    *param1 = event.param1;
    *param2 = event.param2;
    return S_OK;
}

HRESULT GraphEventQueue::WaitForCompletion(LONG timeoutMs, LONG* code)
{
    if (!code)
        return E_POINTER;
    *code = 0;
    std::unique_lock lock(m_lock);
    auto completion = [&] {
        return std::find_if(m_events.begin(), m_events.end(), [](const Event& e) { return IsCompletionCode(e.code); });
    };
    if (!m_accepting)
        return VFW_E_WRONG_STATE;
    // A time-out leaves the queue accepting and gives E_ABORT; a stop during the wait gives
    // VFW_E_WRONG_STATE.
    if (!WaitLocked(lock, timeoutMs, [&] { return completion() != m_events.end(); }))
        return m_accepting ? E_ABORT : VFW_E_WRONG_STATE;
    const auto event = completion();
    *code = event->code;
    // Only the completion is removed; events queued before it stay for GetEvent.
    m_events.erase(event);
    return S_OK;
}

HRESULT GraphEventQueue::CancelDefaultHandling(LONG code)
{
    if (code != EC_COMPLETE)
        return E_INVALIDARG;
    std::lock_guard lock(m_lock);
    // From now on each renderer's EC_COMPLETE is queued as it comes. The setting outlives BeginRun
    // and Shut, until RestoreDefaultHandling.
    m_defaultCompletion = false;
    return S_OK;
}

HRESULT GraphEventQueue::RestoreDefaultHandling(LONG code)
{
    if (code != EC_COMPLETE)
        return E_INVALIDARG;
    std::lock_guard lock(m_lock);
    m_defaultCompletion = true;
    return S_OK;
}
