#include "Platform/Win32/MsFormatter.h"

#include <cstdint>
#include <cstdio>

#include "Platform/Win32/CodePageText.h"

namespace Win32 {
namespace {

enum class Width { Default, Narrow, Wide };
enum class IntSize { Char, Short, Int, LongLong, Size };

struct Spec {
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
            Spec spec;
            if (!ParseSpec(&spec) || !Convert(spec))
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

    bool ParseSpec(Spec* spec)
    {
        while (*format_ == Char('-') || *format_ == Char('+') || *format_ == Char(' ') || *format_ == Char('#') ||
               *format_ == Char('0'))
            spec->flags.push_back(static_cast<char>(*format_++));
        if (*format_ == Char('*') || (*format_ >= Char('0') && *format_ <= Char('9'))) {
            spec->width = ParseNumber();
            if (spec->width < 0) {
                spec->flags.push_back('-');
                spec->width = -spec->width;
            }
        }
        if (*format_ == Char('.')) {
            ++format_;
            spec->precision = ParseNumber();
            if (spec->precision < 0)
                spec->precision = -1;
        }
        if (Peek("I64")) {
            format_ += 3;
            spec->intSize = IntSize::LongLong;
        } else if (Peek("I32")) {
            format_ += 3;
        } else if (Peek("hh")) {
            format_ += 2;
            spec->intSize = IntSize::Char;
            spec->textWidth = Width::Narrow;
        } else if (Peek("ll")) {
            format_ += 2;
            spec->intSize = IntSize::LongLong;
        } else if (*format_ == Char('h')) {
            ++format_;
            spec->intSize = IntSize::Short;
            spec->textWidth = Width::Narrow;
        } else if (*format_ == Char('l') || *format_ == Char('w')) {
            ++format_;  // MS long is 32 bits
            spec->textWidth = Width::Wide;
        } else if (*format_ == Char('I') || *format_ == Char('z') || *format_ == Char('t')) {
            ++format_;
            spec->intSize = IntSize::Size;
        } else if (*format_ == Char('j')) {
            ++format_;
            spec->intSize = IntSize::LongLong;
        } else if (*format_ == Char('L')) {
            ++format_;  // MS long double is double
        }
        if (*format_ == Char(0) || static_cast<char32_t>(*format_) > 0x7F)
            return false;
        spec->conversion = static_cast<char>(*format_++);
        return true;
    }

    std::string NumberSpec(const Spec& spec, const char* length) const
    {
        std::string text = "%" + spec.flags;
        if (spec.width >= 0)
            text += std::to_string(spec.width);
        if (spec.precision >= 0)
            text += "." + std::to_string(spec.precision);
        return text + length + spec.conversion;
    }

    void AppendAscii(const std::string& text)
    {
        for (const char c : text)
            out_->push_back(static_cast<Char>(static_cast<unsigned char>(c)));
    }

    template <typename... Values>
    void AppendPrintf(const std::string& spec, Values... values)
    {
        const int length = std::snprintf(nullptr, 0, spec.c_str(), values...);
        if (length <= 0)
            return;
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        std::snprintf(text.data(), text.size(), spec.c_str(), values...);
        text.resize(static_cast<std::size_t>(length));
        AppendAscii(text);
    }

    void AppendSigned(const Spec& spec)
    {
        long long value;
        switch (spec.intSize) {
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
        AppendPrintf(NumberSpec(spec, "ll"), value);
    }

    void AppendUnsigned(const Spec& spec)
    {
        unsigned long long value;
        switch (spec.intSize) {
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
        AppendPrintf(NumberSpec(spec, "ll"), value);
    }

    // Text of the function's own width for %s or %c: narrow when h says so,
    // wide when l or w says so, else %s/%c the function's width, %S/%C the other.
    bool ArgumentIsWide(const Spec& spec) const
    {
        if (spec.textWidth != Width::Default)
            return spec.textWidth == Width::Wide;
        const bool ownWidth = spec.conversion == 's' || spec.conversion == 'c';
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

    void AppendPadded(String text, const Spec& spec)
    {
        if (spec.precision >= 0 && text.size() > static_cast<std::size_t>(spec.precision))
            text.resize(static_cast<std::size_t>(spec.precision));
        const bool left = spec.flags.find('-') != std::string::npos;
        const std::size_t width = spec.width > 0 ? static_cast<std::size_t>(spec.width) : 0;
        const std::size_t padding = width > text.size() ? width - text.size() : 0;
        if (!left)
            out_->append(padding, Char(' '));
        out_->append(text);
        if (left)
            out_->append(padding, Char(' '));
    }

    void AppendString(const Spec& spec)
    {
        if (ArgumentIsWide(spec)) {
            const auto* text = va_arg(*args_, const char16_t*);
            AppendPadded(text ? FromWide(Bounded(text, spec.precision)) : FromNarrow("(null)"), spec);
        } else {
            const auto* text = va_arg(*args_, const char*);
            AppendPadded(FromNarrow(text ? Bounded(text, spec.precision) : "(null)"), spec);
        }
    }

    void AppendCharacter(Spec spec)
    {
        const int value = va_arg(*args_, int);
        spec.precision = -1;
        if (ArgumentIsWide(spec)) {
            const char16_t unit = static_cast<char16_t>(value);
            AppendPadded(FromWide(std::u16string_view(&unit, 1)), spec);
        } else {
            const char byte = static_cast<char>(value);
            AppendPadded(FromNarrow(std::string_view(&byte, 1)), spec);
        }
    }

    void AppendPointer(Spec spec)
    {
        const auto value = reinterpret_cast<std::uintptr_t>(va_arg(*args_, void*));
        char text[32];
        std::snprintf(text, sizeof(text), "%0*llX", static_cast<int>(2 * sizeof(void*)),
                      static_cast<unsigned long long>(value));
        spec.precision = -1;
        AppendPadded(FromNarrow(text), spec);
    }

    bool Convert(const Spec& spec)
    {
        switch (spec.conversion) {
        case 'd':
        case 'i':
            AppendSigned(spec);
            return true;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            AppendUnsigned(spec);
            return true;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            AppendPrintf(NumberSpec(spec, ""), va_arg(*args_, double));
            return true;
        case 's':
        case 'S':
            AppendString(spec);
            return true;
        case 'c':
        case 'C':
            AppendCharacter(spec);
            return true;
        case 'p':
            AppendPointer(spec);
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
