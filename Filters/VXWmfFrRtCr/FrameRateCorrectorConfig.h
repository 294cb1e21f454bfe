#pragma once
// The frame-rate corrector's class and its private interface, shared by the
// module and the engine's video chain.

#include "Platform/Com/Unknown.h"

inline constexpr CLSID CLSID_VxFrameRateCorrector = {
    0x40639AF9, 0x5E14, 0x4B33, {0xAF, 0x60, 0xE8, 0x95, 0xAA, 0x26, 0x55, 0x4E}};
inline constexpr IID IID_IFrameRateCorrector = {
    0x12DC17FC, 0x7BD0, 0x4A36, {0xB5, 0x68, 0x5E, 0x2B, 0x06, 0x16, 0x30, 0xD0}};

struct IFrameRateCorrector : IUnknown {
    // Frames per second of the output, 0.1 to 1000 (E_INVALIDARG otherwise).
    // Only while the output is unconnected (VFW_E_ALREADY_CONNECTED).
    STDMETHOD(SetOutputFrameRate)(double framesPerSecond) PURE;

protected:
    ~IFrameRateCorrector() = default;
};
