#pragma once
// Ordered map from key to an owned descriptor. Keys compare byte-wise, so a
// walk visits them in the order that fixes attribute and element order in
// the XML text. Entries added while a walk runs are visited by that walk
// when they sort after the current key.

#include "Ravlo2/PropertySystem/CPSBaseProperty.h"

#include <map>
#include <memory>
#include <string>

class CPSPropertyMap {
public:
    using Entries = std::map<std::string, std::unique_ptr<CPSBaseProperty>>;

    // False (and the descriptor dropped) when the key is present already.
    bool Add(const std::string& key, std::unique_ptr<CPSBaseProperty> property)
    {
        return m_entries.try_emplace(key, std::move(property)).second;
    }
    bool Remove(const std::string& key) { return m_entries.erase(key) != 0; }
    bool Contains(const std::string& key) const { return m_entries.count(key) != 0; }
    CPSBaseProperty* Find(const std::string& key) const
    {
        auto it = m_entries.find(key);
        return it == m_entries.end() ? nullptr : it->second.get();
    }
    size_t Size() const { return m_entries.size(); }

    Entries::const_iterator begin() const { return m_entries.begin(); }
    Entries::const_iterator end() const { return m_entries.end(); }

private:
    Entries m_entries;
};
