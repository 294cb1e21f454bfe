/*
 * Defines the COM interface through which callers set and read the AC3 decoder's processing
 * values.
 */
#pragma once
// The AC3 decoder's processing interface. Slots 3 to 13, 16 to 20, 22 and
// 24 exist for the layout only.

#include "Platform/Com/Unknown.h"

inline constexpr IID IID_IAc3Processing = {
    0xE4539501, 0xC609, 0x46EA, {0xAD, 0x2A, 0x0E, 0x97, 0x00, 0x24, 0x56, 0x83}};

// IUnknown takes slots 0 to 2, so GetLevels falls on 14, SetGain on 15, SetAutoGain on 21,
// SetNormalize on 23 and GetStatus on 25. Adding, removing or reordering a method would make
// existing callers hit the wrong slot.
struct IAc3Processing : IUnknown {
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
    STDMETHOD(GetLevels)(double* first, double* second) PURE;
    STDMETHOD(SetGain)(double gain) PURE;
    STDMETHOD(Reserved16)() PURE;
    STDMETHOD(Reserved17)() PURE;
    STDMETHOD(Reserved18)() PURE;
    STDMETHOD(Reserved19)() PURE;
    STDMETHOD(Reserved20)() PURE;
    STDMETHOD(SetAutoGain)(INT enabled) PURE;
    STDMETHOD(Reserved22)() PURE;
    STDMETHOD(SetNormalize)(INT enabled) PURE;
    STDMETHOD(Reserved24)() PURE;
    STDMETHOD(GetStatus)(BYTE* flag, double* first, double* second) PURE;

protected:
    // Protected, so nobody can delete through the interface, and non-virtual, so it adds no slot.
    ~IAc3Processing() = default;
};
