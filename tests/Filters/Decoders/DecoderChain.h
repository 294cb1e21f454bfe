#pragma once
// A pusher, a decoder and a recorder connected outside any graph, put into
// the running state and fed from the test's thread.

#include "PacketPusher.h"
#include "SampleRecorder.h"

#include "Platform/Com/ComPtr.h"

#include <string>

namespace DecoderTest {

class DecoderChain {
public:
    DecoderChain(const std::string& path, AVMediaType kind, REFCLSID decoder, REFGUID subtype = GUID_NULL,
                 REFGUID formattype = GUID_NULL);
    ~DecoderChain();

    // Decoder created and both connections made.
    HRESULT Status() const { return m_status; }
    HRESULT Run();
    HRESULT Stop();

    PacketPusher& Pusher() { return *m_pusher; }
    SampleRecorder& Recorder() { return *m_recorder; }
    IBaseFilter* Decoder() const { return m_decoder.Get(); }
    IPin* DecoderIn() const;
    IPin* DecoderOut() const;

private:
    ComPtr<PacketPusher> m_pusher;
    ComPtr<IBaseFilter> m_decoder;
    ComPtr<SampleRecorder> m_recorder;
    HRESULT m_status = E_FAIL;
};

// The decoder filter's pins, in enumeration order per direction.
ComPtr<IPin> PinOf(IBaseFilter* filter, PIN_DIRECTION direction, size_t index = 0);

} // namespace DecoderTest
