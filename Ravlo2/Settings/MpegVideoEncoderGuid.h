#pragma once
// One encoder serves MPEG-1 and MPEG-2 video.

#include "Platform/Win32/WinTypes.h"

inline constexpr GUID kMpegVideoEncoderGuid = {
    0x04AD00DC, 0xD809, 0x4AC4, {0xA4, 0xBE, 0xA7, 0x5A, 0x2F, 0xF3, 0x1A, 0x03}};
