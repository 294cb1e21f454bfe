/*
 * Codes mono PCM to AMR narrow-band and sends each coded frame downstream as its own timed sample.
 * OpenCoder must run before Code or FinishCoding, since both use m_coder. They pass it a sink that
 * calls DeliverFrame for every frame it is given. The output type is fixed, and MakeAmrType builds
 * it both for offering and for checking.
 */
#include "Filters/ZRV5AMREncoder/AmrEncoderFilter.h"

#include "Filters/ZRV5AMREncoder/AmrEncoderClass.h"
#include "Media/Filters/EncoderAudioFilter.h"
#include "Media/MediaTypeMapping.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <cstring>

namespace {

// In 100 ns units; 160 samples at 8000 Hz make 200000, or 20 ms.
constexpr REFERENCE_TIME FrameDuration = 10'000'000LL * Amr::FrameSamples / Amr::SampleRate;

// Returns a pointer into mt's own format block, valid only as long as mt keeps it, or null when
// the block is missing or too short.
const WAVEFORMATEX* WaveFormatOf(const AM_MEDIA_TYPE& mt)
{
    if (mt.formattype != FORMAT_WaveFormatEx || !mt.pbFormat || mt.cbFormat < sizeof(WAVEFORMATEX))
        return nullptr;
    return reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat);
}

HRESULT MakeAmrType(MediaType* mt)
{
    AVCodecParameters* parameters = avcodec_parameters_alloc();
    if (!parameters)
        return E_OUTOFMEMORY;
    parameters->codec_type = AVMEDIA_TYPE_AUDIO;
    parameters->codec_id = AV_CODEC_ID_AMR_NB;
    parameters->sample_rate = Amr::SampleRate;
    av_channel_layout_default(&parameters->ch_layout, 1);
    parameters->bit_rate = Amr::BitRate;
    parameters->block_align = Amr::FrameBytes;
    // The result is kept so that the parameters are freed on failure as well.
    const HRESULT hr = Media::MediaTypeFromCodec(*parameters, {0, 1}, Media::ContainerKind::Other, mt);
    avcodec_parameters_free(&parameters);
    return hr;
}

} // namespace

// Nothing here resamples or mixes down, so any other rate or channel count is refused.
HRESULT AmrEncoderFilter::CheckInputType(const MediaType& mt) const
{
    const WAVEFORMATEX* format = Media::Pcm16Format(mt);
    return format && format->nSamplesPerSec == Amr::SampleRate && format->nChannels == 1 ? S_OK
                                                                                          : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT AmrEncoderFilter::CheckOutputType(const MediaType& mt) const
{
    if (!Input()->IsConnected())
        return VFW_E_NOT_CONNECTED;
    MediaType own;
    const HRESULT hr = MakeAmrType(&own);
    if (FAILED(hr))
        return hr;
    // Beyond the GUIDs only rate and channels are compared; other differences in the format block
    // are let through.
    const WAVEFORMATEX* format = WaveFormatOf(mt);
    return mt.majortype == own.majortype && mt.subtype == own.subtype && format &&
                   format->nSamplesPerSec == Amr::SampleRate && format->nChannels == 1
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT AmrEncoderFilter::OutputType(int position, MediaType* mt) const
{
    if (position < 0 || !mt)
        return E_INVALIDARG;
    // There is a single type, at position 0, and none until the input is connected.
    if (position > 0 || !Input()->IsConnected())
        return VFW_S_NO_MORE_ITEMS;
    return MakeAmrType(mt);
}

HRESULT AmrEncoderFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) const
{
    // Works on a copy and only raises the values, so a larger request stands. The allocator may
    // grant something else, hence the check of the actual size below.
    ALLOCATOR_PROPERTIES wanted = *request;
    wanted.cBuffers = std::max<LONG>(wanted.cBuffers, 4);
    wanted.cbAlign = std::max<LONG>(wanted.cbAlign, 1);
    wanted.cbBuffer = std::max<LONG>(wanted.cbBuffer, Amr::FrameBytes);
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT hr = allocator->SetProperties(&wanted, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cbBuffer >= Amr::FrameBytes ? S_OK : E_FAIL;
}

AmrEncoderFilter::AmrEncoderFilter() : StreamCoderFilter(CLSID_ZRV5AmrEncoder) {}

HRESULT AmrEncoderFilter::OpenCoder()
{
    // Drops the old coder so that no samples left in it run into the new stream.
    m_coder.reset();
    return Amr::NbCoder::Create(&m_coder);
}

HRESULT AmrEncoderFilter::Code(const BYTE* data, size_t size, HRESULT* delivery)
{
    return m_coder->Write(data, size, DeliveringSink(delivery));
}

HRESULT AmrEncoderFilter::FinishCoding(HRESULT* delivery)
{
    return m_coder->Finish(DeliveringSink(delivery));
}

// The sink holds bare pointers to the filter and to delivery, so it must not be kept beyond the
// call it is made for. It writes to delivery only on failure, leaving the caller's initial value
// otherwise, and also returns the result to the coder.
Amr::FrameSink AmrEncoderFilter::DeliveringSink(HRESULT* delivery)
{
    return [this, delivery](const BYTE* frame, size_t size, LONGLONG index) {
        const HRESULT hr = DeliverFrame(frame, size, index);
        if (FAILED(hr))
            *delivery = hr;
        return hr;
    };
}

HRESULT AmrEncoderFilter::DeliverFrame(const BYTE* frame, size_t size, LONGLONG index)
{
    ComPtr<IMediaSample> out;
    HRESULT hr = Output()->GetDeliveryBuffer(&out);
    if (FAILED(hr))
        return hr;
    if (out->GetSize() < static_cast<LONG>(size))
        return E_FAIL;
    BYTE* target = nullptr;
    hr = out->GetPointer(&target);
    if (FAILED(hr))
        return hr;
    std::memcpy(target, frame, size);
    out->SetActualDataLength(static_cast<LONG>(size));
    // Computed from the frame's index rather than added up, so no error builds up. Frame 3 starts
    // 600000 units after the anchor and ends at 800000.
    REFERENCE_TIME start = Anchor() + index * FrameDuration;
    REFERENCE_TIME stop = start + FrameDuration;
    out->SetTime(&start, &stop);
    out->SetSyncPoint(TRUE);
    // Only the first frame marks a break in the stream.
    out->SetDiscontinuity(index == 0);
    return Output()->Deliver(out);
}
