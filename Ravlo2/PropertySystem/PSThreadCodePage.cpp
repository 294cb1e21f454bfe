#include "Ravlo2/PropertySystem/PSThreadCodePage.h"

#include "Platform/Win32/CodePage.h"

#include <climits>
#include <type_traits>

namespace {

// Names and values are mostly short ASCII, which reads the same in every
// code page the thread can have here: copied unit by unit, without a call.
constexpr size_t kShortText = 32;

template <class From, class To>
bool CopyShortAscii(const From* text, size_t size, To* out)
{
    if (size > kShortText)
        return false;
    unsigned int bits = 0;
    for (size_t i = 0; i < size; ++i) {
        const auto unit = static_cast<std::make_unsigned_t<From>>(text[i]);
        bits |= unit;
        out[i] = static_cast<To>(unit);
    }
    return bits < 0x80;
}

} // namespace

// Each unit of UTF-16 comes from at least one byte, so a buffer of one unit
// per byte always fits; for ASCII, the usual case, one byte per unit fits
// the other way, and the text converts in one pass.
size_t PSToWide(std::string_view text, char16_t* out)
{
    if (text.empty() || text.size() > INT_MAX)
        return 0;
    if (CopyShortAscii(text.data(), text.size(), out))
        return text.size();
    const int size = static_cast<int>(text.size());
    const int written = MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), size, out, size);
    return written > 0 ? static_cast<size_t>(written) : 0;
}

std::u16string PSToWide(std::string_view text)
{
    std::u16string wide(text.size(), u'\0');
    wide.resize(PSToWide(text, wide.data()));
    return wide;
}

std::string PSToNarrow(std::u16string_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(text.size());
    std::string narrow(text.size(), '\0');
    if (CopyShortAscii(text.data(), text.size(), narrow.data()))
        return narrow;
    int written = WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), size, narrow.data(), size, nullptr, nullptr);
    if (written <= 0) {
        const int needed = WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
        if (needed <= 0)
            return {};
        narrow.assign(static_cast<size_t>(needed), '\0');
        written = WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), size, narrow.data(), needed, nullptr, nullptr);
    }
    narrow.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return narrow;
}
