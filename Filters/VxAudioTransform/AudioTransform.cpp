/*
 * Resamples and remixes PCM from upstream and sends the result in buffers it fetches from the
 * output pin itself, not in the input samples. OnActive reads both connected formats and has
 * Restart build the converter; TransformInPlace then appends converted bytes to m_converted, and
 * DeliverConverted cuts that store into timed buffers. End of stream, end of flush and a new
 * segment go back through Restart, which drops leftovers and the time anchor. The streaming state
 * is worked on under m_streamLock, the requested output type under the filter lock.
 */
#include "Filters/VxAudioTransform/AudioTransform.h"

#include "Media/DecodedTypes.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <cstring>

namespace {

// For 8-bit PCM this returns false but has already filled format, so go by the result and not by
// the contents.
bool IsPcm16(const AM_MEDIA_TYPE& mt, PcmFormat* format)
{
    return ReadPcmFormat(mt, format) && format->bits == 16;
}

} // namespace

AudioTransform::AudioTransform() : TransformFilter(CLSID_VxAudioTransform, Mode::InPlace)
{
}

STDMETHODIMP AudioTransform::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IAudioTransformOutput) {
        *ppv = static_cast<IAudioTransformOutput*>(this);
        AddRef();
        return S_OK;
    }
    return FilterBase::QueryInterface(riid, ppv);
}

STDMETHODIMP AudioTransform::Reserved3()
{
    return E_NOTIMPL;
}

STDMETHODIMP AudioTransform::SetOutputType(AM_MEDIA_TYPE* type)
{
    if (!type)
        return E_POINTER;
    PcmFormat format;
    if (!IsPcm16(*type, &format))
        return VFW_E_TYPE_NOT_ACCEPTED;
    std::lock_guard lock(Lock());
    // A connected output can't change format any more, so a request for the same rate and channel
    // count succeeds without storing anything.
    if (Output()->IsConnected()) {
        PcmFormat connected;
        IsPcm16(Output()->CurrentMediaType(), &connected);
        return connected.rate == format.rate && connected.channels == format.channels ? S_OK
                                                                                        : VFW_E_ALREADY_CONNECTED;
    }
    HRESULT hr = m_outputType.Set(*type);
    if (FAILED(hr))
        return hr;
    Output()->MediaTypesChanged();
    return S_OK;
}

