#pragma once
// The AMR encoder's class, for the module and its callers. It has no
// private interface: it always codes 12.2 kbit/s.

#include "Platform/Com/Unknown.h"

inline constexpr CLSID CLSID_ZRV5AmrEncoder = {
    0xBCEB276C, 0x1F69, 0x4DBF, {0xBC, 0xBF, 0x19, 0x40, 0xA3, 0x5E, 0x86, 0x29}};
