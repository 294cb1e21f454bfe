/*
 * Declares the Windows conversion functions with the code pages and flags they accept.
 */
#pragma once
// Conversions between 8-bit text and UTF-16. Every 8-bit code page here
// (CP_ACP, CP_OEMCP, CP_THREAD_ACP and CP_UTF8) is UTF-8.

#include "Platform/Win32/HResult.h"
#include "Platform/Win32/WinTypes.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_THREAD_ACP = 3;
constexpr UINT CP_UTF8 = 65001;

// Flags for MultiByteToWideChar; only MB_ERR_INVALID_CHARS alters the result, by making invalid
// input an error.
constexpr DWORD MB_PRECOMPOSED = 0x00000001;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;

// Flags for WideCharToMultiByte; which ones are allowed depends on the code page.
constexpr DWORD WC_DISCARDNS = 0x00000010;
constexpr DWORD WC_SEPCHARS = 0x00000020;
constexpr DWORD WC_DEFAULTCHAR = 0x00000040;
constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080;
constexpr DWORD WC_COMPOSITECHECK = 0x00000200;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

extern "C" {
// A result of 0 means failure, with the reason in GetLastError.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar);
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCCH lpDefaultChar, LPBOOL lpUsedDefaultChar);
BOOL AreFileApisANSI();
}
