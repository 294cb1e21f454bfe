#pragma once
// "ZRV5 Video Encoder": pictures to MPEG-4 part 2 under the block's FOURCC,
// at a bit rate or a fixed quantiser, with B-frames, quarter-pel, a
// key-frame interval and an output size of its own. In the first pass of
// two it writes the statistics file named in the block, in the second it
// reads it. Blocks are taken only while the filter is stopped, and one the
// encoder cannot open is refused.

#include "Filters/Common/FilterModule.h"
#include "Filters/zrv5_dshow/Zrv5Configuration.h"
#include "Filters/zrv5_dshow/Zrv5EncoderBlock.h"
#include "Media/Filters/VideoEncoderFilter.h"

#include <atomic>

class Zrv5VideoEncoder final : public Media::VideoEncoderFilter, public IZrv5Configuration {
public:
    Zrv5VideoEncoder();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return FilterBase::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return FilterBase::Release(); }

    // Code 3 copies the block out, 5 takes a new one (E_INVALIDARG for a
    // block out of range, VFW_E_WRONG_STATE unless stopped); the block's
    // first word must be 5. E_POINTER without a block.
    STDMETHODIMP ExchangeParameters(INT code, void* block, INT reserved) override;

protected:
    HRESULT MakeVideoSettings(const Media::VideoInput& input, bool trial,
                              Media::EncoderSettings* settings) const override;
    DWORD OutputFourCC() const override;
    int ScalerFlags() const override;

private:
    // Under the filter lock.
    Zrv5EncoderBlock m_block;
    // Follows the block's resize method; read on the streaming thread.
    std::atomic<int> m_scalerFlags;
    ModuleObjectToken m_token;
};
