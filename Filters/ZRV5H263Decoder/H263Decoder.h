#pragma once
// The H.263 decoder: H.263 and Sorenson H.263 (FLV1) video.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/DecoderFilter.h"

inline constexpr CLSID CLSID_VxH263Decoder = {
    0xFE3AC0B3, 0xEE36, 0x49E7, {0x9B, 0x11, 0x95, 0x2E, 0xF0, 0x38, 0xFC, 0x20}};

class H263Decoder final : public Media::DecoderFilter {
public:
    H263Decoder();

private:
    ModuleObjectToken m_token;
};
