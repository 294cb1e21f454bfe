#pragma once
// The AVI decompressor: any compressed AVI video (FORMAT_VideoInfo) that
// libavcodec decodes. Uncompressed pictures are refused, so that intelligent
// connect never puts it in as a mere converter.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/DecoderFilter.h"

inline constexpr CLSID CLSID_AVIDec = {0xCF49D4E0, 0x1115, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};

class AviDecompressor final : public Media::DecoderFilter {
public:
    AviDecompressor();

private:
    ModuleObjectToken m_token;
};
