#pragma once
// Bounded formatting and string helpers with Microsoft semantics and format
// dialect: %I64d/%I64u/%I64x are 64-bit, %ld is 32-bit (LONG), %p is upper-case
// hex, %s is a string of the function's own width (char16_t in the W
// functions) and %S one of the other width.

#include <cstdarg>
#include <cstddef>

#include "Platform/Win32/HResult.h"
#include "Platform/Win32/WinTypes.h"

constexpr std::size_t STRSAFE_MAX_CCH = 2147483647;
constexpr int _NLSCMPERROR = 2147483647;

extern "C" {
HRESULT StringCchPrintfA(LPSTR pszDest, std::size_t cchDest, LPCSTR pszFormat, ...);
HRESULT StringCbPrintfA(LPSTR pszDest, std::size_t cbDest, LPCSTR pszFormat, ...);
HRESULT StringCchPrintfW(LPWSTR pszDest, std::size_t cchDest, LPCWSTR pszFormat, ...);
HRESULT StringCbPrintfW(LPWSTR pszDest, std::size_t cbDest, LPCWSTR pszFormat, ...);
HRESULT StringCchCopyA(LPSTR pszDest, std::size_t cchDest, LPCSTR pszSrc);
HRESULT StringCchCopyW(LPWSTR pszDest, std::size_t cchDest, LPCWSTR pszSrc);
HRESULT StringCchCatA(LPSTR pszDest, std::size_t cchDest, LPCSTR pszSrc);
HRESULT StringCchCatW(LPWSTR pszDest, std::size_t cchDest, LPCWSTR pszSrc);

// The number of characters written; -1 when the text did not fit, in which
// case the buffer holds the first count characters and no terminator.
int _vsnprintf(char* buffer, std::size_t count, const char* format, va_list argptr);
int _snprintf(char* buffer, std::size_t count, const char* format, ...);

int lstrlenW(LPCWSTR lpString);
// ASCII letters compare without case; a NULL argument gives _NLSCMPERROR.
int _stricmp(const char* string1, const char* string2);
int _strnicmp(const char* string1, const char* string2, std::size_t count);
int _wcsicmp(const WCHAR* string1, const WCHAR* string2);
int _wcsnicmp(const WCHAR* string1, const WCHAR* string2, std::size_t count);
}
