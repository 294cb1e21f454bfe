#pragma once
// 8-bit text to and from UTF-16 with the calling thread's ANSI code page.

#include <string>
#include <string_view>

std::u16string PSToWide(std::string_view text);
std::string PSToNarrow(std::u16string_view text);
