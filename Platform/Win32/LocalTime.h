#pragma once
// The local wall-clock time.

#include "Platform/Win32/WinTypes.h"

extern "C" void GetLocalTime(SYSTEMTIME* lpSystemTime);
