#pragma once
// The ZRV5 video decoder: MPEG-4 part 2 video under any of the FOURCCs the
// engine hands it (DivX, XviD, 3ivx, MP4V, ...), the DivX 3 family included.
// Its configuration block (48 bytes) is kept and read back; decoding does
// not depend on it.

#include "Filters/Common/FilterModule.h"
#include "Filters/zrv5_dshow/Zrv5Configuration.h"
#include "Media/Filters/DecoderFilter.h"

#include <array>
#include <mutex>

inline constexpr CLSID CLSID_Zrv5VideoDecoder = {
    0x4444BBA8, 0x4D61, 0x492B, {0xB6, 0x50, 0xEE, 0x19, 0xB5, 0xE6, 0x98, 0x21}};

inline constexpr ULONG ZRV5_DECODER_BLOCK_SIZE = 48;

class Zrv5VideoDecoder final : public Media::DecoderFilter, public IZrv5Configuration {
public:
    Zrv5VideoDecoder();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return DecoderFilter::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return DecoderFilter::Release(); }

    // E_POINTER without a block, E_INVALIDARG for another code or version.
    STDMETHODIMP ExchangeParameters(INT code, void* block, INT reserved) override;

    // The FOURCCs of MPEG-4 part 2 video it takes.
    static bool IsMpeg4FourCC(DWORD fourcc);

private:
    std::mutex m_blockLock;
    std::array<BYTE, ZRV5_DECODER_BLOCK_SIZE> m_block{};
    ModuleObjectToken m_token;
};
