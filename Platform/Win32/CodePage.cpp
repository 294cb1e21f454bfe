/*
 * Converts between UTF-8 and UTF-16 behind the Windows conversion functions. Both directions check
 * their arguments, pass the leading ASCII run through a fast block loop and then go on character
 * by character. An output size of 0 runs the same path without writing, so the measured length
 * agrees with a later real conversion. Errors set the thread's last error and return 0, by which
 * time part of the output may already be written.
 */
#include "Platform/Win32/CodePage.h"

#include <cstdint>
#include <cstring>

#include "Platform/Win32/LastError.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

// All of these names mean UTF-8 here, but the callers still tell CP_UTF8 apart, because it allows
// other flags.
bool IsUtf8CodePage(UINT codePage)
{
    return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP || codePage == CP_UTF8;
}

// length is the number of bytes consumed, at least 1 even for invalid input, so the caller's loop
// always moves on.
struct Decoded {
    char32_t codePoint;
    int length;
    bool valid;
};

// One character of UTF-8; an invalid sequence counts as its longest valid
// beginning (at least one byte), which becomes one U+FFFD.
Decoded DecodeUtf8(const unsigned char* text, const unsigned char* end)
{
    const unsigned char lead = text[0];
    if (lead < 0x80)
        return {lead, 1, true};
    int trailing;
    char32_t codePoint;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        codePoint = lead & 0x0F;
        // After E0 a second byte below A0 would encode a value under U+0800, which has a shorter
        // form.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;  // no encoded surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        codePoint = lead & 0x07;
        // After F0 a second byte below 90 would encode a value under U+10000, again an overlong
        // form.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return {Replacement, 1, false};
    }
    // Each trailing byte adds six bits: E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
    for (int i = 1; i <= trailing; ++i) {
        // The offending byte is not consumed: in E2 82 41 the first two bytes become one
        // replacement character and 41 is then read as "A".
        if (text + i >= end || text[i] < low || text[i] > high)
            return {Replacement, i, false};
        // Only the second byte has a narrowed range; later ones may be anything from 80 to BF.
        low = 0x80;
        high = 0xBF;
        codePoint = (codePoint << 6) | (text[i] & 0x3F);
    }
    return {codePoint, trailing + 1, true};
}

// Writes one to four bytes, so out needs room for four. Surrogates are not checked here; the
// caller has replaced them before.
int EncodeUtf8(char32_t codePoint, char* out)
{
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

bool IsHighSurrogate(WCHAR unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(WCHAR unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Text is mostly ASCII, which maps unit to unit: the leading ASCII run is
// copied sixteen units at a time (vector instructions where there are any).
using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Units16 = unsigned short __attribute__((vector_size(32)));

template <class Vector>
bool HasNonAscii(const Vector& block, const Vector& highBits)
{
    // Folds the marked bits into 64-bit words, so the whole block is judged by one comparison.
    const Vector high = block & highBits;
    std::uint64_t words[sizeof(Vector) / sizeof(std::uint64_t)];
    std::memcpy(words, &high, sizeof words);
    std::uint64_t any = 0;
    for (std::uint64_t word : words)
        any |= word;
    return any != 0;
}

// The length of the leading ASCII run of at most size bytes; copied to out
// unless out is null.
std::size_t WidenAscii(const unsigned char* text, std::size_t size, WCHAR* out)
{
    // The scalar is spread over all sixteen lanes.
    const Bytes16 highBits = Bytes16{} | 0x80;
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        Bytes16 block;
        std::memcpy(&block, text + i, sizeof block);
        // The block is left to the loop below, which still takes the ASCII units in front of the
        // first other one.
        if (HasNonAscii(block, highBits))
            break;
        if (out) {
            const Units16 units = __builtin_convertvector(block, Units16);
            std::memcpy(out + i, &units, sizeof units);
        }
    }
    for (; i < size && text[i] < 0x80; ++i) {
        if (out)
            out[i] = text[i];
    }
    return i;
}

// The counterpart of WidenAscii for UTF-16 input, with the same meaning of a null out.
std::size_t NarrowAscii(const WCHAR* text, std::size_t size, char* out)
{
    // Any of these bits means a unit of 0x80 or more, which does not fit in one byte of UTF-8.
    const Units16 highBits = Units16{} | 0xFF80;
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        Units16 block;
        std::memcpy(&block, text + i, sizeof block);
        if (HasNonAscii(block, highBits))
            break;
        if (out) {
            // Narrowing keeps the low byte of each unit, and nothing is lost because all units are
            // below 0x80.
            const Bytes16 bytes = __builtin_convertvector(block, Bytes16);
            std::memcpy(out + i, &bytes, sizeof bytes);
        }
    }
    for (; i < size && text[i] < 0x80; ++i) {
        if (out)
            out[i] = static_cast<char>(text[i]);
    }
    return i;
}

int Fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

}  // namespace

