#pragma once
// A renderer for splitter tests: it takes any type but a byte stream and
// counts what arrives (preroll apart), with the times of the first and last
// shown samples and the segment it was told about.

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/InputPin.h"

#include <mutex>

struct CountedStream {
    int samples = 0;
    int prerollSamples = 0;
    bool anyTime = false;
    REFERENCE_TIME firstStart = 0;
    REFERENCE_TIME lastStart = 0;
    REFERENCE_TIME segmentStart = -1;
    bool ended = false;
};

class CountingRenderer final : public FilterBase {
public:
    CountingRenderer();

    IPin* Input() const;
    CountedStream Counts();

private:
    class Pin;
    friend class Pin;

    std::mutex m_countLock;
    CountedStream m_counts;
    Pin* m_pin;
};
