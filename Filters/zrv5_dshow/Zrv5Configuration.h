#pragma once
// The ZRV5 classes' configuration interface: one call exchanges a
// parameter block, read (code 3) or written (code 5). The block's first
// 32-bit word is its version, 5.

#include "Platform/Com/Unknown.h"

inline constexpr IID IID_IZrv5Configuration = {
    0x4444BBA8, 0x4D61, 0x492B, {0xB6, 0x50, 0xEE, 0x19, 0xB5, 0xE6, 0x98, 0x01}};

inline constexpr INT ZRV5_CONFIGURATION_READ = 3;
inline constexpr INT ZRV5_CONFIGURATION_WRITE = 5;
inline constexpr DWORD ZRV5_CONFIGURATION_VERSION = 5;

struct IZrv5Configuration : IUnknown {
    // reserved is 0.
    STDMETHOD(ExchangeParameters)(INT code, void* block, INT reserved) PURE;

protected:
    ~IZrv5Configuration() = default;
};
