#include "Ravlo2/PropertySystem/PSValueText.h"

#include "Ravlo2/PropertySystem/PSThreadCodePage.h"

#include "Platform/Com/GuidText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

const char* SkipBlanks(const char* p, const char* end)
{
    while (p != end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f'))
        ++p;
    return p;
}

template <class T>
T ParseSaturated(const std::string& text)
{
    const char* p = SkipBlanks(text.data(), text.data() + text.size());
    const char* end = text.data() + text.size();
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    // Accumulate towards the sign so that the smallest value is reachable.
    T value = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        const T digit = static_cast<T>(*p - '0');
        if (negative) {
            if (value < (std::numeric_limits<T>::min() + digit) / 10)
                return std::numeric_limits<T>::min();
            value = static_cast<T>(value * 10 - digit);
        } else {
            if (value > (std::numeric_limits<T>::max() - digit) / 10)
                return std::numeric_limits<T>::max();
            value = static_cast<T>(value * 10 + digit);
        }
    }
    return value;
}

template <class T>
std::string FormatVector(const std::vector<T>& values)
{
    std::string text;
    for (T v : values) {
        text += std::to_string(v);
        text += ';';
    }
    return text;
}

template <class T, class Parse>
LONG ParseVector(const std::string& text, std::vector<T>* values, Parse parse)
{
    values->clear();
    if (text.empty())
        return 1;
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = text.find(';', start);
        if (stop == std::string::npos)
            stop = text.size();
        if (stop == start)
            break;
        values->push_back(parse(text.substr(start, stop - start)));
        start = stop + 1;
    }
    return 0;
}

// The 14 significant digits of a finite value and its leading digit's
// exponent, from to_chars's scientific text. False if the text has more.
bool ReadScientific(const char* text, const char* end, char (&digits)[14], int* exponent)
{
    const char* p = text;
    if (p != end && *p == '-')
        ++p;
    size_t count = 0;
    for (; p != end && *p != 'e'; ++p) {
        if (*p == '.')
            continue;
        if (count == 14)
            return false;
        digits[count++] = *p;
    }
    if (p == end || count == 0)
        return false;
    std::fill(digits + count, digits + 14, '0');
    // to_chars writes no terminator: the exponent ends at end.
    ++p;
    if (p != end && *p == '+')
        ++p;
    *exponent = 0;
    return std::from_chars(p, end, *exponent).ec == std::errc();
}

// The digits of a value with at most four decimals and 14 digits, the
// usual case, without to_chars: n / 10^k reads back as the value, so the
// decimal text of n is the value's own to 14 digits. False for others.
bool ReadShortDecimal(double value, char (&digits)[14], int* exponent)
{
    const double magnitude = std::fabs(value);
    constexpr double kLimit = 1e14;
    double scale = 1;
    for (int decimals = 0; decimals <= 4; ++decimals, scale *= 10) {
        const double scaled = magnitude * scale;
        if (!(scaled < kLimit))
            return false;
        const auto n = static_cast<std::uint64_t>(scaled + 0.5);
        if (static_cast<double>(n) / scale != magnitude)
            continue;
        std::fill(digits, digits + 14, '0');
        if (n == 0) {
            *exponent = 0;
            return true;
        }
        char reversed[14];
        int count = 0;
        for (std::uint64_t rest = n; rest != 0; rest /= 10)
            reversed[count++] = static_cast<char>('0' + rest % 10);
        std::reverse_copy(reversed, reversed + count, digits);
        *exponent = count - 1 - decimals;
        return true;
    }
    return false;
}

// Fixed notation while the leading digit's exponent lies in [-1, 13], else
// d.ddd with a signed three-digit exponent; trailing zeros go, the point
// stays ("25.", "5.e-002").
std::string LayOutDouble(bool negative, const char (&digits)[14], int exponent)
{
    char text[32];
    size_t length = 0;
    if (negative)
        text[length++] = '-';
    const auto append = [&](const char* from, size_t count) {
        std::copy(from, from + count, text + length);
        length += count;
    };
    const bool fixed = exponent >= -1 && exponent <= 13;
    if (fixed && exponent == -1) {
        append("0.", 2);
        append(digits, 14);
    } else if (fixed) {
        append(digits, static_cast<size_t>(exponent) + 1);
        text[length++] = '.';
        append(digits + exponent + 1, static_cast<size_t>(13 - exponent));
    } else {
        text[length++] = digits[0];
        text[length++] = '.';
        append(digits + 1, 13);
    }
    while (text[length - 1] == '0')
        --length;
    if (!fixed) {
        const int magnitude = std::abs(exponent);
        text[length++] = 'e';
        text[length++] = exponent < 0 ? '-' : '+';
        text[length++] = static_cast<char>('0' + magnitude / 100);
        text[length++] = static_cast<char>('0' + magnitude / 10 % 10);
        text[length++] = static_cast<char>('0' + magnitude % 10);
    }
    return std::string(text, length);
}

} // namespace

