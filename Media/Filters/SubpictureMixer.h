#pragma once
// The subpicture input's half of the MPEG video decoder: decodes the
// subpicture packets as they come (on the subpicture stream's thread) and
// lays the subpicture shown at a picture's time over it (on the video
// stream's thread). Pictures never wait for subpictures: what has arrived
// by the time a picture is sent is what it gets.

#include "Media/Filters/DecoderPictureSender.h"
#include "Media/Filters/Subpicture.h"
#include "Media/Filters/SubpictureDecoder.h"

#include <deque>
#include <memory>
#include <mutex>

namespace Media {

class SubpictureMixer final : public PictureOverlay {
public:
    // From Pause to Stop, with the subpicture input's type.
    HRESULT Start(const AM_MEDIA_TYPE& type);
    void Stop();

    // One packet with its stream time (null when it has none). Broken data
    // is skipped; only running out of memory fails.
    HRESULT Receive(const BYTE* data, LONG size, const REFERENCE_TIME* time);
    // A flush or seek: nothing received so far is shown any more.
    void Flush();

    HRESULT Apply(AVFrame& frame, REFERENCE_TIME time) override;

private:
    void Add(Subpicture subpicture);
    void ClearPending();

    std::mutex m_decoderLock;
    std::unique_ptr<SubpictureDecoder> m_decoder;
    // Sorted by start; the front may be the one on screen.
    std::mutex m_pendingLock;
    std::deque<std::shared_ptr<const Subpicture>> m_pending;
};

} // namespace Media
