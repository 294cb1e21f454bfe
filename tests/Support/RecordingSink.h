#pragma once
// A renderer for filter tests: its one input takes the types a test allows
// and keeps every sample that arrives, with its times.

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/InputPin.h"
#include "tests/Support/PushSource.h"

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

protected:
    HRESULT OnReceive(IMediaSample* sample) override;

private:
    const Accepts m_accepts;
    std::mutex m_lock;
    std::vector<TimedSample> m_samples;
};

class RecordingSink final : public FilterBase {
public:
    explicit RecordingSink(RecordingPin::Accepts accepts);
    RecordingPin* In() const { return m_in; }

private:
    RecordingPin* m_in;
};

} // namespace TestSupport
