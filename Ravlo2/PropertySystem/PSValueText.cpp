#include "Ravlo2/PropertySystem/PSValueText.h"

#include "Ravlo2/PropertySystem/PSThreadCodePage.h"

#include "Platform/Com/GuidText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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

void StripTrailingZeros(std::string& digits)
{
    if (digits.find('.') == std::string::npos)
        return;
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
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

// 14 significant digits: fixed notation while the leading digit's exponent
// lies in [-1, 13], else d.ddd with a signed three-digit exponent; trailing
// zeros go, the point stays ("25.", "5.e-002"). Both forms round at the
// same digit, so the fixed form is laid out from the scientific digits.
std::string PSFormatDouble(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";

    char buffer[40];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 13);
    if (error != std::errc())
        return "0.";
    const bool negative = buffer[0] == '-';
    const char* mantissa = buffer + (negative ? 1 : 0);
    const char* ePos = std::find(mantissa, static_cast<const char*>(end), 'e');
    if (ePos == end)
        return "0.";
    // to_chars writes no terminator: the exponent ends at end.
    const char* exponentStart = ePos + 1;
    if (exponentStart != end && *exponentStart == '+')
        ++exponentStart;
    int exponent = 0;
    std::from_chars(exponentStart, end, exponent);
    // The 14 digits without the point.
    char digits[14];
    digits[0] = mantissa[0];
    std::copy(mantissa + 2, mantissa + 15, digits + 1);

    std::string text;
    text.reserve(24);
    if (negative)
        text += '-';
    if (exponent >= -1 && exponent <= 13) {
        if (exponent == -1) {
            text += "0.";
            text.append(digits, 14);
        } else {
            text.append(digits, static_cast<size_t>(exponent) + 1);
            text += '.';
            text.append(digits + exponent + 1, static_cast<size_t>(13 - exponent));
        }
        StripTrailingZeros(text);
        return text;
    }
    text += digits[0];
    text += '.';
    text.append(digits + 1, 13);
    StripTrailingZeros(text);
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + exponentText;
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
