#pragma once
// The volume normaliser's class and its private interface, shared by the
// module and the engine's audio chain.

#include "Platform/Com/Unknown.h"

inline constexpr CLSID CLSID_VxAudioNormalizer = {
    0xF6B16EDA, 0x47C9, 0x4E81, {0xA4, 0x41, 0x49, 0x2A, 0x33, 0x94, 0x60, 0x4A}};
inline constexpr IID IID_IAudioNormalizerLevel = {
    0x0F8F46E1, 0xFD06, 0x47A2, {0xBA, 0x33, 0x1C, 0x5C, 0xF1, 0x77, 0x0E, 0x16}};

struct IAudioNormalizerLevel : IUnknown {
    // Not used; E_NOTIMPL.
    STDMETHOD(Reserved3)() PURE;
    // Volume in percent of the input, 0 to 500 (E_INVALIDARG otherwise);
    // 100 until set. Takes effect from the next sample.
    STDMETHOD(SetLevel)(INT percent) PURE;

protected:
    ~IAudioNormalizerLevel() = default;
};
