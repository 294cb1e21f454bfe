#pragma once
// The DTS decoder: DTS coherent acoustics to PCM.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/DecoderFilter.h"

inline constexpr CLSID CLSID_VxDtsDecoder = {
    0xFD18B7DF, 0x14CD, 0x4B33, {0xBC, 0xC1, 0xA1, 0xBD, 0x88, 0x11, 0x55, 0x21}};

class DtsDecoder final : public Media::DecoderFilter {
public:
    DtsDecoder();

private:
    ModuleObjectToken m_token;
};
