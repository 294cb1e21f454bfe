/*
 * Runs compressed samples through a libavcodec decoder and on to the output pin. Create opens the
 * decoder for the input type and picks a picture or PCM sender for the output type. Receive wraps
 * a sample in a packet, and Decode passes the frames that come out to the sender. Drain sends what
 * both still hold at the end of the stream, while Flush discards it.
 */
#include "Media/Filters/DecoderStream.h"

#include "Media/DecodedTypes.h"
#include "Media/Filters/DecoderPcmSender.h"
#include "Media/Filters/DecoderPictureSender.h"
#include "Media/MediaTypeMapping.h"
#include "Media/ReferenceTime.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <cstring>
#include <new>

namespace Media {

namespace {

// Lets unique_ptr free the parameters on every return path; the free function wants a pointer's
// address and gets that of the local copy.
struct CodecParametersDeleter {
    void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};

HRESULT MakeSender(const MediaType& output, OutputPin* pin, AVRational frameRate, PictureOverlay* overlay,
                   std::unique_ptr<DecoderFrameSender>* sender)
{
    if (output.majortype == MEDIATYPE_Video) {
        PictureLayout layout;
        const HRESULT hr = LayoutFromMediaType(output, &layout);
        if (FAILED(hr))
            return hr;
        // The inverse of the frame rate in 100-ns units: 25/1 gives 400000, 30000/1001 gives
        // 333667. An unknown rate gives 0.
        const REFERENCE_TIME timePerFrame =
            frameRate.num > 0 && frameRate.den > 0 ? av_rescale(UNITS_PER_SECOND, frameRate.den, frameRate.num) : 0;
        sender->reset(new (std::nothrow) DecoderPictureSender(pin, layout, timePerFrame, overlay));
    } else {
        // Any major type but video is handled as audio and needs a wave format. Zero channels or a
        // zero rate would later be divisors in the PCM sender.
        const auto* wave = output.FormatAs<WAVEFORMATEX>();
        if (!wave || wave->nChannels == 0 || wave->nSamplesPerSec == 0)
            return VFW_E_INVALID_MEDIA_TYPE;
        sender->reset(new (std::nothrow)
                          DecoderPcmSender(pin, static_cast<int>(wave->nSamplesPerSec), wave->nChannels));
    }
    return *sender ? S_OK : E_OUTOFMEMORY;
}

// What libavcodec refuses in a packet is the data's fault; running out of
// memory is not.
bool IsDataError(HRESULT hr)
{
    return hr != E_OUTOFMEMORY;
}

} // namespace

// Builds the stream in a local pointer, so *result is touched only when both decoder and sender
// exist.
HRESULT DecoderStream::Create(const MediaType& input, const MediaType& output, OutputPin* pin, int threads,
                              PictureOverlay* overlay, std::unique_ptr<DecoderStream>* result)
{
    std::unique_ptr<AVCodecParameters, CodecParametersDeleter> parameters(avcodec_parameters_alloc());
    if (!parameters)
        return E_OUTOFMEMORY;
    AVRational frameRate = {0, 1};
    HRESULT hr = CodecFromMediaType(input, parameters.get(), &frameRate);
    if (FAILED(hr))
        return hr;
    std::unique_ptr<DecoderStream> stream(new (std::nothrow) DecoderStream);
    if (!stream)
        return E_OUTOFMEMORY;
    // The time base matches the 100-ns stamps that Receive puts into packets, so no rescaling is
    // needed there.
    hr = Decoder::Create(*parameters, REFERENCE_TIME_BASE, threads, &stream->m_decoder);
    if (SUCCEEDED(hr))
        hr = MakeSender(output, pin, frameRate, overlay, &stream->m_sender);
    if (FAILED(hr))
        return hr;
    *result = std::move(stream);
    return S_OK;
}

HRESULT DecoderStream::Decode(const AVPacket* packet)
{
    // Kept apart from the decoder's own result, since both come back through one call. A sender's
    // failure is returned as it is; a decoder's becomes S_OK, except for E_OUTOFMEMORY.
    HRESULT sendResult = S_OK;
    const HRESULT hr = m_decoder->Decode(packet, [this, &sendResult](AVFrame& frame) {
        sendResult = m_sender->Send(frame);
        return sendResult;
    });
    if (FAILED(sendResult))
        return sendResult;
    return FAILED(hr) && IsDataError(hr) ? S_OK : hr;
}

HRESULT DecoderStream::Receive(IMediaSample* sample)
{
    BYTE* data = nullptr;
    HRESULT hr = sample->GetPointer(&data);
    if (FAILED(hr))
        return hr;
    const LONG length = sample->GetActualDataLength();
    if (length <= 0)
        return S_OK;
    // The data is copied because av_new_packet adds the zeroed padding that libavcodec may read
    // past the end.
    PacketPtr packet = MakePacket();
    if (!packet || av_new_packet(packet.get(), length) < 0)
        return E_OUTOFMEMORY;
    std::memcpy(packet->data, data, static_cast<size_t>(length));
    // Without a time on the sample the packet keeps its unset stamps, and the sender works out the
    // time.
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    hr = sample->GetTime(&start, &stop);
    if (hr == S_OK || hr == VFW_S_NO_STOP_TIME) {
        // Splitters stamp either presentation times (MPEG) or decode times
        // (AVI); given as both, libavcodec's guess keeps the monotonic one.
        packet->pts = start;
        packet->dts = start;
        if (hr == S_OK && stop > start)
            packet->duration = stop - start;
    }
    if (sample->IsSyncPoint() == S_OK)
        packet->flags |= AV_PKT_FLAG_KEY;
    return Decode(packet.get());
}

HRESULT DecoderStream::Drain()
{
    // A null packet makes the decoder give out its delayed frames. Finish runs even if that
    // failed, and the flush comes last because a drained libavcodec decoder takes no more packets
    // until flushed. The decoder's failure takes precedence.
    HRESULT hr = Decode(nullptr);
    const HRESULT finished = m_sender->Finish();
    m_decoder->Flush();
    return FAILED(hr) ? hr : finished;
}

void DecoderStream::SetSegment(REFERENCE_TIME start, REFERENCE_TIME stop)
{
    // A stop at the largest time is the usual way to say "to the end".
    constexpr REFERENCE_TIME unbounded = 0x7FFFFFFFFFFFFFFF;
    // A segment from 20000000 to 50000000 gets the length 30000000; with stop equal to start it
    // gets -1, no end.
    m_sender->SetSegmentLength(stop > start && stop != unbounded ? stop - start : -1);
}

// Both sides must forget together, or frames from before the flush would mix with the new
// position. The segment length survives.
void DecoderStream::Flush()
{
    m_decoder->Flush();
    m_sender->Reset();
}

} // namespace Media
