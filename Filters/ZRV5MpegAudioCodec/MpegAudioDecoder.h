#pragma once
// The MPEG audio decoder of the MPEG audio codec module: layers 1 to 3.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/DecoderFilter.h"

inline constexpr CLSID CLSID_VxMpegAudioDecoder = {
    0x56AABF11, 0x9BAA, 0x43A4, {0x8B, 0x31, 0x79, 0x3B, 0xF1, 0xD4, 0x2B, 0xC1}};

class MpegAudioDecoder final : public Media::DecoderFilter {
public:
    MpegAudioDecoder();

private:
    ModuleObjectToken m_token;
};
