#include "Ravlo2/PropertySystem/PSThreadCodePage.h"

#include "Platform/Win32/CodePage.h"

#include <algorithm>
#include <climits>

// Documents are mostly ASCII, which reads the same in every code page the
// thread can have here; only other text goes through the conversion calls.
std::u16string PSToWide(std::string_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::u16string(text.begin(), text.end());
    const int size = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), size, nullptr, 0);
    if (needed <= 0)
        return {};
    std::u16string wide(static_cast<size_t>(needed), u'\0');
    MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), size, wide.data(), needed);
    return wide;
}

std::string PSToNarrow(std::u16string_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
        std::string narrow(text.size(), '\0');
        std::transform(text.begin(), text.end(), narrow.begin(), [](char16_t c) { return static_cast<char>(c); });
        return narrow;
    }
    const int size = static_cast<int>(text.size());
    const int needed = WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string narrow(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), size, narrow.data(), needed, nullptr, nullptr);
    return narrow;
}
