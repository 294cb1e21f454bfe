#pragma once
// Turns decoded frames into samples of the decoder filter's output pin.
// Frame times are in 100-ns units relative to the segment start; what lies
// before it, or at or after the segment's end, is not sent.

#include "Media/FFmpegHandles.h"
#include "Platform/DirectShow/Base/OutputPin.h"

namespace Media {

class DecoderFrameSender {
public:
    virtual ~DecoderFrameSender() = default;

    // Failures of delivery come back as they are; conversion failures too.
    virtual HRESULT Send(AVFrame& frame) = 0;
    // End of stream: send what is still held.
    virtual HRESULT Finish() = 0;
    // After a flush: forget what is held and where the stream stood.
    virtual void Reset() = 0;

    // The segment's length from NewSegment; negative when it has no end.
    void SetSegmentLength(REFERENCE_TIME length) { m_segmentLength = length; }

protected:
    bool PastSegmentEnd(REFERENCE_TIME time) const { return m_segmentLength >= 0 && time >= m_segmentLength; }
    REFERENCE_TIME SegmentLength() const { return m_segmentLength; }

private:
    REFERENCE_TIME m_segmentLength = -1;
};

} // namespace Media
