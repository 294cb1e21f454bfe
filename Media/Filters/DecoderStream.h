#pragma once
// One run of a decoder filter, from Pause to Stop: the libavcodec decoder
// for the input type and the sender for the output type.

#include "Media/Decoder.h"
#include "Media/Filters/DecoderFrameSender.h"
#include "Media/Filters/DecoderPictureSender.h"
#include "Platform/DirectShow/Base/MediaType.h"

#include <memory>

namespace Media {

class DecoderStream {
public:
    // overlay (may be null) is drawn into the pictures of a video stream.
    static HRESULT Create(const MediaType& input, const MediaType& output, OutputPin* pin, int threads,
                          PictureOverlay* overlay, std::unique_ptr<DecoderStream>* result);

    // Broken data is skipped as the ffmpeg tool does; failures of the
    // sender (delivery, conversion) come back.
    HRESULT Receive(IMediaSample* sample);
    HRESULT Drain();
    void Flush();
    // stop not after start: the segment has no end.
    void SetSegment(REFERENCE_TIME start, REFERENCE_TIME stop);

private:
    DecoderStream() = default;
    HRESULT Decode(const AVPacket* packet);

    std::unique_ptr<Decoder> m_decoder;
    std::unique_ptr<DecoderFrameSender> m_sender;
};

} // namespace Media
