#pragma once
// Parameter values print as plain identifiers, so that the test names ctest
// discovers stay the same from run to run and hold no list separators.

#include <ostream>
#include <string>

inline void PrintSafeName(const std::string& text, std::ostream* os)
{
    std::string name;
    for (char c : text)
        name += (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? c : '_';
    *os << (name.empty() ? std::string("empty") : name);
}
