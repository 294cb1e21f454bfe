#pragma once
// The DVD LPCM decoder: DVD linear PCM (big-endian, 16 to 24 bits) to 16-bit PCM.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/DecoderFilter.h"

inline constexpr CLSID CLSID_VxLpcmDecoder = {
    0xA0669B00, 0x1458, 0x4A68, {0xBD, 0x50, 0x2C, 0x43, 0x46, 0x53, 0xB4, 0x12}};

class LpcmDecoder final : public Media::DecoderFilter {
public:
    LpcmDecoder();

private:
    ModuleObjectToken m_token;
};
