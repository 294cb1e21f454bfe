#include "Filters/ZRV5AMREncoder/AmrEncoderFilter.h"

#include "Filters/ZRV5AMREncoder/AmrEncoderClass.h"
#include "Media/Filters/EncoderAudioFilter.h"
#include "Media/MediaTypeMapping.h"
#include "Platform/DirectShow/Base/SeekingPassThrough.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <cstring>

namespace {

constexpr REFERENCE_TIME FrameDuration = 10'000'000LL * Amr::FrameSamples / Amr::SampleRate;

const WAVEFORMATEX* WaveFormatOf(const AM_MEDIA_TYPE& mt)
{
    if (mt.formattype != FORMAT_WaveFormatEx || !mt.pbFormat || mt.cbFormat < sizeof(WAVEFORMATEX))
        return nullptr;
    return reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat);
}

HRESULT CheckPcmInput(const MediaType& mt)
{
    const WAVEFORMATEX* format = Media::Pcm16Format(mt);
    return format && format->nSamplesPerSec == Amr::SampleRate && format->nChannels == 1 ? S_OK
                                                                                          : VFW_E_TYPE_NOT_ACCEPTED;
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
    const HRESULT hr = Media::MediaTypeFromCodec(*parameters, {0, 1}, Media::ContainerKind::Other, mt);
    avcodec_parameters_free(&parameters);
    return hr;
}

} // namespace

class AmrEncoderFilter::Input final : public InputPin {
public:
    explicit Input(AmrEncoderFilter* owner) : InputPin(owner, u"In"), m_owner(owner) {}

    HRESULT CheckMediaType(const MediaType& mt) override { return CheckPcmInput(mt); }

protected:
    HRESULT SetMediaType(const MediaType& mt) override;
    void BreakConnect() override;
    HRESULT OnReceive(IMediaSample* sample) override { return m_owner->Receive(sample); }
    HRESULT OnEndOfStream() override { return m_owner->EndOfInputStream(); }
    HRESULT OnBeginFlush() override;
    HRESULT OnEndFlush() override { return m_owner->EndInputFlush(); }
    HRESULT OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    AmrEncoderFilter* const m_owner;
};

class AmrEncoderFilter::Output final : public OutputPin {
public:
    Output(AmrEncoderFilter* owner, IPin* input)
        : OutputPin(owner, u"Out"), m_owner(owner), m_seeking(static_cast<IPin*>(this), input)
    {
    }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv && riid == IID_IMediaSeeking) {
            *ppv = static_cast<IMediaSeeking*>(&m_seeking);
            AddRef();
            return S_OK;
        }
        return OutputPin::QueryInterface(riid, ppv);
    }

    HRESULT CheckMediaType(const MediaType& mt) override;
    HRESULT GetMediaType(int position, MediaType* mt) override;

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

private:
    AmrEncoderFilter* const m_owner;
    SeekingPassThrough m_seeking;
};

// The output has a type only while the input is connected.
HRESULT AmrEncoderFilter::Input::SetMediaType(const MediaType& mt)
{
    const HRESULT hr = InputPin::SetMediaType(mt);
    m_owner->m_output->MediaTypesChanged();
    return hr;
}

void AmrEncoderFilter::Input::BreakConnect()
{
    InputPin::BreakConnect();
    m_owner->m_output->MediaTypesChanged();
}

HRESULT AmrEncoderFilter::Input::OnBeginFlush()
{
    return m_owner->m_output->DeliverBeginFlush();
}

HRESULT AmrEncoderFilter::Input::OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    InputPin::OnNewSegment(start, stop, rate);
    return m_owner->m_output->DeliverNewSegment(start, stop, rate);
}

