/*
 * Encodes the input pin's samples and delivers the packets on the output pin. While stopped,
 * UpdateOutputType opens a trial encoder to learn the one output type offered; OnActive then opens
 * the real encoder, which ReceiveInput feeds and EndOfInputStream finishes. The derived filter
 * supplies settings and encoding, and DeliverPacket is the sink for what comes out. The filter
 * lock guards types and configuration, m_streamLock the encoder and its stream state.
 */
#include "Media/Filters/EncoderFilter.h"

#include "Media/MediaTypeMapping.h"
#include "Media/ReferenceTime.h"
#include "Platform/DirectShow/Base/BufferRequest.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Media {

namespace {

// Frees the parameters when the owning pointer goes, early returns included.
struct CodecParametersDeleter {
    void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
using CodecParametersPtr = std::unique_ptr<AVCodecParameters, CodecParametersDeleter>;

constexpr LONG OUTPUT_BUFFERS = 4;

std::atomic<int> g_threadCount{0};

} // namespace

// Shared by all encoder filters of the process, hence atomic; negative counts become 0. A running
// filter keeps the count that OnActive read, even across a flush.
void EncoderFilter::SetThreadCount(int threads)
{
    g_threadCount = std::max(threads, 0);
}

int EncoderFilter::ThreadCount()
{
    return g_threadCount.load();
}

// The output pin is built with the input pin as an argument, so the input must come first.
EncoderFilter::EncoderFilter(REFCLSID clsid) : FilterBase(clsid)
{
    m_input = AddPin(std::make_unique<ForwardingInputPin<EncoderFilter>>(this));
    m_output = AddPin(std::make_unique<ForwardingOutputPin<EncoderFilter>>(this, m_input));
}

// Returns the trial's result, so an input whose encoder cannot be opened is reported as a failure
// here.
HRESULT EncoderFilter::InputConnected(const MediaType&)
{
    return UpdateOutputType();
}

void EncoderFilter::InputDisconnected()
{
    m_outputType.Clear();
    m_output->MediaTypesChanged();
}

HRESULT EncoderFilter::MakeOutputType(const Encoder& encoder, const EncoderSettings& settings, MediaType* type) const
{
    CodecParametersPtr parameters(avcodec_parameters_alloc());
    if (!parameters)
        return E_OUTOFMEMORY;
    HRESULT hr = encoder.GetParameters(parameters.get());
    if (FAILED(hr))
        return hr;
    const DWORD fourcc = OutputFourCC();
    // A tag of 0 leaves the choice of type to the mapping table.
    parameters->codec_tag = fourcc;
    // An AVI-style type keeps the tag we chose; otherwise the table's type.
    const ContainerKind kind = fourcc ? ContainerKind::Avi : ContainerKind::Other;
    return MediaTypeFromCodec(*parameters, settings.frameRate, kind, type);
}

// The Lock is recursive, so UpdateOutputType can take it again.
HRESULT EncoderFilter::ConfigurationChanged()
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (State() != State_Stopped)
        return VFW_E_WRONG_STATE;
    return UpdateOutputType();
}

// With no input there is nothing to derive a type from, which counts as success. Otherwise a trial
// encoder is opened and thrown away, because its final parameters are known only once it is open.
// On failure the former type stays.
HRESULT EncoderFilter::UpdateOutputType()
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    m_output->MediaTypesChanged();
    if (!m_input->IsConnected()) {
        m_outputType.Clear();
        return S_OK;
    }
    const MediaType& input = m_input->CurrentMediaType();
    EncoderSettings settings;
    settings.threads = ThreadCount();
    HRESULT hr = MakeSettings(input, true, &settings);
    std::unique_ptr<Encoder> trial;
    if (SUCCEEDED(hr))
        hr = Encoder::Create(settings, &trial);
    MediaType type;
    if (SUCCEEDED(hr))
        hr = MakeOutputType(*trial, settings, &type);
    if (FAILED(hr))
        return hr;
    m_outputType = std::move(type);
    return S_OK;
}

// Only the exact type learned from the trial encoder is accepted.
HRESULT EncoderFilter::CheckOutputType(const MediaType& mt) const
{
    std::lock_guard<std::recursive_mutex> lock(const_cast<EncoderFilter*>(this)->Lock());
    if (!m_input->IsConnected() || !m_outputType.IsValid())
        return VFW_E_NOT_CONNECTED;
    return mt.Equals(m_outputType) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

// There is a single type, at position 0; higher positions, or a missing input, end the
// enumeration.
HRESULT EncoderFilter::OutputType(int position, MediaType* mt) const
{
    if (position < 0 || !mt)
        return E_INVALIDARG;
    std::lock_guard<std::recursive_mutex> lock(const_cast<EncoderFilter*>(this)->Lock());
    if (position > 0 || !m_input->IsConnected() || !m_outputType.IsValid())
        return VFW_S_NO_MORE_ITEMS;
    return mt->Set(m_outputType);
}

HRESULT EncoderFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) const
{
    if (!m_input->IsConnected())
        return VFW_E_NOT_CONNECTED;
    return RequestBuffers(allocator, *request, OUTPUT_BUFFERS, MaxPacketSize(m_input->CurrentMediaType()));
}

// Called with m_streamLock held, from OnActive and EndInputFlush. It uses the stored m_settings
// and closes the old encoder before the new one opens.
HRESULT EncoderFilter::OpenEncoder()
{
    m_encoder.reset();
    HRESULT hr = Encoder::Create(m_settings, &m_encoder);
    if (FAILED(hr))
        return hr;
    m_timeBase = m_encoder->Context().time_base;
    // Negative means not yet taken; the next input sample sets it.
    m_anchor = -1;
    m_discontinuity = true;
    RestartStream(m_input->CurrentMediaType(), *m_encoder);
    return S_OK;
}

