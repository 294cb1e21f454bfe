/*
 * Checks two Windows calls against their POSIX counterparts. What _controlfp sets is read back
 * through fegetexcept and fegetround, so the real floating-point state must change and not just a
 * stored word; GetLocalTime is compared with localtime_r.
 */
#include <gtest/gtest.h>
#include <fenv.h>

#include <ctime>

#include "Platform/Win32/FloatControl.h"
#include "Platform/Win32/LocalTime.h"

namespace {

TEST(FloatControlTest, MaskingAllExceptionsDisablesEveryTrap)
{
    // A mask of 0 changes nothing, so this only reads the current word.
    const unsigned int saved = _controlfp(0, 0);
    EXPECT_EQ(_controlfp(0x8001F, 0x8001F) & _MCW_EM, _MCW_EM);
    EXPECT_EQ(fegetexcept(), 0);

    // A set bit masks an exception, so clearing this one bit turns on the trap for division by
    // zero alone.
    const unsigned int unmasked = _controlfp(0, _EM_ZERODIVIDE);
    EXPECT_EQ(unmasked & _EM_ZERODIVIDE, 0u);
    EXPECT_EQ(unmasked & _EM_OVERFLOW, _EM_OVERFLOW);
    EXPECT_EQ(fegetexcept(), FE_DIVBYZERO);

    EXPECT_EQ(_controlfp(_RC_CHOP, _MCW_RC) & _MCW_RC, _RC_CHOP);
    EXPECT_EQ(fegetround(), FE_TOWARDZERO);

    // The floating-point state outlives the test, so a trap or rounding mode left on would affect
    // later tests on this thread.
    _controlfp(saved, _MCW_EM | _MCW_RC);
    EXPECT_EQ(fegetexcept(), 0);
    EXPECT_EQ(fegetround(), FE_TONEAREST);
    EXPECT_EQ(_controlfp(0, 0) & _MCW_PC, _PC_53);
}

TEST(LocalTimeTest, MatchesTheLocalCalendar)
{
    SYSTEMTIME now{};
    tm before{};
    tm after{};
    // Readings before and after enclose the call. If both fall in the same minute, every field
    // down to the minute must agree with the first.
    const time_t start = time(nullptr);
    localtime_r(&start, &before);
    GetLocalTime(&now);
    const time_t end = time(nullptr);
    localtime_r(&end, &after);
    if (before.tm_min != after.tm_min)
        GTEST_SKIP() << "the minute changed during the test";
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
    EXPECT_EQ(now.wYear, before.tm_year + 1900);
    EXPECT_EQ(now.wMonth, before.tm_mon + 1);
    EXPECT_EQ(now.wDay, before.tm_mday);
    EXPECT_EQ(now.wDayOfWeek, before.tm_wday);
    EXPECT_EQ(now.wHour, before.tm_hour);
    EXPECT_EQ(now.wMinute, before.tm_min);
    EXPECT_LT(now.wMilliseconds, 1000);
    GetLocalTime(nullptr);
}

}  // namespace
