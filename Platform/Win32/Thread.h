#pragma once
// Threads with Win32 handles: created (optionally suspended), resumed, waited
// for and closed. WaitForSingleObject and CloseHandle also take events.

#include "Platform/Win32/HResult.h"
#include "Platform/Win32/WinTypes.h"

constexpr DWORD CREATE_SUSPENDED = 0x00000004;
constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_ABANDONED = 0x00000080;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD STILL_ACTIVE = 259;

using _beginthreadex_proc_type = unsigned (*)(void*);

extern "C" {
// Returns the thread handle, or 0 with errno and the last error set.
uintptr_t _beginthreadex(void* security, unsigned stack_size, _beginthreadex_proc_type start_address, void* arglist,
                         unsigned initflag, unsigned* thrdaddr);
DWORD ResumeThread(HANDLE hThread);
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
BOOL CloseHandle(HANDLE hObject);
DWORD GetCurrentThreadId();
void Sleep(DWORD dwMilliseconds);
}
