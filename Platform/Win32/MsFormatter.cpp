#include "Platform/Win32/MsFormatter.h"

#include <cstdint>
#include <cstdio>

#include "Platform/Win32/CodePageText.h"

namespace Win32 {
namespace {

enum class Width { Default, Narrow, Wide };
enum class IntSize { Char, Short, Int, LongLong, Size };

struct Conversion {
    std::string flags;
    int width = -1;
    int precision = -1;
    IntSize intSize = IntSize::Int;
    Width textWidth = Width::Default;
    char conversion = 0;
};

template <typename Char>
class Formatter {
public:
    using String = std::basic_string<Char>;

    Formatter(const Char* format, va_list* args, String* out) : format_(format), args_(args), out_(out) {}

    bool Run()
    {
        while (*format_ != Char(0)) {
            if (*format_ != Char('%')) {
                out_->push_back(*format_++);
                continue;
            }
            ++format_;
            if (*format_ == Char('%')) {
                out_->push_back(*format_++);
                continue;
            }
            Conversion conversion;
            if (!ParseConversion(&conversion) || !Convert(conversion))
                return false;
        }
        return true;
    }

private:
    static constexpr bool IsWideFormat = sizeof(Char) == 2;

    bool Peek(const char* text) const
    {
        for (std::size_t i = 0; text[i] != '\0'; ++i) {
            if (format_[i] != Char(text[i]))
                return false;
        }
        return true;
    }

    int ParseNumber()
    {
        if (*format_ == Char('*')) {
            ++format_;
            return va_arg(*args_, int);
        }
        int value = 0;
        while (*format_ >= Char('0') && *format_ <= Char('9') && value < 100000)
            value = value * 10 + static_cast<int>(*format_++ - Char('0'));
        return value;
    }

    bool ParseConversion(Conversion* conversion)
    {
        while (*format_ == Char('-') || *format_ == Char('+') || *format_ == Char(' ') || *format_ == Char('#') ||
               *format_ == Char('0'))
            conversion->flags.push_back(static_cast<char>(*format_++));
        if (*format_ == Char('*') || (*format_ >= Char('0') && *format_ <= Char('9'))) {
            conversion->width = ParseNumber();
            if (conversion->width < 0) {
                conversion->flags.push_back('-');
                conversion->width = -conversion->width;
            }
        }
        if (*format_ == Char('.')) {
            ++format_;
            conversion->precision = ParseNumber();
            if (conversion->precision < 0)
                conversion->precision = -1;
        }
        if (Peek("I64")) {
            format_ += 3;
            conversion->intSize = IntSize::LongLong;
        } else if (Peek("I32")) {
            format_ += 3;
        } else if (Peek("hh")) {
            format_ += 2;
            conversion->intSize = IntSize::Char;
            conversion->textWidth = Width::Narrow;
        } else if (Peek("ll")) {
            format_ += 2;
            conversion->intSize = IntSize::LongLong;
        } else if (*format_ == Char('h')) {
            ++format_;
            conversion->intSize = IntSize::Short;
            conversion->textWidth = Width::Narrow;
        } else if (*format_ == Char('l') || *format_ == Char('w')) {
            ++format_;  // MS long is 32 bits
            conversion->textWidth = Width::Wide;
        } else if (*format_ == Char('I') || *format_ == Char('z') || *format_ == Char('t')) {
            ++format_;
            conversion->intSize = IntSize::Size;
        } else if (*format_ == Char('j')) {
            ++format_;
            conversion->intSize = IntSize::LongLong;
        } else if (*format_ == Char('L')) {
            ++format_;  // MS long double is double
        }
        if (*format_ == Char(0) || static_cast<char32_t>(*format_) > 0x7F)
            return false;
        conversion->conversion = static_cast<char>(*format_++);
        return true;
    }

    std::string NumberFormat(const Conversion& conversion, const char* length) const
    {
        std::string text = "%" + conversion.flags;
        if (conversion.width >= 0)
            text += std::to_string(conversion.width);
        if (conversion.precision >= 0)
            text += "." + std::to_string(conversion.precision);
        return text + length + conversion.conversion;
    }

    void AppendAscii(const std::string& text)
    {
        for (const char c : text)
            out_->push_back(static_cast<Char>(static_cast<unsigned char>(c)));
    }

    template <typename... Values>
    void AppendPrintf(const std::string& conversion, Values... values)
    {
        const int length = std::snprintf(nullptr, 0, conversion.c_str(), values...);
        if (length <= 0)
            return;
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        std::snprintf(text.data(), text.size(), conversion.c_str(), values...);
        text.resize(static_cast<std::size_t>(length));
        AppendAscii(text);
    }

    void AppendSigned(const Conversion& conversion)
    {
        long long value;
        switch (conversion.intSize) {
        case IntSize::Char:
            value = static_cast<signed char>(va_arg(*args_, int));
            break;
        case IntSize::Short:
            value = static_cast<short>(va_arg(*args_, int));
            break;
        case IntSize::Int:
            value = va_arg(*args_, int);
            break;
        case IntSize::LongLong:
            value = va_arg(*args_, long long);
            break;
        default:
            value = static_cast<long long>(va_arg(*args_, std::ptrdiff_t));
            break;
        }
        AppendPrintf(NumberFormat(conversion, "ll"), value);
    }

