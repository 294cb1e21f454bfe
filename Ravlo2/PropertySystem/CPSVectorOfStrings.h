#pragma once
// A list of 8-bit strings stored as one attribute: every item followed by
// the list's separator. An item that contains the separator does not
// survive a round trip.

#include "Platform/Win32/WinTypes.h"

#include <string>
#include <vector>

class CPSVectorOfStrings {
public:
    explicit CPSVectorOfStrings(std::string separator) : m_separator(std::move(separator)) {}

    const std::string& GetSeparator() const { return m_separator; }
    std::vector<std::string>& Items() { return m_items; }
    const std::vector<std::string>& Items() const { return m_items; }

    std::string ToText() const;
    // Clears, then takes every piece that ends with the separator; text after
    // the last separator is dropped. 1 when nothing was taken, else 0.
    LONG FromText(const std::string& text);

private:
    std::string m_separator;
    std::vector<std::string> m_items;
};
