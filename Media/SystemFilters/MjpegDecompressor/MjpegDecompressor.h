#pragma once
// The MJPEG decompressor: Motion JPEG video to uncompressed pictures.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/DecoderFilter.h"

inline constexpr CLSID CLSID_MjpegDec = {0x301056D0, 0x6DFF, 0x11D2, {0x9E, 0xEB, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};

class MjpegDecompressor final : public Media::DecoderFilter {
public:
    MjpegDecompressor();

private:
    ModuleObjectToken m_token;
};
