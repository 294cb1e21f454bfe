/*
 * Converts GUIDs to and from their 38-character braced text and makes random ones. GuidToString
 * does the formatting for the wide-character functions, and ParseGuid does the reading for both
 * the narrow and the wide entry points. Wide input passes through NarrowAscii first. The parsing
 * entry points clear their output before they parse, so refused text leaves a null GUID behind.
 */
#include "Platform/Com/GuidText.h"

#include "Platform/Com/ComApi.h"

#include <sys/random.h>

#include <cstdio>

namespace {

// Without the terminator: 32 hex digits, 4 dashes and 2 braces.
constexpr std::size_t kGuidTextLength = 38;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads `digits` hex digits at text[pos]; false on any other character.
bool ReadHex(const std::string& text, std::size_t pos, int digits, std::uint64_t* value)
{
    // Each digit shifts the earlier ones up by four bits: "1F" gives 1, then 0x1F. The longest
    // field, 12 digits, needs 48 bits.
    std::uint64_t v = 0;
    for (int i = 0; i < digits; ++i) {
        const int d = HexValue(text[pos + i]);
        if (d < 0)
            return false;
        v = (v << 4) | static_cast<std::uint64_t>(d);
    }
    *value = v;
    return true;
}

bool ParseGuid(const std::string& text, GUID* guid)
{
    // The length test comes first because the fixed positions after it, and the reads in ReadHex,
    // are not bounds-checked.
    if (text.size() != kGuidTextLength || text[0] != '{' || text[37] != '}' || text[9] != '-' ||
        text[14] != '-' || text[19] != '-' || text[24] != '-')
        return false;
    std::uint64_t d1 = 0, d2 = 0, d3 = 0, d4 = 0, d5 = 0;
    if (!ReadHex(text, 1, 8, &d1) || !ReadHex(text, 10, 4, &d2) || !ReadHex(text, 15, 4, &d3) ||
        !ReadHex(text, 20, 4, &d4) || !ReadHex(text, 25, 12, &d5))
        return false;
    // Nothing is stored until all five fields have been read, so a failed parse leaves *guid as
    // the caller set it.
    guid->Data1 = static_cast<DWORD>(d1);
    guid->Data2 = static_cast<WORD>(d2);
    guid->Data3 = static_cast<WORD>(d3);
    // Data4 is a byte array in text order, so the high byte goes first: "C000" gives 0xC0, 0x00.
    guid->Data4[0] = static_cast<BYTE>(d4 >> 8);
    guid->Data4[1] = static_cast<BYTE>(d4);
    for (int i = 0; i < 6; ++i)
        guid->Data4[2 + i] = static_cast<BYTE>(d5 >> (8 * (5 - i)));
    return true;
}

// Wide text to 8-bit; anything outside ASCII cannot be part of a GUID and
// becomes a character the parser refuses.
std::string NarrowAscii(LPCOLESTR text)
{
    std::string narrow;
    // Stops after 39 characters, one more than a GUID has: enough for the length test to refuse
    // overlong text without walking all of it.
    for (; *text && narrow.size() <= kGuidTextLength; ++text)
        narrow.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    return narrow;
}

} // namespace

std::string GuidToString(const GUID& guid)
{
    char text[kGuidTextLength + 1];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2,
                  guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                  guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

bool GuidFromString(const std::string& text, GUID* guid)
{
    if (!guid)
        return false;
    *guid = GUID_NULL;
    GUID parsed{};
    if (!ParseGuid(text, &parsed))
        return false;
    *guid = parsed;
    return true;
}

extern "C" {

HRESULT CoCreateGuid(GUID* pguid)
{
    if (!pguid)
        return E_INVALIDARG;
    // Filled in a local, so *pguid stays untouched when getrandom fails or returns too few bytes.
    GUID fresh{};
    if (getrandom(&fresh, sizeof fresh, 0) != static_cast<ssize_t>(sizeof fresh))
        return E_FAIL;
    // Random GUIDs carry version 4 and the standard variant bits.
    fresh.Data3 = static_cast<WORD>((fresh.Data3 & 0x0FFF) | 0x4000);
    // Keeps the low six bits and forces the top two to 10: 0xFF becomes 0xBF.
    fresh.Data4[0] = static_cast<BYTE>((fresh.Data4[0] & 0x3F) | 0x80);
    *pguid = fresh;
    return S_OK;
}

int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax)
{
    // Needs room for 39 characters, terminator included; a cchMax of 38 returns 0 and writes
    // nothing.
    if (!lpsz || cchMax < static_cast<int>(kGuidTextLength + 1))
        return 0;
    const std::string text = GuidToString(rguid);
    for (std::size_t i = 0; i < kGuidTextLength; ++i)
        lpsz[i] = static_cast<OLECHAR>(text[i]);
    lpsz[kGuidTextLength] = 0;
    return static_cast<int>(kGuidTextLength + 1);
}

// On success the caller owns the text and frees it with CoTaskMemFree.
HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz)
{
    if (!lplpsz)
        return E_INVALIDARG;
    *lplpsz = nullptr;
    auto* text = static_cast<LPOLESTR>(CoTaskMemAlloc((kGuidTextLength + 1) * sizeof(OLECHAR)));
    if (!text)
        return E_OUTOFMEMORY;
    StringFromGUID2(rclsid, text, kGuidTextLength + 1);
    *lplpsz = text;
    return S_OK;
}

HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz)
{
    return StringFromCLSID(rclsid, lplpsz);
}

HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid)
{
    if (!pclsid)
        return E_INVALIDARG;
    *pclsid = CLSID_NULL;
    // A null text is the null class, as on Windows.
    if (!lpsz)
        return S_OK;
    return ParseGuid(NarrowAscii(lpsz), pclsid) ? S_OK : CO_E_CLASSSTRING;
}

// Differs from CLSIDFromString in its code for malformed text: E_INVALIDARG, not CO_E_CLASSSTRING.
HRESULT IIDFromString(LPCOLESTR lpsz, LPGUID lpiid)
{
    if (!lpiid)
        return E_INVALIDARG;
    *lpiid = IID_NULL;
    if (!lpsz)
        return S_OK;
    return ParseGuid(NarrowAscii(lpsz), lpiid) ? S_OK : E_INVALIDARG;
}

} // extern "C"