// Returns the number of UTF-16 units written, or needed if cchWideChar is 0.
extern "C" int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte,
                                   LPWSTR lpWideCharStr, int cchWideChar)
{
    if (!IsUtf8CodePage(CodePage))
        return Fail(ERROR_INVALID_PARAMETER);
    // MB_PRECOMPOSED is accepted for the other code pages but changes nothing.
    const DWORD allowed = CodePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : MB_ERR_INVALID_CHARS | MB_PRECOMPOSED;
    if (dwFlags & ~allowed)
        return Fail(ERROR_INVALID_FLAGS);
    if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (cchWideChar > 0 && !lpWideCharStr))
        return Fail(ERROR_INVALID_PARAMETER);
    // With -1 the terminator is converted and counted too, so "ab" gives 3.
    const std::size_t length =
        cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<std::size_t>(cbMultiByte);
    const auto* text = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
    const unsigned char* end = text + length;
    // The fast run is also capped by the buffer. If the cap cuts it short, the loop below meets
    // the next character and reports the lack of room: "abcd" into 3 units copies "abc" and then
    // fails.
    std::size_t ascii = length;
    if (cchWideChar > 0 && static_cast<std::size_t>(cchWideChar) < ascii)
        ascii = static_cast<std::size_t>(cchWideChar);
    ascii = WidenAscii(text, ascii, cchWideChar > 0 ? lpWideCharStr : nullptr);
    text += ascii;
    int written = static_cast<int>(ascii);
    while (text < end) {
        const Decoded character = DecodeUtf8(text, end);
        text += character.length;
        if (!character.valid && (dwFlags & MB_ERR_INVALID_CHARS))
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
        // Characters from U+10000 on take a surrogate pair, which is written whole or not at all.
        const int units = character.codePoint >= 0x10000 ? 2 : 1;
        if (cchWideChar > 0) {
            if (written + units > cchWideChar)
                return Fail(ERROR_INSUFFICIENT_BUFFER);
            if (units == 2) {
                // For U+1F600 the value is 0xF600; its upper ten bits give D83D and its lower ten
                // DE00.
                const char32_t value = character.codePoint - 0x10000;
                lpWideCharStr[written] = static_cast<WCHAR>(0xD800 + (value >> 10));
                lpWideCharStr[written + 1] = static_cast<WCHAR>(0xDC00 + (value & 0x3FF));
            } else {
                lpWideCharStr[written] = static_cast<WCHAR>(character.codePoint);
            }
        }
        written += units;
    }
    return written;
}

// Returns the number of bytes written, or needed if cbMultiByte is 0.
extern "C" int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar,
                                   LPSTR lpMultiByteStr, int cbMultiByte, LPCCH lpDefaultChar,
                                   LPBOOL lpUsedDefaultChar)
{
    if (!IsUtf8CodePage(CodePage))
        return Fail(ERROR_INVALID_PARAMETER);
    // WC_ERR_INVALID_CHARS is valid for CP_UTF8 only; the flags of the other code pages are
    // accepted without effect.
    const DWORD allowed = CodePage == CP_UTF8 ? WC_ERR_INVALID_CHARS
                                              : WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR |
                                                    WC_NO_BEST_FIT_CHARS;
    if (dwFlags & ~allowed)
        return Fail(ERROR_INVALID_FLAGS);
    // Windows, too, refuses the default character arguments for CP_UTF8.
    if (CodePage == CP_UTF8 && (lpDefaultChar || lpUsedDefaultChar))
        return Fail(ERROR_INVALID_PARAMETER);
    if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (cbMultiByte > 0 && !lpMultiByteStr))
        return Fail(ERROR_INVALID_PARAMETER);
    // Every character has a UTF-8 form, so no default character is ever used.
    if (lpUsedDefaultChar)
        *lpUsedDefaultChar = FALSE;
    std::size_t length = static_cast<std::size_t>(cchWideChar);
    if (cchWideChar == -1) {
        length = 0;
        while (lpWideCharStr[length] != 0)
            ++length;
        // The terminator is part of the text when the length is given as -1.
        ++length;
    }
    std::size_t ascii = length;
    if (cbMultiByte > 0 && static_cast<std::size_t>(cbMultiByte) < ascii)
        ascii = static_cast<std::size_t>(cbMultiByte);
    ascii = NarrowAscii(lpWideCharStr, ascii, cbMultiByte > 0 ? lpMultiByteStr : nullptr);
    int written = static_cast<int>(ascii);
    for (std::size_t i = ascii; i < length; ++i) {
        char32_t codePoint = lpWideCharStr[i];
        // The length check comes first, so a high surrogate in last place counts as unpaired and
        // nothing past the end is read.
        if (IsHighSurrogate(lpWideCharStr[i]) && i + 1 < length && IsLowSurrogate(lpWideCharStr[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (lpWideCharStr[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(lpWideCharStr[i]) || IsLowSurrogate(lpWideCharStr[i])) {
            if (dwFlags & WC_ERR_INVALID_CHARS)
                return Fail(ERROR_NO_UNICODE_TRANSLATION);
            // An unpaired surrogate has no UTF-8 form; its replacement takes three bytes.
            codePoint = Replacement;
        }
        char bytes[4];
        const int count = EncodeUtf8(codePoint, bytes);
        if (cbMultiByte > 0) {
            // The character is encoded aside first, so one that does not fit leaves no partial
            // bytes in the buffer.
            if (written + count > cbMultiByte)
                return Fail(ERROR_INSUFFICIENT_BUFFER);
            std::memcpy(lpMultiByteStr + written, bytes, static_cast<std::size_t>(count));
        }
        written += count;
    }
    return written;
}

// A constant answer: the 8-bit file names follow CP_ACP, which is UTF-8 here like CP_OEMCP.
extern "C" BOOL AreFileApisANSI()
{
    return TRUE;
}
