#pragma once
// The video resizer's class and its private interfaces, shared by the module
// and the engine's video chain. Slots named ReservedN keep later methods at
// their numbers; they answer E_NOTIMPL.

#include "Platform/Com/Unknown.h"

inline constexpr CLSID CLSID_VxVideoResizer = {
    0x36CDCBAE, 0x918B, 0x4F8F, {0xB2, 0x39, 0xE5, 0x7B, 0xD7, 0x3D, 0xC9, 0xEC}};
inline constexpr IID IID_IVideoResizer = {
    0xBE5C7771, 0xB87C, 0x4A38, {0x82, 0xEB, 0x90, 0x2A, 0xAA, 0x0B, 0x58, 0x4D}};
inline constexpr IID IID_IVideoResizerAspect = {
    0xBE5C7771, 0xB87C, 0x4A38, {0x82, 0xEB, 0x90, 0x2A, 0xAA, 0x0B, 0x58, 0x4E}};

// Scaler kernels.
constexpr INT RESIZER_ENHANCE_FAST = 1;
constexpr INT RESIZER_ENHANCE_BICUBIC = 2;
constexpr INT RESIZER_ENHANCE_NEAREST = 3;
constexpr INT RESIZER_ENHANCE_SPLINE16 = 4;
constexpr INT RESIZER_ENHANCE_SPLINE32 = 5;
constexpr INT RESIZER_ENHANCE_LANCZOS3 = 6;
constexpr INT RESIZER_ENHANCE_BALANCED = 7;
constexpr INT RESIZER_ENHANCE_BEST = 8;
constexpr INT RESIZER_ENHANCE_ODU = 9;

// How the picture fills the output. Letterbox and cut leave black bars;
// stretch borders keeps the middle half of the picture at its aspect and
// stretches the outer quarters over the rest.
constexpr INT RESIZER_MODE_STRETCH = 0;
constexpr INT RESIZER_MODE_LETTERBOX = 1;
constexpr INT RESIZER_MODE_STRETCH_BORDERS = 2;
constexpr INT RESIZER_MODE_CUT = 3;
constexpr INT RESIZER_MODE_PAN_SCAN = 4;

// Display aspect of the output: square pixels, 4:3, 16:9, 2.21:1.
constexpr INT RESIZER_ASPECT_SQUARE = 0;
constexpr INT RESIZER_ASPECT_4_3 = 1;
constexpr INT RESIZER_ASPECT_16_9 = 3;
constexpr INT RESIZER_ASPECT_221_100 = 4;

// Every setter works while the output is unconnected; once it is, only a
// call that changes nothing succeeds (VFW_E_ALREADY_CONNECTED otherwise).
// Values out of range give E_INVALIDARG.
struct IVideoResizer : IUnknown {
    // RESIZER_ENHANCE_*; RESIZER_ENHANCE_FAST until set.
    STDMETHOD(SetEnhanceMode)(INT mode) PURE;
    STDMETHOD(Reserved4)() PURE;
    // RESIZER_MODE_*; RESIZER_MODE_STRETCH until set.
    STDMETHOD(SetResizeMode)(INT mode) PURE;
    STDMETHOD(Reserved6)() PURE;
    // Output size in pixels, up to 16384; 0 keeps the input's width or height.
    STDMETHOD(SetOutputSize)(INT width, INT height) PURE;
    STDMETHOD(Reserved8)() PURE;
    STDMETHOD(Reserved9)() PURE;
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
    // 1 resizes (the default); 0 keeps the input's size and only converts.
    STDMETHOD(SetResizing)(INT on) PURE;

protected:
    ~IVideoResizer() = default;
};

struct IVideoResizerAspect : IUnknown {
    STDMETHOD(Reserved3)() PURE;
    STDMETHOD(Reserved4)() PURE;
    STDMETHOD(Reserved5)() PURE;
    STDMETHOD(Reserved6)() PURE;
    STDMETHOD(Reserved7)() PURE;
    STDMETHOD(Reserved8)() PURE;
    STDMETHOD(Reserved9)() PURE;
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
    STDMETHOD(Reserved21)() PURE;
    STDMETHOD(Reserved22)() PURE;
    STDMETHOD(Reserved23)() PURE;
    STDMETHOD(Reserved24)() PURE;
    // RESIZER_ASPECT_*: the display aspect the output is framed for and
    // carries in its FORMAT_VideoInfo2 type; square pixels until set.
    STDMETHOD(SetMpegAspectCode)(INT code) PURE;

protected:
    ~IVideoResizerAspect() = default;
};
