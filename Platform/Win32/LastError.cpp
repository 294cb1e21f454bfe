#include "Platform/Win32/LastError.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

extern "C" DWORD GetLastError()
{
    return lastError;
}

extern "C" void SetLastError(DWORD dwErrCode)
{
    lastError = dwErrCode;
}
