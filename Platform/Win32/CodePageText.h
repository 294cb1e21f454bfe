/*
 * Wraps the two conversion functions for C++ strings: each helper measures first, sizes the result
 * and then converts into it.
 */
#pragma once
// UTF-8 std::string to and from UTF-16 std::u16string. Invalid input becomes
// U+FFFD, as MultiByteToWideChar and WideCharToMultiByte do without the
// "invalid characters" flags.

#include <climits>
#include <string>
#include <string_view>

#include "Platform/Win32/CodePage.h"

inline std::u16string Utf8ToUtf16(std::string_view text)
{
    // The conversion functions take an int length and reject 0, so empty text is settled here;
    // text too long for an int also gives an empty string.
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(text.size());
    // The explicit length keeps embedded nulls and adds no terminator to the count.
    const int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(needed > 0 ? needed : 0), u'\0');
    if (needed > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), needed);
    return wide;
}

inline std::string Utf16ToUtf8(std::u16string_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(text.size());
    // The second call must use the same flags and length, or the measured size would not fit.
    const int needed = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), needed, nullptr, nullptr);
    return narrow;
}