// With a pin unconnected it succeeds without an encoder, and ReceiveInput then refuses samples.
HRESULT EncoderFilter::OnActive()
{
    std::lock_guard<std::mutex> lock(m_streamLock);
    m_encoder.reset();
    if (!m_input->IsConnected() || !m_output->IsConnected())
        return S_OK;
    // Taken now, under the filter lock, so that a flush needs no configuration.
    m_settings = EncoderSettings();
    m_settings.threads = ThreadCount();
    const HRESULT hr = MakeSettings(m_input->CurrentMediaType(), false, &m_settings);
    return FAILED(hr) ? hr : OpenEncoder();
}

void EncoderFilter::OnInactive()
{
    std::lock_guard<std::mutex> lock(m_streamLock);
    m_encoder.reset();
}

HRESULT EncoderFilter::ReceiveInput(IMediaSample* sample)
{
    if (!m_output->IsConnected())
        return VFW_E_NOT_CONNECTED;
    std::lock_guard<std::mutex> lock(m_streamLock);
    if (!m_encoder)
        return VFW_E_WRONG_STATE;
    // The encoder's stamps are offsets from this first sample's time. Clamping to 0 also keeps a
    // negative start from looking like an unset anchor.
    if (m_anchor < 0) {
        REFERENCE_TIME start = 0;
        REFERENCE_TIME stop = 0;
        m_anchor = SUCCEEDED(sample->GetTime(&start, &stop)) ? std::max<REFERENCE_TIME>(start, 0) : 0;
    }
    // The sink records its own result, so a downstream refusal goes back to the caller as it is,
    // without being reported as an encoding error.
    HRESULT delivery = S_OK;
    const PacketSink sink = [this, &delivery](AVPacket& packet) { return delivery = DeliverPacket(packet); };
    const HRESULT hr = EncodeSample(sample, *m_encoder, sink);
    if (FAILED(delivery))
        return delivery;
    // The encoder itself failed: dropping it makes later samples return VFW_E_WRONG_STATE, and
    // downstream gets its end of stream now.
    if (FAILED(hr)) {
        m_encoder.reset();
        ReportStreamingError(hr);
        m_output->DeliverEndOfStream();
    }
    return hr;
}

// The inner block releases m_streamLock before the end of stream goes downstream. That is
// delivered even when finishing failed or there was no encoder.
HRESULT EncoderFilter::EndOfInputStream()
{
    {
        std::lock_guard<std::mutex> lock(m_streamLock);
        if (m_encoder && m_output->IsConnected()) {
            HRESULT delivery = S_OK;
            const PacketSink sink = [this, &delivery](AVPacket& packet) { return delivery = DeliverPacket(packet); };
            const HRESULT hr = FinishStream(*m_encoder, sink);
            // Closing completes a first pass's statistics file.
            m_encoder.reset();
            if (FAILED(hr) && SUCCEEDED(delivery))
                ReportStreamingError(hr);
        }
    }
    return m_output->DeliverEndOfStream();
}

// Takes no m_streamLock: ReceiveInput may hold it while blocked in a delivery that only this flush
// releases.
HRESULT EncoderFilter::BeginInputFlush()
{
    return m_output->DeliverBeginFlush();
}

HRESULT EncoderFilter::EndInputFlush()
{
    {
        // Waits for a ReceiveInput still under way. A fresh encoder then replaces the old one,
        // which drops its held input and lets the next sample set a new anchor.
        std::lock_guard<std::mutex> lock(m_streamLock);
        if (State() != State_Stopped && m_input->IsConnected() && m_output->IsConnected()) {
            const HRESULT hr = OpenEncoder();
            if (FAILED(hr))
                ReportStreamingError(hr);
        }
    }
    return m_output->DeliverEndFlush();
}

HRESULT EncoderFilter::InputNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    return m_output->DeliverNewSegment(start, stop, rate);
}

HRESULT EncoderFilter::DeliverPacket(const AVPacket& packet)
{
    ComPtr<IMediaSample> out;
    HRESULT hr = m_output->GetDeliveryBuffer(&out);
    if (FAILED(hr))
        return hr;
    // A packet is never split over buffers, so one that does not fit is a failure.
    if (packet.size <= 0 || out->GetSize() < packet.size)
        return E_FAIL;
    BYTE* target = nullptr;
    hr = out->GetPointer(&target);
    if (FAILED(hr))
        return hr;
    std::memcpy(target, packet.data, static_cast<size_t>(packet.size));
    out->SetActualDataLength(packet.size);
    // The decode time stands in for a missing presentation time; with neither, the sample goes out
    // without times.
    const int64_t pts = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    if (pts != AV_NOPTS_VALUE) {
        // With an anchor of 5000000, a time base of 1/48000 and pts and duration of 960, the
        // sample runs from 5200000 to 5400000. A zero duration still gets one unit, so stop lies
        // after start.
        REFERENCE_TIME start = m_anchor + ToReferenceTime(pts, m_timeBase);
        REFERENCE_TIME stop = start + std::max<REFERENCE_TIME>(ToReferenceTime(packet.duration, m_timeBase), 1);
        out->SetTime(&start, &stop);
    }
    out->SetSyncPoint((packet.flags & AV_PKT_FLAG_KEY) ? TRUE : FALSE);
    out->SetDiscontinuity(m_discontinuity ? TRUE : FALSE);
    // Only the first packet after the encoder was opened carries the flag.
    m_discontinuity = false;
    return m_output->Deliver(out);
}

} // namespace Media