    void AppendUnsigned(const Conversion& conversion)
    {
        unsigned long long value;
        switch (conversion.intSize) {
        case IntSize::Char:
            value = static_cast<unsigned char>(va_arg(*args_, unsigned));
            break;
        case IntSize::Short:
            value = static_cast<unsigned short>(va_arg(*args_, unsigned));
            break;
        case IntSize::Int:
            value = va_arg(*args_, unsigned);
            break;
        case IntSize::LongLong:
            value = va_arg(*args_, unsigned long long);
            break;
        default:
            value = va_arg(*args_, std::size_t);
            break;
        }
        AppendPrintf(NumberFormat(conversion, "ll"), value);
    }

    // Text of the function's own width for %s or %c: narrow when h says so,
    // wide when l or w says so, else %s/%c the function's width, %S/%C the other.
    bool ArgumentIsWide(const Conversion& conversion) const
    {
        if (conversion.textWidth != Width::Default)
            return conversion.textWidth == Width::Wide;
        const bool ownWidth = conversion.conversion == 's' || conversion.conversion == 'c';
        return ownWidth == IsWideFormat;
    }

    static String FromNarrow(std::string_view text)
    {
        if constexpr (IsWideFormat)
            return Utf8ToUtf16(text);
        else
            return String(text);
    }

    static String FromWide(std::u16string_view text)
    {
        if constexpr (IsWideFormat)
            return String(text);
        else
            return Utf16ToUtf8(text);
    }

    template <typename Source>
    static std::basic_string_view<Source> Bounded(const Source* text, int precision)
    {
        std::size_t length = 0;
        while ((precision < 0 || length < static_cast<std::size_t>(precision)) && text[length] != Source(0))
            ++length;
        return {text, length};
    }

    void AppendPadded(String text, const Conversion& conversion)
    {
        if (conversion.precision >= 0 && text.size() > static_cast<std::size_t>(conversion.precision))
            text.resize(static_cast<std::size_t>(conversion.precision));
        const bool left = conversion.flags.find('-') != std::string::npos;
        const std::size_t width = conversion.width > 0 ? static_cast<std::size_t>(conversion.width) : 0;
        const std::size_t padding = width > text.size() ? width - text.size() : 0;
        if (!left)
            out_->append(padding, Char(' '));
        out_->append(text);
        if (left)
            out_->append(padding, Char(' '));
    }

    void AppendString(const Conversion& conversion)
    {
        if (ArgumentIsWide(conversion)) {
            const auto* text = va_arg(*args_, const char16_t*);
            AppendPadded(text ? FromWide(Bounded(text, conversion.precision)) : FromNarrow("(null)"), conversion);
        } else {
            const auto* text = va_arg(*args_, const char*);
            AppendPadded(FromNarrow(text ? Bounded(text, conversion.precision) : "(null)"), conversion);
        }
    }

    void AppendCharacter(Conversion conversion)
    {
        const int value = va_arg(*args_, int);
        conversion.precision = -1;
        if (ArgumentIsWide(conversion)) {
            const char16_t unit = static_cast<char16_t>(value);
            AppendPadded(FromWide(std::u16string_view(&unit, 1)), conversion);
        } else {
            const char byte = static_cast<char>(value);
            AppendPadded(FromNarrow(std::string_view(&byte, 1)), conversion);
        }
    }

    void AppendPointer(Conversion conversion)
    {
        const auto value = reinterpret_cast<std::uintptr_t>(va_arg(*args_, void*));
        char text[32];
        std::snprintf(text, sizeof(text), "%0*llX", static_cast<int>(2 * sizeof(void*)),
                      static_cast<unsigned long long>(value));
        conversion.precision = -1;
        AppendPadded(FromNarrow(text), conversion);
    }

    bool Convert(const Conversion& conversion)
    {
        switch (conversion.conversion) {
        case 'd':
        case 'i':
            AppendSigned(conversion);
            return true;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            AppendUnsigned(conversion);
            return true;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            AppendPrintf(NumberFormat(conversion, ""), va_arg(*args_, double));
            return true;
        case 's':
        case 'S':
            AppendString(conversion);
            return true;
        case 'c':
        case 'C':
            AppendCharacter(conversion);
            return true;
        case 'p':
            AppendPointer(conversion);
            return true;
        default:
            return false;
        }
    }

    const Char* format_;
    va_list* args_;
    String* out_;
};

}  // namespace

bool FormatNarrow(const char* format, va_list args, std::string* out)
{
    va_list copy;
    va_copy(copy, args);
    const bool result = Formatter<char>(format, &copy, out).Run();
    va_end(copy);
    return result;
}

bool FormatWide(const char16_t* format, va_list args, std::u16string* out)
{
    va_list copy;
    va_copy(copy, args);
    const bool result = Formatter<char16_t>(format, &copy, out).Run();
    va_end(copy);
    return result;
}

}  // namespace Win32
