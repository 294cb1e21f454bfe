#pragma once
// BSTR (UTF-16) to and from the UTF-8 text that pugixml stores.

#include "Platform/Com/Bstr.h"
#include "Platform/Win32/CodePageText.h"

#include <string>

inline std::string BstrToUtf8(BSTR text)
{
    if (!text)
        return {};
    return Utf16ToUtf8(std::u16string_view(text, SysStringLen(text)));
}

inline HRESULT Utf8ToNewBstr(const std::string& text, BSTR* out)
{
    const std::u16string wide = Utf8ToUtf16(text);
    *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// An XML name: a letter, '_' or ':' first, then also digits, '.' and '-'.
// Characters beyond ASCII are accepted as name characters.
inline bool IsXmlName(const std::string& name)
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
