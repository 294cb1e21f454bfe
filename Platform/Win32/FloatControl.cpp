/*
 * Maps the control word of _controlfp to the thread's fenv state and back. Each call changes only
 * the groups its mask selects and then rebuilds the word from the live environment, so changes
 * made directly through fenv show up as well.
 */
#include "Platform/Win32/FloatControl.h"

#include <fenv.h>

namespace {

struct ExceptionBit {
    unsigned int mask;
    int exception;
};

constexpr ExceptionBit ExceptionBits[] = {
    {_EM_INVALID, FE_INVALID},     {_EM_ZERODIVIDE, FE_DIVBYZERO}, {_EM_OVERFLOW, FE_OVERFLOW},
    {_EM_UNDERFLOW, FE_UNDERFLOW}, {_EM_INEXACT, FE_INEXACT},
};

struct RoundingMode {
    unsigned int control;
    int mode;
};

constexpr RoundingMode RoundingModes[] = {
    {_RC_NEAR, FE_TONEAREST}, {_RC_DOWN, FE_DOWNWARD}, {_RC_UP, FE_UPWARD}, {_RC_CHOP, FE_TOWARDZERO}};

// The hardware has no trap for denormal operands that fenv exposes, so only
// the bit is kept.
thread_local unsigned int denormalMask = _EM_DENORMAL;

// A set mask bit means the trap is off, the reverse of fegetexcept.
unsigned int CurrentControlWord()
{
    unsigned int word = _PC_53 | denormalMask;
    const int enabled = fegetexcept();
    for (const ExceptionBit& bit : ExceptionBits) {
        if (!(enabled & bit.exception))
            word |= bit.mask;
    }
    const int rounding = fegetround();
    for (const RoundingMode& mode : RoundingModes) {
        if (mode.mode == rounding)
            word |= mode.control;
    }
    return word;
}

}  // namespace

extern "C" unsigned int _controlfp(unsigned int newControl, unsigned int mask)
{
    if (mask & _MCW_EM) {
        int enable = 0;
        int disable = 0;
        for (const ExceptionBit& bit : ExceptionBits) {
            // Exceptions outside the mask keep their state: _controlfp(0, _EM_ZERODIVIDE) turns on
            // the divide trap alone, and a mask of 0 only reads.
            if (!(mask & bit.mask))
                continue;
            (newControl & bit.mask ? disable : enable) |= bit.exception;
        }
        if (mask & _EM_DENORMAL)
            denormalMask = newControl & _EM_DENORMAL;
        fedisableexcept(disable);
        feenableexcept(enable);
    }
    if (mask & _MCW_RC) {
        for (const RoundingMode& mode : RoundingModes) {
            // fenv modes are plain values, not flags, so the control bits are looked up in the
            // table.
            if (mode.control == (newControl & _MCW_RC))
                fesetround(mode.mode);
        }
    }
    return CurrentControlWord();
}
