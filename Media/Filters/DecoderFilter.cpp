/*
 * Connects a DirectShow filter's two pins to a libavcodec decoder. Connecting the input maps its
 * media type to a codec and builds the list of output types, against which the output connection
 * is then checked. Activation creates a DecoderStream from both connected types, and deactivation
 * destroys it. In between, samples, segments, flushes and end of stream go to that stream and,
 * where needed, on to the output pin. The stream is used only under m_streamLock, while the input
 * rule has a lock of its own.
 */
#include "Media/Filters/DecoderFilter.h"

#include "Media/DecodedTypes.h"
#include "Media/MediaTypeMapping.h"
#include "Platform/DirectShow/Base/BufferRequest.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <algorithm>
#include <atomic>

namespace Media {

namespace {

// Atomic because it is shared by all decoder filters and may be set while another thread is
// activating one.
std::atomic<int> g_threadCount{0};

struct CodecParametersDeleter {
    void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
using CodecParametersPtr = std::unique_ptr<AVCodecParameters, CodecParametersDeleter>;

// More channels than a PCM type can name are mixed down to stereo.
int OutputChannels(int channels)
{
    // Eight channels stay eight; nine or more become two.
    return channels > 8 ? 2 : channels;
}

} // namespace

void DecoderFilter::SetThreadCount(int threads)
{
    // Negative counts are stored as 0, the value that leaves the choice to libavcodec.
    g_threadCount = std::max(threads, 0);
}

int DecoderFilter::ThreadCount()
{
    return g_threadCount.load();
}

DecoderFilter::DecoderFilter(REFCLSID clsid, DecoderInputRule rule) : FilterBase(clsid), m_rule(std::move(rule))
{
    // The input comes first because the output pin is constructed with a pointer to it. AddPin
    // takes over the pins, and these members only refer to them.
    m_input = AddPin(std::make_unique<ForwardingInputPin<DecoderFilter>>(this));
    m_output = AddPin(std::make_unique<ForwardingOutputPin<DecoderFilter>>(this, m_input));
}

HRESULT DecoderFilter::SetInputRule(DecoderInputRule rule)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    // A connected input was accepted under the old rule, so the rule may not change beneath it.
    // The filter lock is taken before the rule lock; keep that order.
    if (m_input->IsConnected())
        return VFW_E_ALREADY_CONNECTED;
    std::lock_guard<std::mutex> ruleLock(m_ruleLock);
    m_rule = std::move(rule);
    return S_OK;
}

HRESULT DecoderFilter::CheckInputType(const MediaType& mt) const
{
    if (mt.majortype != MEDIATYPE_Video && mt.majortype != MEDIATYPE_Audio)
        return VFW_E_TYPE_NOT_ACCEPTED;
    CodecParametersPtr parameters(avcodec_parameters_alloc());
    if (!parameters)
        return E_OUTOFMEMORY;
    AVRational frameRate = {0, 1};
    if (FAILED(CodecFromMediaType(mt, parameters.get(), &frameRate)))
        return VFW_E_TYPE_NOT_ACCEPTED;
    {
        // The rule is read under its own lock, as SetInputRule may replace it from another thread.
        // The lock is released before the decoder lookup.
        std::lock_guard<std::mutex> lock(m_ruleLock);
        if (!m_rule.Accepts(mt, parameters->codec_id))
            return VFW_E_TYPE_NOT_ACCEPTED;
    }
    // The rule may admit a codec for which this libavcodec build has no decoder.
    if (!avcodec_find_decoder(parameters->codec_id))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT DecoderFilter::InputConnected(const MediaType& mt)
{
    // Pictures leave from a thread of their own, so that decoding the next
    // one and what the graph does with this one (resizing, encoding) run
    // side by side.
    m_output->UseOutputQueue(mt.majortype == MEDIATYPE_Video);
    const HRESULT hr = MakeOutputTypes(mt);
    m_output->MediaTypesChanged();
    return hr;
}

HRESULT DecoderFilter::MakeOutputTypes(const MediaType& mt)
{
    CodecParametersPtr parameters(avcodec_parameters_alloc());
    if (!parameters)
        return E_OUTOFMEMORY;
    AVRational frameRate = {0, 1};
    HRESULT hr = CodecFromMediaType(mt, parameters.get(), &frameRate);
    if (FAILED(hr))
        return hr;
    // Built in a local list and moved into the member at the end, so a failure leaves the previous
    // types as they were.
    std::vector<MediaType> types;
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
        const PictureDescription picture =
            DescribePicture(parameters->width, parameters->height, parameters->sample_aspect_ratio, frameRate);
        hr = MakePictureTypes(picture, &types);
    } else {
        MediaType pcm;
        hr = MakePcmType(parameters->sample_rate, OutputChannels(parameters->ch_layout.nb_channels), &pcm);
        if (SUCCEEDED(hr))
            types.push_back(std::move(pcm));
    }
    if (FAILED(hr))
        return hr;
    m_outputTypes = std::move(types);
    return S_OK;
}

void DecoderFilter::InputDisconnected()
{
    m_outputTypes.clear();
    m_output->MediaTypesChanged();
}

HRESULT DecoderFilter::CheckOutputType(const MediaType& mt) const
{
    if (!m_input->IsConnected() || m_outputTypes.empty())
        return VFW_E_NOT_CONNECTED;
    // The offered types share one major type, so the first stands for all of them; for sound it is
    // the only one.
    const MediaType& offered = m_outputTypes.front();
    if (mt.majortype != offered.majortype)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (offered.majortype == MEDIATYPE_Video) {
        // Any of the picture types, also with a renderer's stride or target.
        PictureLayout layout;
        return SUCCEEDED(LayoutFromMediaType(mt, &layout)) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    const auto* mine = offered.FormatAs<WAVEFORMATEX>();
    const auto* theirs = mt.FormatAs<WAVEFORMATEX>();
    if (mt.subtype != MEDIASUBTYPE_PCM || mt.formattype != FORMAT_WaveFormatEx || !theirs || !mine)
        return VFW_E_TYPE_NOT_ACCEPTED;
    // Sound must match exactly: if 44100 Hz stereo is offered, a proposal of 48000 Hz or mono is
    // refused.
    const bool same = theirs->nChannels == mine->nChannels && theirs->nSamplesPerSec == mine->nSamplesPerSec &&
                      theirs->wBitsPerSample == 16 && theirs->nBlockAlign == mine->nBlockAlign;
    return same ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT DecoderFilter::OutputType(int position, MediaType* mt) const
{
    if (position < 0 || !mt)
        return E_INVALIDARG;
    // Running past the end is a success code that tells an enumerator to stop, unlike a negative
    // position, which is an error.
    if (!m_input->IsConnected() || static_cast<size_t>(position) >= m_outputTypes.size())
        return VFW_S_NO_MORE_ITEMS;
    return mt->Set(m_outputTypes[static_cast<size_t>(position)]);
}

HRESULT DecoderFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    // Sizes come from the type agreed on, not the one offered, since a renderer may have asked for
    // a wider stride.
    const MediaType& type = m_output->CurrentMediaType();
    if (type.majortype == MEDIATYPE_Video) {
        PictureLayout layout;
        const HRESULT hr = LayoutFromMediaType(type, &layout);
        if (FAILED(hr))
            return hr;
        return RequestBuffers(allocator, *request, 3, static_cast<LONG>(ImageSize(layout)));
    }
    const auto* wave = type.FormatAs<WAVEFORMATEX>();
    // The block size is a divisor below, so zero has to be refused here.
    if (!wave || wave->nBlockAlign == 0)
        return VFW_E_INVALID_MEDIA_TYPE;
    // A quarter of a second per buffer.
    const LONG quarter =
        static_cast<LONG>(std::max<DWORD>(wave->nAvgBytesPerSec / 4 / wave->nBlockAlign, 1) * wave->nBlockAlign);
    // 44100 Hz 16-bit stereo has 176400 bytes per second and 4-byte blocks: 176400 / 4 / 4 = 11025
    // blocks, or 44100 bytes. Dividing before multiplying keeps whole blocks, and the minimum of
    // one avoids an empty buffer.
    return RequestBuffers(allocator, *request, 4, quarter);
}

HRESULT DecoderFilter::OnActive()
{
    // With a pin unconnected there is nothing to decode, yet activation succeeds so that the rest
    // of the graph can run.
    if (!m_input->IsConnected() || !m_output->IsConnected())
        return S_OK;
    std::lock_guard<std::mutex> lock(m_streamLock);
    return DecoderStream::Create(m_input->CurrentMediaType(), m_output->CurrentMediaType(), m_output, ThreadCount(),
                                 Overlay(), &m_stream);
}

void DecoderFilter::OnInactive()
{
    // Waits for a Receive in progress, so the decoder is not destroyed while it is working.
    std::lock_guard<std::mutex> lock(m_streamLock);
    m_stream.reset();
}

HRESULT DecoderFilter::ReceiveInput(IMediaSample* sample)
{
    if (!m_output->IsConnected())
        return VFW_E_NOT_CONNECTED;
    // Held for the whole decode, which is why BeginInputFlush must do without this lock.
    std::lock_guard<std::mutex> lock(m_streamLock);
    if (!m_stream)
        return VFW_E_WRONG_STATE;
    return m_stream->Receive(sample);
}

HRESULT DecoderFilter::EndOfInputStream()
{
    {
        std::lock_guard<std::mutex> lock(m_streamLock);
        if (m_stream) {
            const HRESULT hr = m_stream->Drain();
            // These two codes are what draining meets when the graph is already stopping, so they
            // are not reported as streaming errors.
            if (FAILED(hr) && hr != VFW_E_WRONG_STATE && hr != VFW_E_NOT_COMMITTED)
                ReportStreamingError(hr);
        }
    }
    // Sent even when draining failed, since downstream filters would otherwise wait for the end.
    // The lock is released by now.
    return m_output->DeliverEndOfStream();
}

HRESULT DecoderFilter::BeginInputFlush()
{
    // Takes no lock: a Receive holding m_streamLock may be blocked downstream, and this call is
    // what lets it return. Waiting for the lock here could deadlock.
    return m_output->DeliverBeginFlush();
}

HRESULT DecoderFilter::EndInputFlush()
{
    {
        std::lock_guard<std::mutex> lock(m_streamLock);
        // The old decoder state is dropped before downstream hears that the flush is over, so no
        // picture from before it can follow.
        if (m_stream)
            m_stream->Flush();
    }
    return m_output->DeliverEndFlush();
}

HRESULT DecoderFilter::InputNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    {
        std::lock_guard<std::mutex> lock(m_streamLock);
        // The stream needs the new bounds before the next sample arrives, to drop what lies
        // outside them. The rate is only passed on.
        if (m_stream)
            m_stream->SetSegment(start, stop);
    }
    return m_output->DeliverNewSegment(start, stop, rate);
}

} // namespace Media
