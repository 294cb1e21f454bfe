/*
 * Builds and reads BSTRs by explicit length and formats result codes for messages.
 */
#include "examples/convert/HostText.h"

#include "Platform/DirectShow/Interfaces/ErrorText.h"
#include "Platform/Win32/CodePageText.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr DWORD kErrorTextSize = 256;

} // namespace

OwnedBstr::OwnedBstr(const std::string& utf8Text)
{
    const std::u16string wide = Utf8ToUtf16(utf8Text);
    m_text = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string BstrText(BSTR text)
{
    return text ? Utf16ToUtf8(std::u16string_view(text, SysStringLen(text))) : std::string();
}

std::string TakeBstrText(BSTR text)
{
    // The text has to be copied out before the BSTR is freed.
    std::string utf8 = BstrText(text);
    SysFreeString(text);
    return utf8;
}

std::string ResultCode(HRESULT hr)
{
    char code[16];
    // Ten characters and the terminator fit in code. The cast lets a negative HRESULT print as its
    // eight hex digits.
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
    return code;
}

std::string ResultText(HRESULT hr)
{
    const std::string code = ResultCode(hr);
    // Zeroed, so that the searches below see empty text if nothing is written.
    char text[kErrorTextSize] = {};
    AMGetErrorTextA(hr, text, kErrorTextSize);
    // The text of a code without one of its own names the number already.
    if (std::strstr(text, code.c_str() + 2))
        return text;
    return code + " (" + text + ")";
}
