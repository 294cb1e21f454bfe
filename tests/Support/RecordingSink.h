#pragma once
// A renderer for filter tests: its one input takes the types a test allows
// and keeps every sample that arrives since the last flush, with its times.

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/InputPin.h"
#include "tests/Support/PushSource.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace TestSupport {

class RecordingPin final : public InputPin {
public:
    using Accepts = bool (*)(const MediaType& type);
    RecordingPin(FilterBase* filter, Accepts accepts) : InputPin(filter, u"In"), m_accepts(accepts) {}

    HRESULT CheckMediaType(const MediaType& mt) override;

    std::vector<TimedSample> Samples();
    // The bytes of every sample, one after the other.
    std::vector<BYTE> Bytes();
    int Flushes();
    // Receive blocks once it has kept count samples, until a flush begins
    // (or a while has passed), so that a seek surely lands mid-stream.
    void HoldAt(size_t count);
    // True once a held Receive waits.
    bool WaitUntilHeld();

protected:
    HRESULT OnReceive(IMediaSample* sample) override;
    HRESULT OnBeginFlush() override;
    HRESULT OnEndFlush() override;

private:
    const Accepts m_accepts;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<TimedSample> m_samples;
    int m_flushes = 0;
    size_t m_holdAt = 0;
    bool m_holding = false;
};

class RecordingSink final : public FilterBase {
public:
    explicit RecordingSink(RecordingPin::Accepts accepts);
    RecordingPin* In() const { return m_in; }

private:
    RecordingPin* m_in;
};

} // namespace TestSupport
