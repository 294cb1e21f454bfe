#pragma once
// The Ogg Vorbis encoder's class and its private interface, shared by the
// module and its callers.

#include "Platform/Com/Unknown.h"

inline constexpr CLSID CLSID_VxOggVorbisEncoder = {
    0x7CF9EFA6, 0x4E47, 0x42A5, {0xB0, 0xA4, 0xF8, 0x95, 0xE7, 0x8A, 0xED, 0x73}};
inline constexpr IID IID_VorbisEncoderConfig = {
    0xEC0E4E48, 0x2380, 0x4A1E, {0xA7, 0x47, 0xFE, 0xE2, 0x06, 0x85, 0xC3, 0xA5}};

struct VorbisEncoderConfig : IUnknown {
    // Bit rates in bit/s, -1 for "not set". A quality other than -1, in
    // hundredths of Vorbis's -1 .. 10 scale (-100 .. 1000, 1000 the best),
    // selects quality mode and the rates are ignored; otherwise nominal
    // (required) with an optional hard minimum and maximum. Values
    // libvorbis refuses for the connected rate and channels give
    // E_INVALIDARG; while the output is connected VFW_E_ALREADY_CONNECTED.
    STDMETHOD(SetBitrates)(INT minimum, INT nominal, INT maximum, INT quality) PURE;
    // The values SetBitrates stored, and the rate and channel count the
    // encoder works at (0 before the input is connected).
    STDMETHOD(GetBitrates)(INT* minimum, INT* nominal, INT* maximum, INT* quality, INT* sampleRate,
                           INT* channels) PURE;

protected:
    ~VorbisEncoderConfig() = default;
};
