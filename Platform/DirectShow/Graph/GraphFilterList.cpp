/*
 * Keeps a graph's filters in a vector, holding a reference on each, and picks names that no entry
 * has yet. UniqueName only proposes a name and changes nothing, while Add stores whatever name it
 * is given, so a caller that wants distinct names passes the first one's result to the second.
 * Lookups by filter compare COM identity; lookups by name compare the exact text.
 */
#include "Platform/DirectShow/Graph/GraphFilterList.h"

#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>
#include <cstdio>

HRESULT GraphFilterList::UniqueName(const std::u16string& requested, std::u16string* unique) const
{
    // Names must fit FILTER_INFO with their terminator, suffix included.
    constexpr size_t MaxName = MAX_FILTER_NAME - 1;
    constexpr size_t SuffixLength = 5;
    std::u16string name = requested.substr(0, MaxName);
    if (!NameInUse(name)) {
        *unique = name;
        return S_OK;
    }
    // The stem keeps 122 of the 127 characters and the suffix takes 5. A 130-character request
    // whose first 127 are taken becomes its first 122 plus " 0001".
    const std::u16string stem = requested.substr(0, MaxName - SuffixLength);
    for (int n = 1; n <= 9999; ++n) {
        char digits[8];
        std::snprintf(digits, sizeof digits, " %04d", n);
        std::u16string candidate = stem;
        for (const char* c = digits; *c; ++c)
            candidate.push_back(static_cast<char16_t>(*c));
        if (!NameInUse(candidate)) {
            *unique = candidate;
            return VFW_S_DUPLICATE_NAME;
        }
    }
    return E_FAIL;
}

void GraphFilterList::Add(IBaseFilter* filter, std::u16string name)
{
    m_entries.push_back({ComPtr<IBaseFilter>(filter), std::move(name)});
    ++m_version;
}

bool GraphFilterList::Remove(IBaseFilter* filter)
{
    auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                              [&](const Entry& e) { return SameObject(e.filter, filter); });
    // A filter that is not listed leaves the version alone, so enumerators stay valid.
    if (entry == m_entries.end())
        return false;
    m_entries.erase(entry);
    ++m_version;
    return true;
}

bool GraphFilterList::Contains(IBaseFilter* filter) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return SameObject(e.filter, filter); });
}

IBaseFilter* GraphFilterList::FindByName(const std::u16string& name) const
{
    // The result carries no reference of its own; a caller that keeps it past the entry's removal
    // must AddRef it.
    for (const Entry& e : m_entries)
        if (e.name == name)
            return e.filter.Get();
    return nullptr;
}

std::vector<ComPtr<IBaseFilter>> GraphFilterList::Filters() const
{
    // Each element takes its own reference, so later Add and Remove calls do not affect the copy.
    std::vector<ComPtr<IBaseFilter>> filters;
    filters.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        filters.push_back(e.filter);
    return filters;
}

bool GraphFilterList::NameInUse(const std::u16string& name) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name; });
}