HRESULT AudioTransform::CheckInputType(const MediaType& mt)
{
    PcmFormat format;
    return ReadPcmFormat(mt, &format) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT AudioTransform::CheckTransform(const MediaType& in, const MediaType& out)
{
    PcmFormat from;
    PcmFormat to;
    if (!ReadPcmFormat(in, &from) || !IsPcm16(out, &to))
        return VFW_E_TYPE_NOT_ACCEPTED;
    std::lock_guard lock(Lock());
    PcmFormat wanted;
    // Only rate and channels are compared, so a plain and an extensible header for the same 16-bit
    // format both match the requested type.
    if (m_outputType.IsValid() && IsPcm16(m_outputType, &wanted) &&
        (wanted.rate != to.rate || wanted.channels != to.channels))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT AudioTransform::GetOutputType(int position, MediaType* mt)
{
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    {
        // The lock covers just the stored type. Without one, the offer is derived from the
        // connected input, which must therefore come first.
        std::lock_guard lock(Lock());
        if (m_outputType.IsValid())
            return mt->Set(m_outputType);
    }
    PcmFormat input;
    if (!ReadPcmFormat(Input()->CurrentMediaType(), &input))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return Media::MakePcmType(input.rate, input.channels, mt);
}

HRESULT AudioTransform::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    PcmFormat output;
    if (!IsPcm16(Output()->CurrentMediaType(), &output))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // A tenth of a second per buffer.
    const LONG bytes = std::max(1, output.rate / 10) * output.BlockAlign();
    // At 44100 Hz stereo, bytes is 4410 * 4 = 17640. The requested values are only ever raised, so
    // a larger demand from the other side stands.
    ALLOCATOR_PROPERTIES wanted = *request;
    wanted.cBuffers = std::max<LONG>(wanted.cBuffers, 2);
    wanted.cbAlign = std::max<LONG>(wanted.cbAlign, 1);
    wanted.cbBuffer = std::max<LONG>(wanted.cbBuffer, bytes);
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT hr = allocator->SetProperties(&wanted, &actual);
    if (FAILED(hr))
        return hr;
    // A smaller buffer than asked for is fine, as DeliverConverted spreads data over several. It
    // must hold one whole sample for all channels, or that loop would send nothing and never
    // advance.
    return actual.cbBuffer >= output.BlockAlign() ? S_OK : E_FAIL;
}

HRESULT AudioTransform::OnActive()
{
    std::lock_guard lock(m_streamLock);
    if (!ReadPcmFormat(Input()->CurrentMediaType(), &m_input) || !IsPcm16(Output()->CurrentMediaType(), &m_output))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return Restart();
}

// Call with m_streamLock held and m_input and m_output filled. Replacing the converter also
// discards samples held inside the old one, and clearing m_deliveryResult lets delivery start
// again after an earlier failure.
HRESULT AudioTransform::Restart()
{
    m_anchored = false;
    m_samplesSent = 0;
    m_deliveryResult = S_OK;
    m_converted.clear();
    AVChannelLayout layout = {};
    av_channel_layout_default(&layout, m_input.channels);
    const HRESULT hr = Media::AudioConverter::Create(layout, m_input.bits == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16,
                                                     m_input.rate, m_output.rate, m_output.channels, &m_converter);
    av_channel_layout_uninit(&layout);
    return hr;
}

// Call with m_streamLock held. The loop ends at the first result other than S_OK, which stays in
// m_deliveryResult and blocks further sending until Restart.
HRESULT AudioTransform::DeliverConverted()
{
    const size_t unit = static_cast<size_t>(m_output.BlockAlign());
    size_t at = 0;
    while (at + unit <= m_converted.size() && m_deliveryResult == S_OK) {
        ComPtr<IMediaSample> out;
        HRESULT hr = Output()->GetDeliveryBuffer(&out);
        BYTE* target = nullptr;
        if (SUCCEEDED(hr) && FAILED(out->GetPointer(&target)))
            hr = E_POINTER;
        if (FAILED(hr)) {
            m_deliveryResult = hr;
            break;
        }
        // Both sizes are rounded down to whole units: with 4-byte units, a 4098-byte buffer takes
        // 4096 bytes.
        const size_t room = static_cast<size_t>(out->GetSize()) / unit * unit;
        const size_t bytes = std::min(room, (m_converted.size() - at) / unit * unit);
        std::memcpy(target, m_converted.data() + at, bytes);
        out->SetActualDataLength(static_cast<LONG>(bytes));
        const LONGLONG samples = static_cast<LONGLONG>(bytes / unit);
        // Times come from the running sample total, so rounding errors don't add up. At 44100 Hz,
        // 4410 samples sent put the next start 1,000,000 units of 100 ns (0.1 s) after the anchor.
        REFERENCE_TIME start = m_anchor + av_rescale(m_samplesSent, 10'000'000, m_output.rate);
        REFERENCE_TIME stop = m_anchor + av_rescale(m_samplesSent + samples, 10'000'000, m_output.rate);
        out->SetTime(&start, &stop);
        out->SetSyncPoint(TRUE);
        out->SetDiscontinuity(m_samplesSent == 0);
        m_samplesSent += samples;
        at += bytes;
        // Downstream reports its own failures; the upstream side just stops being served.
        m_deliveryResult = Output()->Deliver(out);
    }
    // Unsent bytes, including a partial unit at the end, stay at the front for the next call.
    m_converted.erase(m_converted.begin(), m_converted.begin() + static_cast<ptrdiff_t>(at));
    return S_OK;
}

HRESULT AudioTransform::TransformInPlace(IMediaSample* sample)
{
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return E_POINTER;
    std::lock_guard lock(m_streamLock);
    if (!m_converter)
        return E_UNEXPECTED;
    // Only the first sample's time is used; later input times are ignored, and a first sample
    // without a time anchors at 0.
    if (!m_anchored) {
        REFERENCE_TIME start = 0;
        REFERENCE_TIME stop = 0;
        m_anchor = SUCCEEDED(sample->GetTime(&start, &stop)) ? start : 0;
        m_anchored = true;
    }
    const int frames = sample->GetActualDataLength() / m_input.BlockAlign();
    if (frames > 0) {
        // The frame sits on the stack and only borrows the sample's memory, so it is valid just
        // for the Convert call. Packed audio uses one plane, hence data[0] alone.
        AVFrame frame = {};
        frame.data[0] = data;
        frame.extended_data = frame.data;
        frame.nb_samples = frames;
        frame.format = m_input.bits == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
        frame.sample_rate = m_input.rate;
        av_channel_layout_default(&frame.ch_layout, m_input.channels);
        const HRESULT hr = m_converter->Convert(frame, m_converted);
        if (FAILED(hr))
            return hr;
    }
    DeliverConverted();
    // The audio has gone out in separate buffers; by DirectShow convention S_FALSE from a
    // transform means the input sample is not to be passed on.
    return S_FALSE;
}

HRESULT AudioTransform::EndOfInputStream()
{
    {
        std::lock_guard lock(m_streamLock);
        // The resampler holds back some samples, so they are drained and sent before the base
        // class handles the end of the stream. Without an anchor no input has arrived and there is
        // nothing to drain.
        if (m_converter && m_anchored && SUCCEEDED(m_converter->Drain(m_converted)))
            DeliverConverted();
        Restart();
    }
    return TransformFilter::EndOfInputStream();
}

HRESULT AudioTransform::EndInputFlush()
{
    {
        std::lock_guard lock(m_streamLock);
        if (m_converter)
            Restart();
    }
    return TransformFilter::EndInputFlush();
}

HRESULT AudioTransform::InputNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    {
        std::lock_guard lock(m_streamLock);
        // The next sample sets a new anchor, so times follow the new segment and not the old
        // count.
        if (m_converter)
            Restart();
    }
    return TransformFilter::InputNewSegment(start, stop, rate);
}
