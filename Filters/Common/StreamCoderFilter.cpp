/*
 * Runs a derived filter's coder between one input and one output pin. Each sample passes from the
 * input pin through the coder, which delivers its results downstream before the receive call
 * returns. The stream lock keeps coding apart from starts, stops, flushes and segment changes that
 * replace or depend on coder state. End of stream drains the coder first, so the last pieces go
 * out ahead of the end mark.
 */
#include "Filters/Common/StreamCoderFilter.h"

#include "Platform/DirectShow/Base/SampleBytes.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

StreamCoderFilter::StreamCoderFilter(REFCLSID clsid) : FilterBase(clsid)
{
    // The input pin is made first because the output pin's constructor takes it.
    m_input = AddPin(std::make_unique<ForwardingInputPin<StreamCoderFilter>>(this));
    m_output = AddPin(std::make_unique<ForwardingOutputPin<StreamCoderFilter>>(this, m_input));
}

// The output's types follow the input's.
HRESULT StreamCoderFilter::InputConnected(const MediaType&)
{
    m_output->MediaTypesChanged();
    return S_OK;
}

void StreamCoderFilter::InputDisconnected()
{
    m_output->MediaTypesChanged();
}

HRESULT StreamCoderFilter::OnActive()
{
    std::lock_guard lock(m_streamLock);
    // A start begins with no coder and no anchor. With a pin unconnected the start still succeeds,
    // and the coder simply stays closed.
    CloseCoder();
    m_anchored = false;
    if (!m_input->IsConnected() || !m_output->IsConnected())
        return S_OK;
    return OpenCoder();
}

void StreamCoderFilter::OnInactive()
{
    // Waits for a sample being coded to finish before its coder is closed.
    std::lock_guard lock(m_streamLock);
    CloseCoder();
}

HRESULT StreamCoderFilter::ReceiveInput(IMediaSample* sample)
{
    if (!m_output->IsConnected())
        return VFW_E_NOT_CONNECTED;
    std::lock_guard lock(m_streamLock);
    // The coder is closed after a stop or an end of stream; samples are refused until a start or a
    // flush opens it again.
    if (!IsCoderOpen())
        return VFW_E_WRONG_STATE;
    if (!m_anchored) {
        REFERENCE_TIME start = 0;
        REFERENCE_TIME stop = 0;
        // A sample without a time anchors the stream at 0. The anchor is set before Code runs, so
        // the derived filter can already count from it.
        m_anchor = SUCCEEDED(sample->GetTime(&start, &stop)) ? start : 0;
        m_anchored = true;
    }
    const BYTE* data = nullptr;
    LONG length = 0;
    HRESULT hr = SampleBytes(sample, &data, &length);
    if (FAILED(hr))
        return hr;
    HRESULT delivery = S_OK;
    hr = Code(data, static_cast<size_t>(length), &delivery);
    // Checked before the coder's own result, so a refusal downstream is not reported as a coding
    // error.
    if (FAILED(delivery))
        return delivery;
    if (FAILED(hr)) {
        ReportStreamingError(hr);
        m_output->DeliverEndOfStream();
        return hr;
    }
    return S_OK;
}

HRESULT StreamCoderFilter::EndOfInputStream()
{
    {
        std::lock_guard lock(m_streamLock);
        if (IsCoderOpen() && m_output->IsConnected()) {
            HRESULT delivery = S_OK;
            const HRESULT hr = FinishCoding(&delivery);
            // Closed even when draining failed, so no later sample reaches a finished coder.
            CloseCoder();
            if (FAILED(hr) && SUCCEEDED(delivery))
                ReportStreamingError(hr);
        }
    }
    return m_output->DeliverEndOfStream();
}

HRESULT StreamCoderFilter::BeginInputFlush()
{
    // Takes no stream lock: the upstream thread may hold it while blocked in a delivery that this
    // very flush has to release.
    return m_output->DeliverBeginFlush();
}

HRESULT StreamCoderFilter::EndInputFlush()
{
    {
        std::lock_guard lock(m_streamLock);
        // Data after a flush may start at another time, so the next sample sets a new anchor.
        // Reopening the coder drops what it held from before the flush; a stopped filter leaves
        // the opening to OnActive.
        m_anchored = false;
        if (m_input->IsConnected() && m_output->IsConnected() && State() != State_Stopped) {
            const HRESULT hr = OpenCoder();
            if (FAILED(hr))
                return hr;
        }
    }
    return m_output->DeliverEndFlush();
}

HRESULT StreamCoderFilter::InputNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    {
        // A stop at the largest time is the usual way to say "to the end".
        constexpr REFERENCE_TIME unbounded = 0x7FFFFFFFFFFFFFFF;
        std::lock_guard lock(m_streamLock);
        // A segment from 10,000,000 to 30,000,000 gives 20,000,000; a stop at or before the start
        // counts as unbounded and gives -1.
        m_segmentLength = stop > start && stop != unbounded ? stop - start : -1;
    }
    return m_output->DeliverNewSegment(start, stop, rate);
}
