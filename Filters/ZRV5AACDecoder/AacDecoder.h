#pragma once
// The AAC decoder: AAC (raw or ADTS) to PCM.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/DecoderFilter.h"

inline constexpr CLSID CLSID_VxAacDecoder = {
    0x717CDBC7, 0xBBE3, 0x4580, {0xB7, 0x42, 0x8E, 0x4A, 0x60, 0xE7, 0xC1, 0xB9}};

class AacDecoder final : public Media::DecoderFilter {
public:
    AacDecoder();

private:
    ModuleObjectToken m_token;
};
