#pragma once
// The H.264 decoder of the H.264 codec module.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/DecoderFilter.h"

inline constexpr CLSID CLSID_VxH264Decoder = {
    0x872BA198, 0x578D, 0x472D, {0xB9, 0x1A, 0xA2, 0xCD, 0x7F, 0x01, 0x68, 0xC1}};

class H264Decoder final : public Media::DecoderFilter {
public:
    H264Decoder();

private:
    ModuleObjectToken m_token;
};
