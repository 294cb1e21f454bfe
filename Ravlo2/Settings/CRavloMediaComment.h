#pragma once
// Metadata list of a job (title, artist, comment...): travels beside the job's XML, never in it.

#include "Ravlo2/PropertySystem/CPSLock.h"

#include "Platform/Win32/WinTypes.h"

#include <string>
#include <utility>
#include <vector>

class CRavloMediaComment {
public:
    // Caller buffer sizes, in characters with the terminator.
    static constexpr size_t kValueBufferChars = 260;
    static constexpr size_t kItemNameBufferChars = 20;
    static constexpr size_t kItemValueBufferChars = 160;

    CRavloMediaComment();
    CRavloMediaComment(const CRavloMediaComment&) = delete;
    CRavloMediaComment& operator=(const CRavloMediaComment&) = delete;
    virtual ~CRavloMediaComment();

    HRESULT SetItem(const char* name, const char* value);
    // buffer holds kValueBufferChars characters.
    HRESULT GetValue(const char* name, char* buffer);
    HRESULT GetCount(ULONG* count);
    // name holds kItemNameBufferChars characters, value kItemValueBufferChars.
    HRESULT GetItem(ULONG index, char* name, char* value);
    HRESULT Clear();

    // Replaces this list's items by copies of the other's.
    void CopyItemsFrom(CRavloMediaComment& other);

private:
    using Item = std::pair<std::string, std::string>;

    std::vector<Item> Snapshot();

    CPSCriticalSection m_lock;
    std::vector<Item> m_items;
};
