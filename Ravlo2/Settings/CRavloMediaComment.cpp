#include "Ravlo2/Settings/CRavloMediaComment.h"

#include "Platform/Win32/HResult.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies at most capacity - 1 characters and always terminates.
void CopyTruncated(const std::string& text, char* buffer, size_t capacity)
{
    const size_t count = std::min(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

} // namespace

CRavloMediaComment::CRavloMediaComment() = default;

CRavloMediaComment::~CRavloMediaComment() = default;

HRESULT CRavloMediaComment::SetItem(const char* name, const char* value)
{
    if (name == nullptr || value == nullptr)
        return E_POINTER;
    CPSAutoLock guard(m_lock);
    for (Item& item : m_items) {
        if (item.first == name) {
            item.second = value;
            return S_OK;
        }
    }
    m_items.emplace_back(name, value);
    return S_OK;
}

HRESULT CRavloMediaComment::GetValue(const char* name, char* buffer)
{
    if (name == nullptr || buffer == nullptr)
        return E_POINTER;
    CPSAutoLock guard(m_lock);
    if (m_items.empty())
        return E_FAIL;
    for (const Item& item : m_items) {
        if (item.first == name) {
            CopyTruncated(item.second, buffer, kValueBufferChars);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

HRESULT CRavloMediaComment::GetCount(ULONG* count)
{
    if (count == nullptr)
        return E_POINTER;
    CPSAutoLock guard(m_lock);
    *count = static_cast<ULONG>(m_items.size());
    return S_OK;
}

HRESULT CRavloMediaComment::GetItem(ULONG index, char* name, char* value)
{
    if (name == nullptr || value == nullptr)
        return E_POINTER;
    CPSAutoLock guard(m_lock);
    if (index >= m_items.size())
        return E_FAIL;
    CopyTruncated(m_items[index].first, name, kItemNameBufferChars);
    CopyTruncated(m_items[index].second, value, kItemValueBufferChars);
    return S_OK;
}

HRESULT CRavloMediaComment::Clear()
{
    CPSAutoLock guard(m_lock);
    m_items.clear();
    return S_OK;
}

std::vector<CRavloMediaComment::Item> CRavloMediaComment::Snapshot()
{
    CPSAutoLock guard(m_lock);
    return m_items;
}

void CRavloMediaComment::CopyItemsFrom(CRavloMediaComment& other)
{
    if (&other == this)
        return;
    // Never hold both locks: two lists copying from each other must not deadlock.
    std::vector<Item> items = other.Snapshot();
    CPSAutoLock guard(m_lock);
    m_items = std::move(items);
}
