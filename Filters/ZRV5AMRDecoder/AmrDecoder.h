#pragma once
// The AMR decoder: AMR narrow-band and wide-band speech to PCM.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/DecoderFilter.h"

inline constexpr CLSID CLSID_VxAmrDecoder = {
    0xBCEB672C, 0x1F69, 0x4DBF, {0xBC, 0xBF, 0x19, 0x40, 0xA3, 0x5E, 0x86, 0x29}};

class AmrDecoder final : public Media::DecoderFilter {
public:
    AmrDecoder();

private:
    ModuleObjectToken m_token;
};
