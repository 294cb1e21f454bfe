#pragma once
// Picture sizes are kept to multiples of the alignment: a remainder above
// half the alignment rounds up, one of half or less rounds down.

#include "Platform/Win32/WinTypes.h"

inline constexpr LONG RAVLO_PICTURE_ALIGNMENT = 4;

inline LONG AlignPictureSize(LONG value, LONG alignment)
{
    if (alignment < 1)
        return value;
    const LONG remainder = value % alignment;
    return remainder > alignment / 2 ? value + (alignment - remainder) : value - remainder;
}
