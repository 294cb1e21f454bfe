/*
 * Rescales timestamps in both directions through av_rescale_q, which rounds to the nearest unit.
 */
#pragma once
// Conversions between FFmpeg time bases and DirectShow's 100-ns units.

#include "Platform/Win32/WinTypes.h"

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/mathematics.h>
}

namespace Media {

inline constexpr LONGLONG UNITS_PER_SECOND = 10'000'000;
inline constexpr AVRational REFERENCE_TIME_BASE = {1, 10'000'000};

// A value of 90000 in a 1/90000 time base becomes 10000000, one second.
inline REFERENCE_TIME ToReferenceTime(int64_t value, AVRational timeBase)
{
    return av_rescale_q(value, timeBase, REFERENCE_TIME_BASE);
}

// In a 1/30 time base, 333667 comes to 1.001 and is rounded to 1.
inline int64_t FromReferenceTime(REFERENCE_TIME value, AVRational timeBase)
{
    return av_rescale_q(value, REFERENCE_TIME_BASE, timeBase);
}

} // namespace Media
