#pragma once
// BSTR (UTF-16) to and from the UTF-8 text that pugixml stores.

#include "Platform/Com/Bstr.h"
#include "Platform/Win32/CodePageText.h"

#include <climits>
#include <string>
#include <string_view>
#include <type_traits>

// Names and values are mostly short ASCII, copied here unit by unit; longer
// or other text goes through the conversion calls.
inline constexpr size_t kShortText = 32;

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

// Into out, whose storage is reused from call to call. ASCII text, the
// usual case, fits a buffer of one byte per unit and converts in one pass.
inline void BstrToUtf8(BSTR text, std::string& out)
{
    const UINT length = SysStringLen(text);
    if (length > INT_MAX) {
        out.clear();
        return;
    }
    out.resize(length);
    if (length == 0 || CopyShortAscii(text, length, out.data()))
        return;
    const int size = static_cast<int>(length);
    const int written = WideCharToMultiByte(CP_UTF8, 0, text, size, out.data(), size, nullptr, nullptr);
    if (written > 0)
        out.resize(static_cast<size_t>(written));
    else
        out = Utf16ToUtf8(std::u16string_view(text, length));
}

inline std::string BstrToUtf8(BSTR text)
{
    std::string out;
    BstrToUtf8(text, out);
    return out;
}

// UTF-8 never takes fewer bytes than UTF-16 takes units: a buffer of one
// unit per byte always fits.
inline HRESULT Utf8ToNewBstr(std::string_view text, BSTR* out)
{
    *out = nullptr;
    if (text.size() > INT_MAX)
        return E_OUTOFMEMORY;
    if (text.empty()) {
        *out = SysAllocStringLen(nullptr, 0);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    const int size = static_cast<int>(text.size());
    // Short text is converted aside and copied in once.
    constexpr int kShort = 64;
    OLECHAR buffer[kShort];
    if (CopyShortAscii(text.data(), text.size(), buffer)) {
        *out = SysAllocStringLen(buffer, static_cast<UINT>(text.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    if (size <= kShort) {
        const int written = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, buffer, kShort);
        *out = SysAllocStringLen(buffer, static_cast<UINT>(written > 0 ? written : 0));
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    BSTR wide = SysAllocStringLen(nullptr, static_cast<UINT>(size));
    if (!wide)
        return E_OUTOFMEMORY;
    const int written = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide, size);
    if (written == size) {
        *out = wide;
        return S_OK;
    }
    *out = SysAllocStringLen(wide, static_cast<UINT>(written > 0 ? written : 0));
    SysFreeString(wide);
    return *out ? S_OK : E_OUTOFMEMORY;
}

// An XML name: a letter, '_' or ':' first, then also digits, '.' and '-'.
// Characters beyond ASCII are accepted as name characters.
inline bool IsXmlName(std::string_view name)
{
    if (name.empty())
        return false;
    const auto isStart = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
    };
    if (!isStart(static_cast<unsigned char>(name[0])))
        return false;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (!isStart(c) && !(c >= '0' && c <= '9') && c != '.' && c != '-')
            return false;
    }
    return true;
}
