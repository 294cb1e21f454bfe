#pragma once
// Decoded pictures into output samples of the connected picture type,
// scaled when the decoded size differs from it.

#include "Media/Filters/DecoderFrameSender.h"
#include "Media/PictureConverter.h"
#include "Media/PictureLayout.h"

namespace Media {

// Drawn into each decoded picture that is sent, before it is converted to
// the output type, so that every output type shows it.
class PictureOverlay {
public:
    // time: the picture's start relative to the segment start.
    virtual HRESULT Apply(AVFrame& frame, REFERENCE_TIME time) = 0;

protected:
    ~PictureOverlay() = default;
};

class DecoderPictureSender final : public DecoderFrameSender {
public:
    // timePerFrame (0 when unknown) stands in for frames without a duration.
    // overlay may be null; it must outlive the sender.
    DecoderPictureSender(OutputPin* pin, const PictureLayout& layout, REFERENCE_TIME timePerFrame,
                         PictureOverlay* overlay);

    HRESULT Send(AVFrame& frame) override;
    HRESULT Finish() override { return S_OK; }
    void Reset() override;

private:
    OutputPin* const m_pin;
    const PictureLayout m_layout;
    const REFERENCE_TIME m_timePerFrame;
    PictureOverlay* const m_overlay;
    PictureConverter m_converter;
    REFERENCE_TIME m_nextStart = 0;
    REFERENCE_TIME m_lastStart = 0;
    bool m_haveLast = false;
    bool m_discontinuity = true;
};

} // namespace Media