HRESULT AmrEncoderFilter::Output::CheckMediaType(const MediaType& mt)
{
    if (!m_owner->m_input->IsConnected())
        return VFW_E_NOT_CONNECTED;
    MediaType own;
    const HRESULT hr = MakeAmrType(&own);
    if (FAILED(hr))
        return hr;
    const WAVEFORMATEX* format = WaveFormatOf(mt);
    return mt.majortype == own.majortype && mt.subtype == own.subtype && format &&
                   format->nSamplesPerSec == Amr::SampleRate && format->nChannels == 1
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT AmrEncoderFilter::Output::GetMediaType(int position, MediaType* mt)
{
    if (position < 0 || !mt)
        return E_INVALIDARG;
    if (position > 0 || !m_owner->m_input->IsConnected())
        return VFW_S_NO_MORE_ITEMS;
    return MakeAmrType(mt);
}

HRESULT AmrEncoderFilter::Output::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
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

AmrEncoderFilter::AmrEncoderFilter() : FilterBase(CLSID_ZRV5AmrEncoder)
{
    m_input = AddPin(std::make_unique<Input>(this));
    m_output = AddPin(std::make_unique<Output>(this, m_input));
}

HRESULT AmrEncoderFilter::OnActive()
{
    std::lock_guard lock(m_streamLock);
    m_coder.reset();
    m_anchored = false;
    if (!m_input->IsConnected() || !m_output->IsConnected())
        return S_OK;
    return Amr::NbCoder::Create(&m_coder);
}

void AmrEncoderFilter::OnInactive()
{
    std::lock_guard lock(m_streamLock);
    m_coder.reset();
}

HRESULT AmrEncoderFilter::Receive(IMediaSample* sample)
{
    if (!m_output->IsConnected())
        return VFW_E_NOT_CONNECTED;
    std::lock_guard lock(m_streamLock);
    if (!m_coder)
        return VFW_E_WRONG_STATE;
    if (!m_anchored) {
        REFERENCE_TIME start = 0;
        REFERENCE_TIME stop = 0;
        m_anchor = SUCCEEDED(sample->GetTime(&start, &stop)) ? start : 0;
        m_anchored = true;
    }
    BYTE* data = nullptr;
    HRESULT hr = sample->GetPointer(&data);
    if (FAILED(hr))
        return hr;
    const LONG length = sample->GetActualDataLength();
    if (length < 0)
        return E_UNEXPECTED;
    HRESULT delivered = S_OK;
    hr = m_coder->Write(data, static_cast<size_t>(length), [&](const BYTE* frame, size_t size, LONGLONG index) {
        return delivered = DeliverFrame(frame, size, index);
    });
    if (FAILED(delivered))
        return delivered;
    return FAILED(hr) ? Fail(hr) : S_OK;
}

HRESULT AmrEncoderFilter::EndOfInputStream()
{
    {
        std::lock_guard lock(m_streamLock);
        if (m_coder && m_output->IsConnected()) {
            HRESULT delivered = S_OK;
            const HRESULT hr = m_coder->Finish([&](const BYTE* frame, size_t size, LONGLONG index) {
                return delivered = DeliverFrame(frame, size, index);
            });
            m_coder.reset();
            if (FAILED(hr) && SUCCEEDED(delivered))
                ReportStreamingError(hr);
        }
    }
    return m_output->DeliverEndOfStream();
}

HRESULT AmrEncoderFilter::EndInputFlush()
{
    {
        std::lock_guard lock(m_streamLock);
        m_anchored = false;
        if (m_input->IsConnected() && m_output->IsConnected() && State() != State_Stopped) {
            m_coder.reset();
            const HRESULT hr = Amr::NbCoder::Create(&m_coder);
            if (FAILED(hr))
                return hr;
        }
    }
    return m_output->DeliverEndFlush();
}

HRESULT AmrEncoderFilter::DeliverFrame(const BYTE* frame, size_t size, LONGLONG index)
{
    ComPtr<IMediaSample> out;
    HRESULT hr = m_output->GetDeliveryBuffer(&out);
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
    REFERENCE_TIME start = m_anchor + index * FrameDuration;
    REFERENCE_TIME stop = start + FrameDuration;
    out->SetTime(&start, &stop);
    out->SetSyncPoint(TRUE);
    out->SetDiscontinuity(index == 0);
    return m_output->Deliver(out);
}

HRESULT AmrEncoderFilter::Fail(HRESULT hr)
{
    ReportStreamingError(hr);
    m_output->DeliverEndOfStream();
    return hr;
}
