#pragma once
// The MPEG layer II encoder's class and its private interface, shared by
// the module and its callers.

#include "Platform/Com/Unknown.h"

inline constexpr CLSID CLSID_ZRV5MpegLayer2Encoder = {
    0x4FD8379E, 0x9817, 0x4DBF, {0xA4, 0x98, 0xE0, 0xBB, 0xF1, 0x1C, 0x32, 0x3A}};
inline constexpr IID IID_MpegLayer2EncoderConfig = {
    0xABC40974, 0xCBA6, 0x4CF9, {0x83, 0x10, 0x96, 0xE5, 0x9F, 0xFB, 0xFE, 0x9E}};

// Slots 4, 6, 8 and 10 to 20 are held for callers that number the
// methods; they answer E_NOTIMPL. SetMpegVersion, SetStereoMode and
// SetBitrate give VFW_E_ALREADY_CONNECTED while the output is connected.
struct MpegLayer2EncoderConfig : IUnknown {
    // 1 MPEG-1 (32, 44.1, 48 kHz), 2 MPEG-2 (16, 22.05, 24 kHz): the bit
    // rate table SetBitrate checks against. E_INVALIDARG for other values.
    STDMETHOD(SetMpegVersion)(INT version) PURE;
    STDMETHOD(Reserved4)() PURE;
    // Only 2; E_NOTIMPL for layers 1 and 3, E_INVALIDARG for the rest.
    STDMETHOD(SetLayer)(INT layer) PURE;
    STDMETHOD(Reserved6)() PURE;
    // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono (E_INVALIDARG
    // otherwise); mono codes one channel, the others two.
    STDMETHOD(SetStereoMode)(INT mode) PURE;
    STDMETHOD(Reserved8)() PURE;
    // kbit/s. E_INVALIDARG when the version's table lacks it, or when the
    // connected input's rate belongs to the other version.
    STDMETHOD(SetBitrate)(INT kbps) PURE;
    STDMETHOD(Reserved10)() PURE;
    STDMETHOD(Reserved11)() PURE;
    STDMETHOD(Reserved12)() PURE;
    STDMETHOD(Reserved13)() PURE;
    STDMETHOD(Reserved14)() PURE;
    STDMETHOD(Reserved15)() PURE;
    STDMETHOD(Reserved16)() PURE;
    STDMETHOD(Reserved17)() PURE;
    STDMETHOD(Reserved18)() PURE;
    STDMETHOD(Reserved19)() PURE;
    STDMETHOD(Reserved20)() PURE;
    // 1 CBR, 2 ABR, 3 VBR (E_INVALIDARG otherwise). FFmpeg codes layer II
    // at a constant rate only, so every mode gives the SetBitrate rate.
    STDMETHOD(SetBitrateMode)(INT mode) PURE;

protected:
    ~MpegLayer2EncoderConfig() = default;
};
