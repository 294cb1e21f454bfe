#pragma once
// The ADPCM codec's class and its private interface, shared by the module
// and its callers.

#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/Com/Unknown.h"

inline constexpr CLSID CLSID_VxAdpcmCodec = {
    0x6B2EBB90, 0xADAA, 0x432D, {0x90, 0xCE, 0xDE, 0xEA, 0x62, 0xE0, 0x5D, 0xAE}};
inline constexpr IID IID_AdpcmCodecConfig = {
    0x529A3EC4, 0x3397, 0x415D, {0xB8, 0x73, 0x23, 0xA2, 0x65, 0x55, 0x6F, 0xCA}};

constexpr WORD WAVE_FORMAT_IMA_ADPCM = 0x0011;
constexpr WORD WAVE_FORMAT_G726_ADPCM = 0x0045;

struct AdpcmCodecConfig : IUnknown {
    // Turns the filter into an encoder to WAVE_FORMAT_IMA_ADPCM or
    // WAVE_FORMAT_G726_ADPCM (E_INVALIDARG for other tags). Only while no pin
    // is connected (VFW_E_ALREADY_CONNECTED).
    STDMETHOD(SetEncoderFormat)(INT formatTag) PURE;
    // Not used; E_NOTIMPL.
    STDMETHOD(Reserved4)() PURE;
    // Fills out with the ADPCM format in describes (its tag, channels, rate;
    // for G.726 its bits per sample, 4 when out of 2..5): block alignment,
    // bytes per second, bits per sample and, for IMA ADPCM, the samples per
    // block in the 2 extra bytes, which out must have room for (its cbSize).
    // in and out may be the same block.
    STDMETHOD(CompleteFormat)(WAVEFORMATEX* in, WAVEFORMATEX* out) PURE;

protected:
    ~AdpcmCodecConfig() = default;
};
