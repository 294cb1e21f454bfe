#pragma once
// "VX AMR Encoder": 8 kHz mono 16-bit PCM to AMR-NB at 12.2 kbit/s, one
// 20 ms frame per output sample, coded on the upstream thread inside
// Receive. Output times count frames from the first input sample's start
// after each start or flush.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5AMREncoder/AmrNbCoder.h"
#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/InputPin.h"
#include "Platform/DirectShow/Base/OutputPin.h"

#include <memory>
#include <mutex>

class AmrEncoderFilter final : public FilterBase {
public:
    AmrEncoderFilter();

protected:
    HRESULT OnActive() override;
    void OnInactive() override;

private:
    class Input;
    class Output;

    HRESULT Receive(IMediaSample* sample);
    HRESULT EndOfInputStream();
    HRESULT EndInputFlush();
    HRESULT DeliverFrame(const BYTE* frame, size_t size, LONGLONG index);
    HRESULT Fail(HRESULT hr);

    Input* m_input;
    Output* m_output;
    // Streaming state: the upstream thread codes under it, state changes replace it.
    std::mutex m_streamLock;
    std::unique_ptr<Amr::NbCoder> m_coder;
    bool m_anchored = false;
    REFERENCE_TIME m_anchor = 0;
    ModuleObjectToken m_token;
};
