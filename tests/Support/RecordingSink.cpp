/*
 * Keeps a copy of each arriving sample under m_lock, so that a test's thread can read them while
 * the streaming thread delivers. The same lock and m_changed carry the hold: HoldAt sets a count,
 * OnReceive stops there and reports it to WaitUntilHeld, and OnBeginFlush lets it go. OnEndFlush
 * then empties the list and counts the flush.
 */
#include "tests/Support/RecordingSink.h"

#include <chrono>

namespace TestSupport {

namespace {

constexpr CLSID CLSID_TestRecordingSink = {
    0x7D3B51E2, 0x40A6, 0x4C1F, {0x9B, 0x27, 0x61, 0x0E, 0xC4, 0x58, 0x13, 0x02}};

// Long enough for any seek, short enough that a failed test still ends.
constexpr auto HOLD_LIMIT = std::chrono::seconds(10);

} // namespace

HRESULT RecordingPin::CheckMediaType(const MediaType& mt)
{
    // A null predicate refuses every type.
    return m_accepts && m_accepts(mt) ? S_OK : S_FALSE;
}

HRESULT RecordingPin::OnReceive(IMediaSample* sample)
{
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    TimedSample received{{data, data + sample->GetActualDataLength()}, 0, 0};
    sample->GetTime(&received.start, &received.stop);
    std::unique_lock lock(m_lock);
    m_samples.push_back(std::move(received));
    // Compares for equality, so HoldAt must be called before that sample arrives; 0 means no hold.
    if (m_holdAt && m_samples.size() == m_holdAt) {
        m_holding = true;
        m_changed.notify_all();
        // The wait gives up m_lock, without which OnBeginFlush could not get in to clear m_holdAt.
        m_changed.wait_for(lock, HOLD_LIMIT, [this] { return m_holdAt == 0; });
        m_holding = false;
    }
    return S_OK;
}

HRESULT RecordingPin::OnBeginFlush()
{
    std::lock_guard lock(m_lock);
    m_holdAt = 0;
    m_changed.notify_all();
    return S_OK;
}

HRESULT RecordingPin::OnEndFlush()
{
    std::lock_guard lock(m_lock);
    // Also drops the held sample, which was stored before the wait.
    m_samples.clear();
    ++m_flushes;
    return S_OK;
}

int RecordingPin::Flushes()
{
    std::lock_guard lock(m_lock);
    return m_flushes;
}

void RecordingPin::HoldAt(size_t count)
{
    std::lock_guard lock(m_lock);
    m_holdAt = count;
}

bool RecordingPin::WaitUntilHeld()
{
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, HOLD_LIMIT, [this] { return m_holding; });
}

std::vector<TimedSample> RecordingPin::Samples()
{
    std::lock_guard lock(m_lock);
    return m_samples;
}

std::vector<BYTE> RecordingPin::Bytes()
{
    std::lock_guard lock(m_lock);
    std::vector<BYTE> all;
    for (const TimedSample& sample : m_samples)
        all.insert(all.end(), sample.data.begin(), sample.data.end());
    return all;
}

RecordingSink::RecordingSink(RecordingPin::Accepts accepts)
    : FilterBase(CLSID_TestRecordingSink, AM_FILTER_MISC_FLAGS_IS_RENDERER)
{
    m_in = AddPin(std::make_unique<RecordingPin>(this, accepts));
}

} // namespace TestSupport
