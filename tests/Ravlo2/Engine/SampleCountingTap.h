#pragma once
// A pass-through filter for the source tests: put between a source's pin and
// a test renderer, it counts what goes through (preroll apart) and passes
// every sample on unchanged.

#include "Platform/DirectShow/Base/TransformFilter.h"

#include <mutex>

namespace enginetest {

inline constexpr CLSID CLSID_SampleCountingTap = {
    0x5B2D9C71, 0x6E41, 0x4F0A, {0x9C, 0x3B, 0x11, 0x7E, 0x52, 0xA0, 0x3D, 0x10}};

struct TapCounts {
    int samples = 0;
    int prerollSamples = 0;
    LONGLONG bytes = 0;
    // Times of the counted samples, relative to the latest NewSegment.
    bool anyTime = false;
    REFERENCE_TIME firstStart = 0;
    REFERENCE_TIME lastStop = 0;
    int endOfStream = 0;
};

class SampleCountingTap final : public TransformFilter {
public:
    SampleCountingTap();

    TapCounts Counts();
    // Counted units: pictures for video, sample frames for PCM (bytes over
    // the block alignment of the connected type).
    LONGLONG Units();

protected:
    HRESULT CheckInputType(const MediaType& mt) override;
    HRESULT TransformInPlace(IMediaSample* sample) override;
    HRESULT EndOfInputStream() override;

private:
    std::mutex m_countLock;
    TapCounts m_counts;
};

} // namespace enginetest