std::string PSFormatLong(LONG value)
{
    return std::to_string(value);
}

std::string PSFormatULong(ULONG value)
{
    return std::to_string(static_cast<LONG>(value));
}

std::string PSFormatInt64(LONGLONG value)
{
    return std::to_string(value);
}

std::string PSFormatBool(bool value)
{
    return value ? "1" : "0";
}

// 14 significant digits, laid out by LayOutDouble. Both forms round at the
// same digit, so the fixed form is laid out from the scientific digits.
std::string PSFormatDouble(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";

    // The shortest text that reads back has the 14-digit rounding's digits
    // whenever it has at most 14: a normal double's own error is far below
    // half a unit of the 14th digit. Longer ones (and subnormal values, far
    // less precise) are rounded to 14.
    char buffer[40];
    char digits[14];
    int exponent = 0;
    if (ReadShortDecimal(value, digits, &exponent))
        return LayOutDouble(std::signbit(value), digits, exponent);
    const bool normal = std::isnormal(value);
    std::to_chars_result written{buffer, std::errc::invalid_argument};
    if (normal)
        written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (!normal || written.ec != std::errc() || !ReadScientific(buffer, written.ptr, digits, &exponent)) {
        written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 13);
        if (written.ec != std::errc() || !ReadScientific(buffer, written.ptr, digits, &exponent))
            return "0.";
    }
    return LayOutDouble(std::signbit(value), digits, exponent);
}

std::string PSFormatGuid(const GUID& value)
{
    std::string text = GuidToString(value);
    return text.empty() ? std::string("{00000000-0000-0000-0000-000000000000}") : text;
}

std::string PSFormatWide(const std::u16string& value)
{
    return PSToNarrow(value);
}

std::string PSFormatLongVector(const std::vector<LONG>& value)
{
    return FormatVector(value);
}

std::string PSFormatInt64Vector(const std::vector<LONGLONG>& value)
{
    return FormatVector(value);
}

LONG PSParseLong(const std::string& text)
{
    return ParseSaturated<LONG>(text);
}

LONGLONG PSParseInt64(const std::string& text)
{
    return ParseSaturated<LONGLONG>(text);
}

bool PSParseBool(const std::string& text)
{
    return PSParseLong(text) != 0;
}

double PSParseDouble(const std::string& text)
{
    const char* end = text.data() + text.size();
    const char* p = SkipBlanks(text.data(), end);
    if (p != end && *p == '+')
        ++p;
    double value = 0;
    auto [stop, error] = std::from_chars(p, end, value);
    if (error == std::errc::result_out_of_range) {
        // Overflow saturates to infinity, underflow goes to zero.
        const std::string number(p, stop);
        const size_t ePos = number.find_first_of("eE");
        const bool tiny = ePos != std::string::npos && ePos + 1 < number.size() && number[ePos + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (!number.empty() && number[0] == '-')
            value = -value;
    } else if (error != std::errc()) {
        value = 0;
    }
    return value;
}

GUID PSParseGuid(const std::string& text)
{
    GUID guid = GUID_NULL;
    if (!GuidFromString(text, &guid))
        guid = GUID_NULL;
    return guid;
}

std::u16string PSParseWide(const std::string& text)
{
    return PSToWide(text);
}

LONG PSParseLongVector(const std::string& text, std::vector<LONG>* value)
{
    return ParseVector(text, value, [](const std::string& piece) { return PSParseLong(piece); });
}

LONG PSParseInt64Vector(const std::string& text, std::vector<LONGLONG>* value)
{
    return ParseVector(text, value, [](const std::string& piece) { return PSParseInt64(piece); });
}
