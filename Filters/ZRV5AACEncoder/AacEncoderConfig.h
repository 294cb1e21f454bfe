#pragma once
// The AAC encoder's class and its private interface, shared by the module
// and its callers.

#include "Platform/Com/Unknown.h"

inline constexpr CLSID CLSID_ZRV5AacEncoder = {
    0x7F78FC39, 0x912A, 0x4875, {0xAA, 0x01, 0xAF, 0x00, 0xA3, 0xC4, 0x73, 0x17}};
inline constexpr IID IID_AacEncoderConfig = {
    0x4F464646, 0x6397, 0x40AC, {0xAF, 0xFF, 0x66, 0x4E, 0x1A, 0x0A, 0xAB, 0x38}};

// Slots 3 to 11, 13 to 15 and 17 are held for callers that number the
// methods; they answer E_NOTIMPL.
struct AacEncoderConfig : IUnknown {
    STDMETHOD(Reserved3)() PURE;
    STDMETHOD(Reserved4)() PURE;
    STDMETHOD(Reserved5)() PURE;
    STDMETHOD(Reserved6)() PURE;
    STDMETHOD(Reserved7)() PURE;
    STDMETHOD(Reserved8)() PURE;
    STDMETHOD(Reserved9)() PURE;
    STDMETHOD(Reserved10)() PURE;
    STDMETHOD(Reserved11)() PURE;
    // Average bit rate in bit/s; ends quality mode. E_INVALIDARG when the
    // encoder refuses it for the connected rate and channels.
    STDMETHOD(SetBitrate)(INT bitsPerSecond) PURE;
    STDMETHOD(Reserved13)() PURE;
    STDMETHOD(Reserved14)() PURE;
    STDMETHOD(Reserved15)() PURE;
    // Quality mode, 1 .. 100 (100 the best); E_INVALIDARG outside.
    STDMETHOD(SetQuality)(INT quality) PURE;
    STDMETHOD(Reserved17)() PURE;
    // Peak bit rate; only -1 (no peak limit) is possible, anything else
    // gives E_NOTIMPL.
    STDMETHOD(SetPeakBitrate)(INT bitsPerSecond) PURE;

protected:
    ~AacEncoderConfig() = default;
};
