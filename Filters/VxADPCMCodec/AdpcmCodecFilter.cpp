#include "Filters/VxADPCMCodec/AdpcmCodecFilter.h"

#include "Filters/VxADPCMCodec/AdpcmFormats.h"
#include "Media/DecodedTypes.h"
#include "Platform/DirectShow/Base/SeekingPassThrough.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr REFERENCE_TIME UnitsPerSecond = 10'000'000;
// PCM buffers hold a tenth of a second.
constexpr int PcmBuffersPerSecond = 10;
// G.726 packets hold at most this many samples (the frame queue's size for
// encoders that take any count).
constexpr int G726PacketSamples = 1024;

// Our PCM has one or two channels, so never the extensible block.
bool IsPcm16(const AM_MEDIA_TYPE& mt, const WAVEFORMATEX** format)
{
    *format = Adpcm::WaveFormatOf(mt);
    return *format && mt.subtype == MEDIASUBTYPE_PCM && (*format)->wFormatTag == WAVE_FORMAT_PCM &&
           (*format)->wBitsPerSample == 16 && (*format)->nChannels > 0 && (*format)->nSamplesPerSec > 0;
}

} // namespace

class AdpcmCodecFilter::Input final : public InputPin {
public:
    explicit Input(AdpcmCodecFilter* owner) : InputPin(owner, u"In"), m_owner(owner) {}

    HRESULT CheckMediaType(const MediaType& mt) override { return m_owner->CheckInputType(mt); }

protected:
    HRESULT SetMediaType(const MediaType& mt) override;
    void BreakConnect() override;
    HRESULT OnReceive(IMediaSample* sample) override { return m_owner->Receive(sample); }
    HRESULT OnEndOfStream() override { return m_owner->EndOfInputStream(); }
    HRESULT OnBeginFlush() override;
    HRESULT OnEndFlush() override { return m_owner->EndInputFlush(); }
    HRESULT OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    AdpcmCodecFilter* const m_owner;
};

class AdpcmCodecFilter::Output final : public OutputPin {
public:
    Output(AdpcmCodecFilter* owner, IPin* input)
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

    HRESULT CheckMediaType(const MediaType& mt) override { return m_owner->CheckOutputType(mt); }
    HRESULT GetMediaType(int position, MediaType* mt) override { return m_owner->OutputType(position, mt); }

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        return m_owner->DecideBufferSize(allocator, request);
    }

private:
    AdpcmCodecFilter* const m_owner;
    SeekingPassThrough m_seeking;
};

// The output's types follow the input's.
HRESULT AdpcmCodecFilter::Input::SetMediaType(const MediaType& mt)
{
    const HRESULT hr = InputPin::SetMediaType(mt);
    m_owner->m_output->MediaTypesChanged();
    return hr;
}

void AdpcmCodecFilter::Input::BreakConnect()
{
    InputPin::BreakConnect();
    m_owner->m_output->MediaTypesChanged();
}

HRESULT AdpcmCodecFilter::Input::OnBeginFlush()
{
    return m_owner->m_output->DeliverBeginFlush();
}

HRESULT AdpcmCodecFilter::Input::OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    InputPin::OnNewSegment(start, stop, rate);
    return m_owner->m_output->DeliverNewSegment(start, stop, rate);
}

AdpcmCodecFilter::AdpcmCodecFilter() : FilterBase(CLSID_VxAdpcmCodec)
{
    m_input = AddPin(std::make_unique<Input>(this));
    m_output = AddPin(std::make_unique<Output>(this, m_input));
}

STDMETHODIMP AdpcmCodecFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_AdpcmCodecConfig) {
        *ppv = static_cast<AdpcmCodecConfig*>(this);
        AddRef();
        return S_OK;
    }
    return FilterBase::QueryInterface(riid, ppv);
}

STDMETHODIMP AdpcmCodecFilter::SetEncoderFormat(INT formatTag)
{
    if (formatTag != WAVE_FORMAT_IMA_ADPCM && formatTag != WAVE_FORMAT_G726_ADPCM)
        return E_INVALIDARG;
    std::lock_guard lock(Lock());
    if (m_input->IsConnected() || m_output->IsConnected())
        return VFW_E_ALREADY_CONNECTED;
    m_encodeTag = static_cast<WORD>(formatTag);
    m_output->MediaTypesChanged();
    return S_OK;
}

STDMETHODIMP AdpcmCodecFilter::Reserved4()
{
    return E_NOTIMPL;
}

