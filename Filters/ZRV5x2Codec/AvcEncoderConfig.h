#pragma once
// The H.264 encoder's class and its private interface, shared by the module
// and its callers.

#include "Platform/Com/Unknown.h"

inline constexpr CLSID CLSID_Zrv5AvcEncoder = {
    0x872BA198, 0x578D, 0x472D, {0xB9, 0x1A, 0xA2, 0xCD, 0x7F, 0x01, 0x68, 0xC0}};
inline constexpr IID IID_IAvcEncoderConfig = {
    0x872BA198, 0x578D, 0x472D, {0xB9, 0x1A, 0xA2, 0xCD, 0x7F, 0x01, 0x68, 0xC2}};

// Values of the profile's eRateControlMode the encoder knows: one pass at
// iBitrate, or the passes of two (the second at iSecondPassBitrate when set).
inline constexpr LONG AVC_RATE_BITRATE = 0;
inline constexpr LONG AVC_RATE_FIRST_PASS = 300;
inline constexpr LONG AVC_RATE_SECOND_PASS = 400;

struct IAvcEncoderConfig : IUnknown {
    // The whole configuration as the XML text of a ZRV5x2PropertyAVCProfile.
    // E_POINTER without text, E_INVALIDARG for text that is no such profile
    // or asks for what the encoder cannot do, VFW_E_WRONG_STATE unless stopped.
    STDMETHOD(SetProfileText)(BSTR text) PURE;

protected:
    ~IAvcEncoderConfig() = default;
};
