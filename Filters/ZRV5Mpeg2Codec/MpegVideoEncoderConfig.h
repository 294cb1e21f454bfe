#pragma once
// The MPEG-1/MPEG-2 video encoder's classes and its private interface,
// shared by the module and its callers.

#include "Platform/Com/Unknown.h"

inline constexpr CLSID CLSID_Zrv5MpegVideoEncoder = {
    0x04AD00DC, 0xD809, 0x4AC4, {0xA4, 0xBE, 0xA7, 0x5A, 0x2F, 0xF3, 0x1A, 0x00}};
// The settings' encoder identifier; the same encoder.
inline constexpr CLSID CLSID_Zrv5MpegVideoCodec = {
    0x04AD00DC, 0xD809, 0x4AC4, {0xA4, 0xBE, 0xA7, 0x5A, 0x2F, 0xF3, 0x1A, 0x03}};
inline constexpr IID IID_IMpegVideoEncoderConfig = {
    0x2B94C689, 0x741E, 0x4587, {0x8F, 0x7B, 0x47, 0xFE, 0xC3, 0xFF, 0x09, 0x04}};

// Profile and level codes as MPEG-2's profile_and_level_indication gives them.
inline constexpr INT MPEG2_PROFILE_HIGH = 1;
inline constexpr INT MPEG2_PROFILE_MAIN = 4;
inline constexpr INT MPEG2_PROFILE_SIMPLE = 5;
inline constexpr INT MPEG2_LEVEL_HIGH = 4;
inline constexpr INT MPEG2_LEVEL_HIGH_1440 = 6;
inline constexpr INT MPEG2_LEVEL_MAIN = 8;
inline constexpr INT MPEG2_LEVEL_LOW = 10;

// Rate control: constant (the VBV buffer never over- or underflows at the
// bit rate), variable (peaks up to twice the bit rate), average (no peak limit).
inline constexpr INT MPEG_RATE_CBR = 1;
inline constexpr INT MPEG_RATE_VBR = 2;
inline constexpr INT MPEG_RATE_ABR = 3;

struct IMpegVideoEncoderConfig : IUnknown {
    // 1 MPEG-1, 2 MPEG-2 (the start). Changes the output type, so refused
    // while the output is connected (VFW_E_ALREADY_CONNECTED).
    STDMETHOD(SetMpegVersion)(INT version) PURE;
    STDMETHOD(GetMpegVersion)(INT* version) PURE;
    // MPEG-2 only: one of the MPEG2_PROFILE_ codes (Main at the start).
    STDMETHOD(SetProfile)(INT profile) PURE;
    STDMETHOD(GetProfile)(INT* profile) PURE;
    // MPEG-2 only: one of the MPEG2_LEVEL_ codes (Main at the start).
    STDMETHOD(SetLevel)(INT level) PURE;
    STDMETHOD(GetLevel)(INT* level) PURE;
    // kbit/s, 8..80000; 4000 at the start.
    STDMETHOD(SetBitRate)(INT kilobits) PURE;
    STDMETHOD(GetBitRate)(INT* kilobits) PURE;
    // Pictures from one I or P picture to the next, 1..8 (1: no B pictures); 3 at the start.
    STDMETHOD(SetIPDistance)(INT distance) PURE;
    STDMETHOD(GetIPDistance)(INT* distance) PURE;
    // Pictures from one I picture to the next, 1..300; 15 at the start.
    STDMETHOD(SetGopLength)(INT pictures) PURE;
    STDMETHOD(GetGopLength)(INT* pictures) PURE;
    // Not used; E_NOTIMPL.
    STDMETHOD(Reserved15)() PURE;
    STDMETHOD(Reserved16)() PURE;
    STDMETHOD(Reserved17)() PURE;
    STDMETHOD(Reserved18)() PURE;
    STDMETHOD(Reserved19)() PURE;
    STDMETHOD(Reserved20)() PURE;
    STDMETHOD(Reserved21)() PURE;
    STDMETHOD(Reserved22)() PURE;
    // One of the MPEG_RATE_ modes; MPEG_RATE_CBR at the start.
    STDMETHOD(SetRateControl)(INT mode) PURE;
    STDMETHOD(GetRateControl)(INT* mode) PURE;

protected:
    ~IMpegVideoEncoderConfig() = default;
};
