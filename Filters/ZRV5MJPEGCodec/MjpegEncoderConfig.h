#pragma once
// The MJPEG encoder's class and its private interface, shared by the module
// and its callers.

#include "Platform/Com/Unknown.h"

inline constexpr CLSID CLSID_Zrv5MjpegEncoder = {
    0xADE6ED54, 0x8EB4, 0x4157, {0xBC, 0x77, 0x18, 0xD4, 0xC1, 0xD2, 0x6D, 0x87}};
inline constexpr IID IID_IMjpegEncoderConfig = {
    0xE402F7B4, 0x4A08, 0x4B87, {0xAF, 0x33, 0xEC, 0x9E, 0xF7, 0xD9, 0xEC, 0xE4}};

// Rate modes: the finest constant quality, or the bit rate of SetBitRate on average.
inline constexpr INT MJPEG_RATE_QUALITY = 0;
inline constexpr INT MJPEG_RATE_BITRATE = 1;

struct IMjpegEncoderConfig : IUnknown {
    // Not used; E_NOTIMPL.
    STDMETHOD(Reserved3)() PURE;
    STDMETHOD(Reserved4)() PURE;
    // MJPEG_RATE_QUALITY (the start) or MJPEG_RATE_BITRATE; E_INVALIDARG otherwise.
    STDMETHOD(SetRateMode)(INT mode) PURE;
    STDMETHOD(GetRateMode)(INT* mode) PURE;
    // kbit/s, 1..500000 (E_INVALIDARG otherwise); 2000 at the start.
    STDMETHOD(SetBitRate)(INT kilobits) PURE;
    STDMETHOD(GetBitRate)(INT* kilobits) PURE;

protected:
    ~IMjpegEncoderConfig() = default;
};
