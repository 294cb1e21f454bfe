#pragma once
// The filters of one graph with the unique names the graph gave them, in the
// order they were added. Every change bumps a version so enumerators can
// tell that their snapshot is stale.

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"

#include <string>
#include <vector>

class GraphFilterList {
public:
    struct Entry {
        ComPtr<IBaseFilter> filter;
        std::u16string name;
    };

    // A free name for the request: the name itself, else the name with " 0001",
    // " 0002", ... appended; S_OK or VFW_S_DUPLICATE_NAME, E_FAIL when none is free.
    HRESULT UniqueName(const std::u16string& requested, std::u16string* unique) const;
    void Add(IBaseFilter* filter, std::u16string name);
    bool Remove(IBaseFilter* filter);
    bool Contains(IBaseFilter* filter) const;
    IBaseFilter* FindByName(const std::u16string& name) const;
    std::vector<ComPtr<IBaseFilter>> Filters() const;
    ULONG Version() const { return m_version; }

private:
    bool NameInUse(const std::u16string& name) const;

    std::vector<Entry> m_entries;
    ULONG m_version = 0;
};
