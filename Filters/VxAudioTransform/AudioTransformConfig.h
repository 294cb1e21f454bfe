#pragma once
// The audio format transformer's class and its private interface, shared by
// the module and the engine's audio chain.

#include "Platform/Com/Unknown.h"
#include "Platform/DirectShow/Interfaces/MediaTypes.h"

inline constexpr CLSID CLSID_VxAudioTransform = {
    0x32742DA4, 0xD60B, 0x434F, {0xAB, 0xB6, 0xC0, 0x43, 0x42, 0x5B, 0xAD, 0xDE}};
inline constexpr IID IID_IAudioTransformOutput = {
    0x370F66FF, 0x9AD5, 0x408C, {0xBD, 0xFF, 0x13, 0x21, 0xC5, 0x86, 0x06, 0xCD}};

struct IAudioTransformOutput : IUnknown {
    // Not used; E_NOTIMPL.
    STDMETHOD(Reserved3)() PURE;
    // The type the output offers and connects with: 16-bit PCM of 1 to 8
    // channels (E_POINTER for NULL, VFW_E_TYPE_NOT_ACCEPTED for anything
    // else). Once the output is connected only its own type is taken
    // (VFW_E_ALREADY_CONNECTED otherwise).
    STDMETHOD(SetOutputType)(AM_MEDIA_TYPE* type) PURE;

protected:
    ~IAudioTransformOutput() = default;
};
