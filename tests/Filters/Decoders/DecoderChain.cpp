/*
 * Connects a packet source, a decoder created through COM and a recording sink pin to pin, then
 * starts and stops them by hand. The constructor makes the connections and keeps the first failure
 * in m_status, so Status must be checked before Run. The destructor stops the filters before it
 * breaks the connections.
 */
#include "DecoderChain.h"

#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

namespace DecoderTest {

ComPtr<IPin> PinOf(IBaseFilter* filter, PIN_DIRECTION direction, size_t index)
{
    const std::vector<ComPtr<IPin>> pins = FilterPins(filter, direction);
    return index < pins.size() ? pins[index] : ComPtr<IPin>();
}

DecoderChain::DecoderChain(const std::string& path, AVMediaType kind, REFCLSID decoder, REFGUID subtype,
                           REFGUID formattype)
    : m_pusher(new PacketPusher(path, kind)), m_recorder(new SampleRecorder(subtype, formattype))
{
    if (!m_pusher->Valid()) {
        m_status = VFW_E_INVALID_FILE_FORMAT;
        return;
    }
    m_status = CoCreateInstance(decoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                m_decoder.ReleaseAndGetVoidAddressOf());
    if (FAILED(m_status))
        return;
    m_status = m_pusher->Out()->Connect(DecoderIn(), &m_pusher->Type());
    if (SUCCEEDED(m_status))
        m_status = DecoderOut()->Connect(m_recorder->In(), nullptr);
}

DecoderChain::~DecoderChain()
{
    Stop();
    if (m_decoder) {
        m_pusher->Out()->Disconnect();
        DecoderIn()->Disconnect();
        DecoderOut()->Disconnect();
        m_recorder->In()->Disconnect();
    }
}

IPin* DecoderChain::DecoderIn() const
{
    // The caller gets no reference of its own; the pin has to be kept alive by the decoder.
    return PinOf(m_decoder, PINDIR_INPUT).Get();
}

IPin* DecoderChain::DecoderOut() const
{
    return PinOf(m_decoder, PINDIR_OUTPUT).Get();
}

HRESULT DecoderChain::Run()
{
    // Downstream filters start first, so each is ready before data can reach it.
    IBaseFilter* const order[] = {m_recorder.Get(), m_decoder.Get(), m_pusher.Get()};
    for (IBaseFilter* filter : order) {
        const HRESULT hr = filter->Run(0);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT DecoderChain::Stop()
{
    HRESULT result = S_OK;
    IBaseFilter* const order[] = {m_recorder.Get(), m_decoder.Get(), m_pusher.Get()};
    for (IBaseFilter* filter : order) {
        // The decoder is null when the constructor gave up early.
        if (!filter)
            continue;
        const HRESULT hr = filter->Stop();
        // Unlike Run, this goes on after a failure and returns the last one.
        if (FAILED(hr))
            result = hr;
    }
    return result;
}

} // namespace DecoderTest
