#pragma once
// The printf engine behind SafeFormat.h: Microsoft's format dialect, writing
// UTF-8 for the narrow functions and UTF-16 for the wide ones.

#include <cstdarg>
#include <string>

namespace Win32 {

// False for a format the dialect does not have (or %n, which is refused).
bool FormatNarrow(const char* format, va_list args, std::string* out);
bool FormatWide(const char16_t* format, va_list args, std::u16string* out);

}  // namespace Win32
