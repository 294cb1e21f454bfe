/*
 * Moves samples and in-order stream calls from the caller's thread to a delivery thread. Receive,
 * EndOfStream and NewSegment go through Queue into m_items, and ThreadMain passes them on one at a
 * time; BeginFlush and EndFlush call the pin from the caller's thread. m_lock guards the shared
 * state but is not held during calls downstream, so m_busy marks a delivery in progress.
 */
#include "Platform/DirectShow/Base/OutputQueue.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

OutputQueue::OutputQueue(IPin* pin) : m_pin(pin)
{
    if (pin)
        m_pin.As(IID_IMemInputPin, &m_input);
}

OutputQueue::~OutputQueue()
{
    Stop();
}

HRESULT OutputQueue::Start()
{
    if (!m_input)
        return E_NOINTERFACE;
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_running)
        return S_OK;
    m_running = true;
    m_flushing = false;
    m_result = S_OK;
    m_thread = std::thread([this] { ThreadMain(); });
    return S_OK;
}

void OutputQueue::Stop()
{
    std::deque<Item> dropped;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_running = false;
        dropped = TakeItems();
        m_wake.notify_all();
    }
    // Both steps run without the lock: a release can call into the allocator, and the thread needs
    // the lock to see m_running and leave. The delivery thread must not call Stop, as it cannot
    // join itself.
    ReleaseItems(dropped);
    if (m_thread.joinable())
        m_thread.join();
}

HRESULT OutputQueue::Queue(const Item& item)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_running)
        return VFW_E_WRONG_STATE;
    // The item is dropped, which is not an error for the caller.
    if (m_flushing)
        return S_FALSE;
    // After a failed delivery no more samples go, but the end of the
    // stream still does: without it the graph never completes.
    if (FAILED(m_result) && item.kind == Kind::Sample)
        return m_result;
    // The queue's own reference, given up after delivery or in ReleaseItems.
    if (item.sample)
        item.sample->AddRef();
    m_items.push_back(item);
    if (m_waiting)
        m_wake.notify_one();
    return S_OK;
}

HRESULT OutputQueue::Receive(IMediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    return Queue({Kind::Sample, sample, 0, 0, 0.0});
}

HRESULT OutputQueue::EndOfStream()
{
    return Queue({Kind::EndOfStream, nullptr, 0, 0, 0.0});
}

HRESULT OutputQueue::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    return Queue({Kind::NewSegment, nullptr, start, stop, rate});
}

HRESULT OutputQueue::BeginFlush()
{
    std::deque<Item> dropped;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Set under the same lock that empties the queue, so nothing can slip in between.
        m_flushing = true;
        dropped = TakeItems();
    }
    ReleaseItems(dropped);
    return m_pin ? m_pin->BeginFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT OutputQueue::EndFlush()
{
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // A running delivery must return first, or its sample could arrive after the flush has
        // ended. Clearing m_result after this wait also forgets a failure from that delivery.
        m_idle.wait(lock, [this] { return !m_busy && m_items.empty(); });
    }
    const HRESULT hr = m_pin ? m_pin->EndFlush() : VFW_E_NOT_CONNECTED;
    std::lock_guard<std::mutex> lock(m_lock);
    m_flushing = false;
    m_result = S_OK;
    return hr;
}

void OutputQueue::ThreadMain()
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        if (m_running && m_items.empty()) {
            m_waiting = true;
            m_wake.wait(lock, [this] { return !m_running || !m_items.empty(); });
            m_waiting = false;
        }
        if (!m_running)
            break;
        const Item item = m_items.front();
        m_items.pop_front();
        // The item has left m_items, so without this flag EndFlush would take the queue for idle
        // during the delivery.
        m_busy = true;
        lock.unlock();
        HRESULT hr = S_OK;
        switch (item.kind) {
        case Kind::Sample:
            hr = m_input->Receive(item.sample);
            item.sample->Release();
            break;
        case Kind::EndOfStream:
            hr = m_pin->EndOfStream();
            break;
        case Kind::NewSegment:
            hr = m_pin->NewSegment(item.start, item.stop, item.rate);
            break;
        }
        lock.lock();
        m_busy = false;
        // The first failure is kept; Queue returns it for later samples until EndFlush or Start
        // clears it.
        if (FAILED(hr) && SUCCEEDED(m_result))
            m_result = hr;
        if (m_items.empty())
            m_idle.notify_all();
    }
    m_busy = false;
    m_idle.notify_all();
}

std::deque<OutputQueue::Item> OutputQueue::TakeItems()
{
    std::deque<Item> taken;
    taken.swap(m_items);
    // An EndFlush may be waiting for the queue to empty.
    m_idle.notify_all();
    return taken;
}

void OutputQueue::ReleaseItems(std::deque<Item>& items)
{
    for (Item& item : items) {
        if (item.sample)
            item.sample->Release();
    }
    items.clear();
}
