/*
 * Moves each sample from the input pin to the output pin on the thread that brought it, changed in
 * place or copied into an output buffer. The forwarding pins call the private entry points, which
 * check the connections and then call the virtual hooks that a concrete filter overrides. Output
 * types follow the input's current type, so the input has to be connected before the output can
 * agree on one.
 */
#include "Platform/DirectShow/Base/TransformFilter.h"

#include "Platform/DirectShow/Base/BufferRequest.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>

TransformFilter::TransformFilter(REFCLSID clsid, Mode mode, std::u16string inputName, std::u16string outputName)
    : FilterBase(clsid), m_mode(mode)
{
    // The input pin comes first because the output pin is constructed with a pointer to it.
    m_input = AddPin(std::make_unique<ForwardingInputPin<TransformFilter>>(this, std::move(inputName)));
    m_output = AddPin(std::make_unique<ForwardingOutputPin<TransformFilter>>(this, m_input, std::move(outputName)));
}

HRESULT TransformFilter::InputConnected(const MediaType& mt)
{
    // The hook runs before the output is told, so types it works out are ready when asked for
    // again. The output is told even when the hook fails.
    const HRESULT hr = OnInputConnected(mt);
    m_output->MediaTypesChanged();
    return hr;
}

void TransformFilter::InputDisconnected()
{
    m_output->MediaTypesChanged();
}

HRESULT TransformFilter::CheckOutputType(const MediaType& mt)
{
    if (!m_input->IsConnected())
        return VFW_E_NOT_CONNECTED;
    return CheckTransform(m_input->CurrentMediaType(), mt);
}

HRESULT TransformFilter::OutputType(int position, MediaType* mt)
{
    if (position < 0 || !mt)
        return E_INVALIDARG;
    if (!m_input->IsConnected())
        return VFW_S_NO_MORE_ITEMS;
    return GetOutputType(position, mt);
}

HRESULT TransformFilter::CheckTransform(const MediaType& in, const MediaType& out)
{
    // Only the three GUIDs count: types that differ just in their format blocks, such as in
    // picture size, are accepted.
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
    // In place, input samples travel on: the output allocator only has to exist.
    if (m_mode == Mode::InPlace)
        return RequestBuffers(allocator, *request, 1, 1);
    ALLOCATOR_PROPERTIES input{};
    if (IMemAllocator* upstream = m_input->Allocator())
        upstream->GetProperties(&input);
    const LONG sampleSize = static_cast<LONG>(m_output->CurrentMediaType().lSampleSize);
    // The largest value wins: upstream buffers of 4096 bytes and a sample size of 6000 ask for
    // 6000. Without an upstream allocator cbBuffer stays 0, and the 1 keeps the request above
    // zero.
    return RequestBuffers(allocator, *request, 1, std::max<LONG>({input.cbBuffer, sampleSize, 1}));
}

HRESULT TransformFilter::Transform(IMediaSample* in, IMediaSample* out)
{
    (void)in;
    (void)out;
    // A Copy mode filter has to override this, or its first copied sample ends the stream.
    return E_UNEXPECTED;
}

HRESULT TransformFilter::TransformInPlace(IMediaSample* sample)
{
    (void)sample;
    return S_OK;
}

bool TransformFilter::PassesOn(IMediaSample* in)
{
    (void)in;
    return false;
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
        // S_FALSE drops the sample, but upstream gets S_OK, since S_FALSE from Receive would tell
        // it to stop sending.
        return hr == S_OK ? m_output->Deliver(sample) : S_OK;
    }
    if (PassesOn(sample))
        return m_output->Deliver(sample);
    ComPtr<IMediaSample> out;
    HRESULT hr = m_output->GetDeliveryBuffer(&out);
    // Returned without Fail: a decommitted allocator refuses buffers during an ordinary stop, and
    // that must not be posted as a streaming error.
    if (FAILED(hr))
        return hr;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    hr = sample->GetTime(&start, &stop);
    // S_OK means both times are valid, another success code only the start. On failure no time is
    // set.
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
