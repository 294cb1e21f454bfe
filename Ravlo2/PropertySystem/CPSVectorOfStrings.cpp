#include "Ravlo2/PropertySystem/CPSVectorOfStrings.h"

std::string CPSVectorOfStrings::ToText() const
{
    std::string text;
    for (const std::string& item : m_items) {
        text += item;
        text += m_separator;
    }
    return text;
}

LONG CPSVectorOfStrings::FromText(const std::string& text)
{
    m_items.clear();
    if (text.empty() || m_separator.empty() || text.find(m_separator) == std::string::npos)
        return 1;
    size_t start = 0;
    for (;;) {
        const size_t stop = text.find(m_separator, start);
        if (stop == std::string::npos)
            break;
        m_items.push_back(text.substr(start, stop - start));
        start = stop + m_separator.size();
    }
    return 0;
}
