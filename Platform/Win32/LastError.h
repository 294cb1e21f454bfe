#pragma once
// The calling thread's last Win32 error code.

#include "Platform/Win32/HResult.h"
#include "Platform/Win32/WinTypes.h"

extern "C" {
DWORD GetLastError();
void SetLastError(DWORD dwErrCode);
}
