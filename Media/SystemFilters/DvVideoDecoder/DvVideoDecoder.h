#pragma once
// The DV video decoder: DV pictures (dvsd, dvhd, dvsl) to uncompressed pictures.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/DecoderFilter.h"

inline constexpr CLSID CLSID_DVVideoCodec = {
    0xB1B77C00, 0xC3E4, 0x11CF, {0xAF, 0x79, 0x00, 0xAA, 0x00, 0xB6, 0x7A, 0x42}};

class DvVideoDecoder final : public Media::DecoderFilter {
public:
    DvVideoDecoder();

private:
    ModuleObjectToken m_token;
};
