#pragma once
// 8-bit text to and from UTF-16 with the calling thread's ANSI code page.

#include <cstddef>
#include <string>
#include <string_view>

std::u16string PSToWide(std::string_view text);
std::string PSToNarrow(std::u16string_view text);

// Converts into out, which has room for text.size() units (always enough),
// and gives the units written; 0 for empty text or a failed conversion.
size_t PSToWide(std::string_view text, char16_t* out);
