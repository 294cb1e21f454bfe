#pragma once
// Short English texts for result codes.

#include "Platform/Win32/WinTypes.h"

// Both write at most maxLen characters including the terminator and return the
// characters written without it; 0 when the buffer is missing or empty.
extern "C" DWORD AMGetErrorTextA(HRESULT hr, LPSTR pBuffer, DWORD maxLen);
extern "C" DWORD AMGetErrorTextW(HRESULT hr, LPWSTR pBuffer, DWORD maxLen);
