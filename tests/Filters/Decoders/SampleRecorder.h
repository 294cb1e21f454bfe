#pragma once
// A renderer for decoder tests that takes uncompressed pictures or PCM
// (optionally only of one subtype and format type) and records what came.

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/InputPin.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace DecoderTest {

inline constexpr CLSID CLSID_SampleRecorder = {
    0x5D0C1E70, 0x3B2A, 0x4F1E, {0x9A, 0x61, 0x2C, 0x44, 0x10, 0x7E, 0x51, 0x02}};

struct RecordedSample {
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool timed = false;
    LONG length = 0;
    bool discontinuity = false;
    // The sample's bytes, kept only after KeepEverySample().
    std::vector<BYTE> data;
};

struct Recording {
    std::vector<RecordedSample> samples;
    LONGLONG bytes = 0;
    int endOfStream = 0;
    int flushes = 0;
    // The bytes of the latest sample.
    std::vector<BYTE> last;
};

class SampleRecorder final : public FilterBase {
public:
    // GUID_NULL takes any subtype, format type or major type.
    explicit SampleRecorder(REFGUID subtype = GUID_NULL, REFGUID formattype = GUID_NULL, REFGUID majortype = GUID_NULL);
    IPin* In() const;
    Recording Record();
    void Clear();
    // From now on every sample's bytes are kept, not just the latest.
    void KeepEverySample();
    MediaType ConnectedType() const;
    // Waits until count samples came; false when timeoutMs passed first.
    bool WaitForSamples(size_t count, DWORD timeoutMs);
    // Waits until the end of the stream came: a decoder may still be
    // delivering pictures from its own thread when its input has ended.
    bool WaitForEndOfStream(DWORD timeoutMs = 10000);

private:
    class Pin;

    Pin* m_pin;
    std::mutex m_lock;
    std::condition_variable m_arrived;
    Recording m_record;
    bool m_keepEverySample = false;
};

} // namespace DecoderTest
