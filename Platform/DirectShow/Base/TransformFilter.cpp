#include "Platform/DirectShow/Base/TransformFilter.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>

class TransformFilter::TransformInput final : public InputPin {
public:
    TransformInput(TransformFilter* filter, std::u16string name) : InputPin(filter, std::move(name)), m_owner(filter)
    {
    }

    HRESULT CheckMediaType(const MediaType& mt) override { return m_owner->CheckInputType(mt); }

protected:
    HRESULT SetMediaType(const MediaType& mt) override
    {
        HRESULT hr = InputPin::SetMediaType(mt);
        if (SUCCEEDED(hr))
            hr = m_owner->OnInputConnected(mt);
        m_owner->m_output->MediaTypesChanged();
        return hr;
    }
    void BreakConnect() override
    {
        InputPin::BreakConnect();
        m_owner->m_output->MediaTypesChanged();
    }
    HRESULT OnReceive(IMediaSample* sample) override { return m_owner->ReceiveInput(sample); }
    HRESULT OnEndOfStream() override { return m_owner->EndOfInputStream(); }
    HRESULT OnBeginFlush() override { return m_owner->BeginInputFlush(); }
    HRESULT OnEndFlush() override { return m_owner->EndInputFlush(); }
    HRESULT OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override
    {
        return m_owner->InputNewSegment(start, stop, rate);
    }

private:
    TransformFilter* const m_owner;
};

class TransformFilter::TransformOutput final : public OutputPin {
public:
    TransformOutput(TransformFilter* filter, std::u16string name)
        : OutputPin(filter, std::move(name)), m_owner(filter), m_seeking(static_cast<IPin*>(this), filter->m_input)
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

    HRESULT CheckMediaType(const MediaType& mt) override
    {
        if (!m_owner->m_input->IsConnected())
            return VFW_E_NOT_CONNECTED;
        return m_owner->CheckTransform(m_owner->m_input->CurrentMediaType(), mt);
    }
    HRESULT GetMediaType(int position, MediaType* mt) override
    {
        if (position < 0 || !mt)
            return E_INVALIDARG;
        if (!m_owner->m_input->IsConnected())
            return VFW_S_NO_MORE_ITEMS;
        return m_owner->GetOutputType(position, mt);
    }

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        return m_owner->DecideBufferSize(allocator, request);
    }

private:
    TransformFilter* const m_owner;
    SeekingPassThrough m_seeking;
};

TransformFilter::TransformFilter(REFCLSID clsid, Mode mode, std::u16string inputName, std::u16string outputName)
    : FilterBase(clsid), m_mode(mode)
{
    m_input = AddPin(std::make_unique<TransformInput>(this, std::move(inputName)));
    m_output = AddPin(std::make_unique<TransformOutput>(this, std::move(outputName)));
}

HRESULT TransformFilter::CheckTransform(const MediaType& in, const MediaType& out)
{
    return in.majortype == out.majortype && in.subtype == out.subtype && in.formattype == out.formattype
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT TransformFilter::GetOutputType(int position, MediaType* mt)
{
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    return mt->Set(m_input->CurrentMediaType());
}

HRESULT TransformFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    ALLOCATOR_PROPERTIES wanted = *request;
    wanted.cBuffers = std::max<LONG>(wanted.cBuffers, 1);
    wanted.cbAlign = std::max<LONG>(wanted.cbAlign, 1);
    if (m_mode == Mode::InPlace) {
        // Input samples travel on; the output allocator only has to exist.
        wanted.cbBuffer = std::max<LONG>(wanted.cbBuffer, 1);
    } else {
        ALLOCATOR_PROPERTIES input{};
        if (IMemAllocator* upstream = m_input->Allocator())
            upstream->GetProperties(&input);
        wanted.cbBuffer = std::max<LONG>(
            {wanted.cbBuffer, input.cbBuffer, static_cast<LONG>(m_output->CurrentMediaType().lSampleSize), 1});
    }
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT hr = allocator->SetProperties(&wanted, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cbBuffer >= wanted.cbBuffer ? S_OK : E_FAIL;
}

HRESULT TransformFilter::Transform(IMediaSample* in, IMediaSample* out)
{
    (void)in;
    (void)out;
    return E_UNEXPECTED;
}

HRESULT TransformFilter::TransformInPlace(IMediaSample* sample)
{
    (void)sample;
    return S_OK;
}

HRESULT TransformFilter::OnInputConnected(const MediaType& mt)
{
    (void)mt;
    return S_OK;
}

HRESULT TransformFilter::ReceiveInput(IMediaSample* sample)
{
    if (!m_output->IsConnected())
        return VFW_E_NOT_CONNECTED;
    if (m_mode == Mode::InPlace) {
        const HRESULT hr = TransformInPlace(sample);
        if (FAILED(hr))
            return Fail(hr);
        return hr == S_OK ? m_output->Deliver(sample) : S_OK;
    }
    ComPtr<IMediaSample> out;
    HRESULT hr = m_output->GetDeliveryBuffer(&out);
    if (FAILED(hr))
        return hr;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    hr = sample->GetTime(&start, &stop);
    if (hr == S_OK)
        out->SetTime(&start, &stop);
    else if (SUCCEEDED(hr))
        out->SetTime(&start, nullptr);
    LONGLONG mediaStart = 0;
    LONGLONG mediaStop = 0;
    if (SUCCEEDED(sample->GetMediaTime(&mediaStart, &mediaStop)))
        out->SetMediaTime(&mediaStart, &mediaStop);
    out->SetSyncPoint(sample->IsSyncPoint() == S_OK);
    out->SetPreroll(sample->IsPreroll() == S_OK);
    out->SetDiscontinuity(sample->IsDiscontinuity() == S_OK);
    hr = Transform(sample, out);
    if (FAILED(hr))
        return Fail(hr);
    return hr == S_OK ? m_output->Deliver(out) : S_OK;
}

HRESULT TransformFilter::Fail(HRESULT hr)
{
    ReportStreamingError(hr);
    m_output->DeliverEndOfStream();
    return hr;
}

HRESULT TransformFilter::EndOfInputStream()
{
    return m_output->DeliverEndOfStream();
}

HRESULT TransformFilter::BeginInputFlush()
{
    return m_output->DeliverBeginFlush();
}

HRESULT TransformFilter::EndInputFlush()
{
    return m_output->DeliverEndFlush();
}

HRESULT TransformFilter::InputNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    return m_output->DeliverNewSegment(start, stop, rate);
}