STDMETHODIMP AdpcmCodecFilter::CompleteFormat(WAVEFORMATEX* in, WAVEFORMATEX* out)
{
    if (!in || !out)
        return E_POINTER;
    return Adpcm::CompleteWaveFormat(*in, out, out->cbSize);
}

WORD AdpcmCodecFilter::EncodeTag() const
{
    return m_encodeTag.load();
}

HRESULT AdpcmCodecFilter::CheckInputType(const MediaType& mt) const
{
    const WORD tag = EncodeTag();
    if (tag == 0) {
        std::unique_ptr<Adpcm::Coder> trial;
        return SUCCEEDED(Adpcm::CreateDecoder(mt, &trial)) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    const WAVEFORMATEX* format = nullptr;
    if (!IsPcm16(mt, &format))
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (tag == WAVE_FORMAT_G726_ADPCM)
        return format->nSamplesPerSec == Adpcm::G726Rate && format->nChannels == 1 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    return format->nChannels <= 2 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT AdpcmCodecFilter::CheckOutputType(const MediaType& mt) const
{
    if (!m_input->IsConnected())
        return VFW_E_NOT_CONNECTED;
    const WAVEFORMATEX* in = Adpcm::WaveFormatOf(m_input->CurrentMediaType());
    const WAVEFORMATEX* out = Adpcm::WaveFormatOf(mt);
    if (!in || !out || in->nChannels != out->nChannels || in->nSamplesPerSec != out->nSamplesPerSec)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const WORD tag = EncodeTag();
    if (tag == 0)
        return IsPcm16(mt, &out) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    if (Adpcm::AdpcmTagOf(mt) != tag)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (tag == WAVE_FORMAT_G726_ADPCM)
        return out->wBitsPerSample >= 2 && out->wBitsPerSample <= 5 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    const Adpcm::ImaBlockLayout layout = Adpcm::ImaLayout(in->nChannels, static_cast<int>(in->nSamplesPerSec));
    return out->nBlockAlign == layout.blockAlign ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT AdpcmCodecFilter::OutputType(int position, MediaType* mt) const
{
    if (position < 0 || !mt)
        return E_INVALIDARG;
    if (position > 0 || !m_input->IsConnected())
        return VFW_S_NO_MORE_ITEMS;
    const WAVEFORMATEX* in = Adpcm::WaveFormatOf(m_input->CurrentMediaType());
    if (!in)
        return VFW_S_NO_MORE_ITEMS;
    const WORD tag = EncodeTag();
    if (tag == 0)
        return Media::MakePcmType(static_cast<int>(in->nSamplesPerSec), in->nChannels, mt);
    return Adpcm::MakeAdpcmType(tag, in->nChannels, static_cast<int>(in->nSamplesPerSec), Adpcm::G726DefaultBits, mt);
}

HRESULT AdpcmCodecFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) const
{
    const WAVEFORMATEX* out = Adpcm::WaveFormatOf(m_output->CurrentMediaType());
    if (!out)
        return VFW_E_TYPE_NOT_ACCEPTED;
    LONG needed = 0;
    if (out->wFormatTag == WAVE_FORMAT_PCM)
        needed = static_cast<LONG>(out->nSamplesPerSec / PcmBuffersPerSecond) * out->nBlockAlign;
    else if (out->wFormatTag == WAVE_FORMAT_IMA_ADPCM)
        needed = out->nBlockAlign;
    else
        needed = (G726PacketSamples * out->wBitsPerSample + 7) / 8;
    ALLOCATOR_PROPERTIES wanted = *request;
    wanted.cBuffers = std::max<LONG>(wanted.cBuffers, 1);
    wanted.cbAlign = std::max<LONG>(wanted.cbAlign, 1);
    wanted.cbBuffer = std::max<LONG>({wanted.cbBuffer, needed, 1});
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT hr = allocator->SetProperties(&wanted, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cbBuffer >= wanted.cbBuffer ? S_OK : E_FAIL;
}

HRESULT AdpcmCodecFilter::CreateCoder(std::unique_ptr<Adpcm::Coder>* coder) const
{
    const MediaType& inType = m_input->CurrentMediaType();
    const WORD tag = EncodeTag();
    if (tag == 0)
        return Adpcm::CreateDecoder(inType, coder);
    const WAVEFORMATEX* in = Adpcm::WaveFormatOf(inType);
    const WAVEFORMATEX* out = Adpcm::WaveFormatOf(m_output->CurrentMediaType());
    if (!in || !out)
        return VFW_E_NOT_CONNECTED;
    return Adpcm::CreateEncoder(tag, out->wBitsPerSample, static_cast<int>(in->nSamplesPerSec), in->nChannels,
                                coder);
}

HRESULT AdpcmCodecFilter::OnActive()
{
    std::lock_guard lock(m_streamLock);
    m_coder.reset();
    m_anchored = false;
    if (!m_input->IsConnected() || !m_output->IsConnected())
        return S_OK;
    const WAVEFORMATEX* out = Adpcm::WaveFormatOf(m_output->CurrentMediaType());
    m_outputRate = static_cast<int>(out->nSamplesPerSec);
    m_outputUnit = out->wFormatTag == WAVE_FORMAT_G726_ADPCM ? 1 : out->nBlockAlign;
    return CreateCoder(&m_coder);
}

void AdpcmCodecFilter::OnInactive()
{
    std::lock_guard lock(m_streamLock);
    m_coder.reset();
}

HRESULT AdpcmCodecFilter::Receive(IMediaSample* sample)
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
    m_deliveryResult = S_OK;
    hr = m_coder->Write(data, static_cast<size_t>(length),
                        [this](const BYTE* d, size_t size, LONGLONG first, LONGLONG samples) {
                            return Deliver(d, size, first, samples);
                        });
    if (FAILED(m_deliveryResult))
        return m_deliveryResult;
    return FAILED(hr) ? Fail(hr) : S_OK;
}

HRESULT AdpcmCodecFilter::EndOfInputStream()
{
    {
        std::lock_guard lock(m_streamLock);
        if (m_coder && m_output->IsConnected()) {
            m_deliveryResult = S_OK;
            const HRESULT hr = m_coder->Finish([this](const BYTE* d, size_t size, LONGLONG first, LONGLONG samples) {
                return Deliver(d, size, first, samples);
            });
            m_coder.reset();
            if (FAILED(hr) && SUCCEEDED(m_deliveryResult))
                ReportStreamingError(hr);
        }
    }
    return m_output->DeliverEndOfStream();
}

HRESULT AdpcmCodecFilter::EndInputFlush()
{
    {
        std::lock_guard lock(m_streamLock);
        m_anchored = false;
        if (m_input->IsConnected() && m_output->IsConnected() && State() != State_Stopped) {
            m_coder.reset();
            const HRESULT hr = CreateCoder(&m_coder);
            if (FAILED(hr))
                return hr;
        }
    }
    return m_output->DeliverEndFlush();
}

HRESULT AdpcmCodecFilter::Deliver(const BYTE* data, size_t size, LONGLONG firstSample, LONGLONG samples)
{
    size_t sent = 0;
    while (sent < size) {
        ComPtr<IMediaSample> out;
        HRESULT hr = m_output->GetDeliveryBuffer(&out);
        if (FAILED(hr))
            return m_deliveryResult = hr;
        const size_t room = static_cast<size_t>(std::max<LONG>(out->GetSize(), 0));
        size_t piece = std::min(size - sent, room);
        if (piece < size - sent)
            piece -= piece % m_outputUnit;
        if (piece == 0)
            return m_deliveryResult = E_FAIL;
        BYTE* target = nullptr;
        hr = out->GetPointer(&target);
        if (FAILED(hr))
            return m_deliveryResult = hr;
        std::memcpy(target, data + sent, piece);
        out->SetActualDataLength(static_cast<LONG>(piece));
        const LONGLONG first = firstSample + static_cast<LONGLONG>(static_cast<double>(samples) * sent / size);
        const LONGLONG last = firstSample + static_cast<LONGLONG>(static_cast<double>(samples) * (sent + piece) / size);
        REFERENCE_TIME start = m_anchor + first * UnitsPerSecond / m_outputRate;
        REFERENCE_TIME stop = m_anchor + last * UnitsPerSecond / m_outputRate;
        out->SetTime(&start, &stop);
        out->SetSyncPoint(TRUE);
        out->SetDiscontinuity(first == 0);
        hr = m_output->Deliver(out);
        if (FAILED(hr))
            return m_deliveryResult = hr;
        sent += piece;
    }
    return S_OK;
}

HRESULT AdpcmCodecFilter::Fail(HRESULT hr)
{
    ReportStreamingError(hr);
    m_output->DeliverEndOfStream();
    return hr;
}
