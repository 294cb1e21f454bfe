#include "Platform/Win32/SafeFormat.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <type_traits>

#include "Platform/Win32/MsFormatter.h"

namespace {

template <typename Char>
std::size_t Length(const Char* text)
{
    std::size_t length = 0;
    while (text[length] != Char(0))
        ++length;
    return length;
}

// Copies what fits and always terminates: strsafe's common tail.
template <typename Char>
HRESULT CopyBounded(Char* destination, std::size_t size, const Char* text, std::size_t length)
{
    const bool fits = length < size;
    const std::size_t copied = fits ? length : size - 1;
    std::memcpy(destination, text, copied * sizeof(Char));
    destination[copied] = Char(0);
    return fits ? S_OK : STRSAFE_E_INSUFFICIENT_BUFFER;
}

bool IsValidSize(std::size_t size)
{
    return size != 0 && size <= STRSAFE_MAX_CCH;
}

HRESULT VPrintfA(LPSTR destination, std::size_t size, LPCSTR format, va_list args)
{
    if (!destination || !IsValidSize(size))
        return STRSAFE_E_INVALID_PARAMETER;
    std::string text;
    if (!format || !Win32::FormatNarrow(format, args, &text)) {
        *destination = '\0';
        return STRSAFE_E_INVALID_PARAMETER;
    }
    return CopyBounded(destination, size, text.data(), text.size());
}

HRESULT VPrintfW(LPWSTR destination, std::size_t size, LPCWSTR format, va_list args)
{
    if (!destination || !IsValidSize(size))
        return STRSAFE_E_INVALID_PARAMETER;
    std::u16string text;
    if (!format || !Win32::FormatWide(format, args, &text)) {
        *destination = u'\0';
        return STRSAFE_E_INVALID_PARAMETER;
    }
    return CopyBounded(destination, size, text.data(), text.size());
}

template <typename Char>
HRESULT Copy(Char* destination, std::size_t size, const Char* source)
{
    if (!destination || !IsValidSize(size))
        return STRSAFE_E_INVALID_PARAMETER;
    if (!source) {
        *destination = Char(0);
        return STRSAFE_E_INVALID_PARAMETER;
    }
    return CopyBounded(destination, size, source, Length(source));
}

template <typename Char>
HRESULT Cat(Char* destination, std::size_t size, const Char* source)
{
    if (!destination || !IsValidSize(size) || !source)
        return STRSAFE_E_INVALID_PARAMETER;
    std::size_t used = 0;
    while (used < size && destination[used] != Char(0))
        ++used;
    if (used == size)
        return STRSAFE_E_INVALID_PARAMETER;
    return CopyBounded(destination + used, size - used, source, Length(source));
}

template <typename Char>
Char FoldAscii(Char c)
{
    return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

template <typename Char>
int CompareNoCase(const Char* first, const Char* second, std::size_t count)
{
    if (!first || !second) {
        errno = EINVAL;
        return _NLSCMPERROR;
    }
    for (std::size_t i = 0; i < count; ++i) {
        using Unit = std::make_unsigned_t<Char>;
        const int a = static_cast<Unit>(FoldAscii(first[i]));
        const int b = static_cast<Unit>(FoldAscii(second[i]));
        if (a != b || a == 0)
            return a - b;
    }
    return 0;
}

}  // namespace

extern "C" HRESULT StringCchPrintfA(LPSTR pszDest, std::size_t cchDest, LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    const HRESULT result = VPrintfA(pszDest, cchDest, pszFormat, args);
    va_end(args);
    return result;
}

extern "C" HRESULT StringCbPrintfA(LPSTR pszDest, std::size_t cbDest, LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    const HRESULT result = VPrintfA(pszDest, cbDest, pszFormat, args);
    va_end(args);
    return result;
}

extern "C" HRESULT StringCchPrintfW(LPWSTR pszDest, std::size_t cchDest, LPCWSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    const HRESULT result = VPrintfW(pszDest, cchDest, pszFormat, args);
    va_end(args);
    return result;
}

extern "C" HRESULT StringCbPrintfW(LPWSTR pszDest, std::size_t cbDest, LPCWSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    const HRESULT result = VPrintfW(pszDest, cbDest / sizeof(WCHAR), pszFormat, args);
    va_end(args);
    return result;
}

extern "C" HRESULT StringCchCopyA(LPSTR pszDest, std::size_t cchDest, LPCSTR pszSrc)
{
    return Copy(pszDest, cchDest, pszSrc);
}

extern "C" HRESULT StringCchCopyW(LPWSTR pszDest, std::size_t cchDest, LPCWSTR pszSrc)
{
    return Copy(pszDest, cchDest, pszSrc);
}

extern "C" HRESULT StringCchCatA(LPSTR pszDest, std::size_t cchDest, LPCSTR pszSrc)
{
    return Cat(pszDest, cchDest, pszSrc);
}

extern "C" HRESULT StringCchCatW(LPWSTR pszDest, std::size_t cchDest, LPCWSTR pszSrc)
{
    return Cat(pszDest, cchDest, pszSrc);
}

extern "C" int _vsnprintf(char* buffer, std::size_t count, const char* format, va_list argptr)
{
    std::string text;
    if (!format || (!buffer && count != 0) || !Win32::FormatNarrow(format, argptr, &text)) {
        errno = EINVAL;
        return -1;
    }
    if (!buffer)
        return static_cast<int>(text.size());
    if (text.size() > count) {
        std::memcpy(buffer, text.data(), count);
        return -1;
    }
    std::memcpy(buffer, text.data(), text.size());
    if (text.size() < count)
        buffer[text.size()] = '\0';
    return static_cast<int>(text.size());
}

extern "C" int _snprintf(char* buffer, std::size_t count, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = _vsnprintf(buffer, count, format, args);
    va_end(args);
    return result;
}

extern "C" int lstrlenW(LPCWSTR lpString)
{
    return lpString ? static_cast<int>(Length(lpString)) : 0;
}

extern "C" int _stricmp(const char* string1, const char* string2)
{
    return CompareNoCase(string1, string2, static_cast<std::size_t>(-1));
}

extern "C" int _strnicmp(const char* string1, const char* string2, std::size_t count)
{
    return CompareNoCase(string1, string2, count);
}

extern "C" int _wcsicmp(const WCHAR* string1, const WCHAR* string2)
{
    return CompareNoCase(string1, string2, static_cast<std::size_t>(-1));
}

extern "C" int _wcsnicmp(const WCHAR* string1, const WCHAR* string2, std::size_t count)
{
    return CompareNoCase(string1, string2, count);
}
