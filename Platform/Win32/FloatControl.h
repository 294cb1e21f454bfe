#pragma once
// The floating-point control word of the calling thread. Exception masks and
// rounding act on the thread's real FP environment; the precision field is
// reported as 53 bits, the only precision SSE arithmetic has.

constexpr unsigned int _MCW_EM = 0x0008001F;
constexpr unsigned int _EM_INEXACT = 0x00000001;
constexpr unsigned int _EM_UNDERFLOW = 0x00000002;
constexpr unsigned int _EM_OVERFLOW = 0x00000004;
constexpr unsigned int _EM_ZERODIVIDE = 0x00000008;
constexpr unsigned int _EM_INVALID = 0x00000010;
constexpr unsigned int _EM_DENORMAL = 0x00080000;

constexpr unsigned int _MCW_RC = 0x00000300;
constexpr unsigned int _RC_NEAR = 0x00000000;
constexpr unsigned int _RC_DOWN = 0x00000100;
constexpr unsigned int _RC_UP = 0x00000200;
constexpr unsigned int _RC_CHOP = 0x00000300;

constexpr unsigned int _MCW_PC = 0x00030000;
constexpr unsigned int _PC_53 = 0x00010000;

extern "C" unsigned int _controlfp(unsigned int newControl, unsigned int mask);
