#include "Ravlo2/PropertySystem/CPSPropertiesVectorImpl.h"

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"
#include "Ravlo2/PropertySystem/CPSPropertyImpl.h"
#include "Ravlo2/PropertySystem/CPSPropertyImplVector.h"
#include "Ravlo2/PropertySystem/PSListSearch.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>

namespace {

constexpr const char* kSentinelKey = "st";
constexpr size_t kNameBufferSize = 80;

CPSDOM* CreateVector()
{
    try {
        return new CPSPropertiesVectorImpl();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The position digits of an item name ("v0003X" gives 3), or -1.
LONG NamePosition(const std::string& name)
{
    if (name.size() < 5)
        return -1;
    LONG position = 0;
    for (size_t i = 1; i < 5; ++i) {
        const char c = name[i];
        if (c < '0' || c > '9')
            return -1;
        position = position * 10 + (c - '0');
    }
    return position;
}

// Room for one more element, growing geometrically, so that the push that
// follows cannot fail.
template <class Vector>
void ReserveOneMore(Vector& vector)
{
    if (vector.size() == vector.capacity())
        vector.reserve(vector.size() * 2 + 1);
}

} // namespace

CPSPropertiesVectorImpl::CPSPropertiesVectorImpl()
{
    static std::atomic<bool> registered{false};
    if (!registered.load(std::memory_order_acquire)) {
        CPSClassRegistry::RegisterCreator(kClassName, &CreateVector);
        registered.store(true, std::memory_order_release);
    }
    m_map.Add("m_lChoice", std::make_unique<CPSPropertyImpl<CPSPropertiesVectorImpl, LONG>>(
                               &CPSPropertiesVectorImpl::m_lChoice));
    m_map.Add("m_vsItemsName", std::make_unique<CPSPropertyImpl<CPSPropertiesVectorImpl, CPSVectorOfStrings>>(
                                   &CPSPropertiesVectorImpl::m_vsItemsName));
    m_map.Add(kSentinelKey, std::make_unique<CPSPropertyImplVector>());
}

CPSPropertiesVectorImpl::~CPSPropertiesVectorImpl() = default;

HRESULT CPSPropertiesVectorImpl::FormatName(LONG position, const std::string& className, std::string* name)
{
    char buffer[kNameBufferSize];
    const int written = std::snprintf(buffer, sizeof buffer, "v%04d%s", static_cast<int>(position), className.c_str());
    if (written < 0 || static_cast<size_t>(written) >= sizeof buffer)
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    name->assign(buffer, static_cast<size_t>(written));
    return S_OK;
}

void CPSPropertiesVectorImpl::DropSentinel()
{
    if (m_bSentinel) {
        m_map.Remove(kSentinelKey);
        m_bSentinel = false;
    }
}

CPSPropertiesVectorImpl::Item* CPSPropertiesVectorImpl::FindItemByName(const std::string& name)
{
    // After renumbering the name's digits give the item's index.
    const LONG position = NamePosition(name);
    if (position >= 0 && static_cast<size_t>(position) < m_items.size() && m_items[position].name == name)
        return &m_items[position];
    for (Item& item : m_items) {
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

std::vector<CPSDOM*> CPSPropertiesVectorImpl::Objects()
{
    std::vector<CPSDOM*> objects;
    objects.reserve(m_items.size());
    for (Item& item : m_items)
        objects.push_back(item.object.get());
    return objects;
}

CPSPropertyMap* CPSPropertiesVectorImpl::GetWritePropertyMap()
{
    CPSAutoLock guard(m_lock);
    RenumberItems();
    return &m_map;
}

CPSDOM* CPSPropertiesVectorImpl::GetItem(ULONG index)
{
    CPSAutoLock guard(m_lock);
    return index < m_items.size() ? m_items[index].object.get() : nullptr;
}

ULONG CPSPropertiesVectorImpl::GetCount()
{
    CPSAutoLock guard(m_lock);
    return static_cast<ULONG>(m_items.size());
}

LONG CPSPropertiesVectorImpl::GetDefaultIndex()
{
    CPSAutoLock guard(m_lock);
    return m_items.empty() ? -1 : 0;
}

LONG CPSPropertiesVectorImpl::GetChoice()
{
    CPSAutoLock guard(m_lock);
    if (m_items.empty())
        return -1;
    return m_lChoice < static_cast<LONG>(m_items.size()) ? m_lChoice : -1;
}

HRESULT CPSPropertiesVectorImpl::SetChoice(LONG index)
{
    CPSAutoLock guard(m_lock);
    if (static_cast<ULONG>(index) >= m_items.size())
        return E_INVALIDARG;
    m_lChoice = index;
    return S_OK;
}

HRESULT CPSPropertiesVectorImpl::SetItemVisible(const char* name, bool visible, LONG mode)
{
    CPSAutoLock guard(m_lock);
    return PSSetItemsVisible(Objects(), name, visible, mode);
}

HRESULT CPSPropertiesVectorImpl::SetItemChangeable(const char* name, bool changeable, LONG mode)
{
    CPSAutoLock guard(m_lock);
    return PSSetItemsChangeable(Objects(), name, changeable, mode);
}

CPSDOM* CPSPropertiesVectorImpl::FindItem(const char* name, LONG n, LONG mode)
{
    CPSAutoLock guard(m_lock);
    const LONG index = PSFindItemIndex(Objects(), name, n, mode);
    return index < 0 ? nullptr : m_items[static_cast<size_t>(index)].object.get();
}

HRESULT CPSPropertiesVectorImpl::SelectItem(const char* name, LONG n, LONG mode)
{
    if (!name)
        return E_POINTER;
    CPSAutoLock guard(m_lock);
    const LONG index = PSFindItemIndex(Objects(), name, n, mode);
    return index < 0 ? E_FAIL : SetChoice(index);
}

HRESULT CPSPropertiesVectorImpl::RemoveAll()
{
    CPSAutoLock guard(m_lock);
    DropSentinel();
    for (const Item& item : m_items)
        m_map.Remove(item.name);
    m_items.clear();
    m_vsItemsName.Items().clear();
    return S_OK;
}

HRESULT CPSPropertiesVectorImpl::RemoveAt(ULONG index)
{
    CPSAutoLock guard(m_lock);
    DropSentinel();
    if (index >= m_items.size())
        return E_INVALIDARG;
    auto& names = m_vsItemsName.Items();
    auto name = std::find(names.begin(), names.end(), m_items[index].name);
    if (name == names.end())
        return E_FAIL;
    names.erase(name);
    m_map.Remove(m_items[index].name);
    m_items.erase(m_items.begin() + index);
    m_bNumbered = false;
    return RenumberItems();
}

HRESULT CPSPropertiesVectorImpl::AddItem(CPSDOM* object)
{
    std::unique_ptr<CPSDOM> owned(object);
    const HRESULT hr = AddOwnedItem(owned);
    if (FAILED(hr) && hr != E_OUTOFMEMORY)
        owned.release();
    return hr;
}

HRESULT CPSPropertiesVectorImpl::AddOwnedItem(std::unique_ptr<CPSDOM>& owned)
{
    CPSAutoLock guard(m_lock);
    DropSentinel();
    CPSDOM* object = owned.get();
    if (!object)
        return E_POINTER;
    for (const Item& item : m_items) {
        if (item.object.get() == object)
            return E_INVALIDARG;
    }
    // A fifth digit would make the name unreadable: the item would be lost.
    if (m_items.size() >= kMaxItems)
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    try {
        HRESULT hr = RenumberItems();
        if (FAILED(hr))
            return hr;
        std::string name;
        hr = FormatName(static_cast<LONG>(m_items.size()), object->GetClassName(), &name);
        if (FAILED(hr))
            return hr;
        ReserveOneMore(m_items);
        ReserveOneMore(m_vsItemsName.Items());
        // E_FAIL when the name is in use already.
        if (!m_map.Add(name, std::make_unique<CPSPropertyImplVector>()))
            return E_FAIL;
        // Nothing below allocates but the name's copies; undone if they fail.
        try {
            m_vsItemsName.Items().push_back(name);
            m_items.push_back(Item{nullptr, static_cast<LONG>(m_items.size()), name, false});
        } catch (const std::bad_alloc&) {
            m_map.Remove(name);
            auto& names = m_vsItemsName.Items();
            if (!names.empty() && names.back() == name)
                names.pop_back();
            throw;
        }
        m_items.back().object = std::move(owned);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

void CPSPropertiesVectorImpl::Assign(CPSPropertiesVectorImpl& other)
{
    std::vector<CPSDOM*> sources;
    LONG choice;
    {
        CPSAutoLock otherGuard(other.m_lock);
        sources = other.Objects();
        choice = other.m_lChoice;
    }
    CPSAutoLock guard(m_lock);
    for (CPSDOM* source : sources) {
        CPSDOM* copy = nullptr;
        if (FAILED(CloneObject(&copy, source)))
            continue;
        // An item that cannot be added goes with owned.
        std::unique_ptr<CPSDOM> owned(copy);
        AddOwnedItem(owned);
    }
    m_lChoice = choice;
}

HRESULT CPSPropertiesVectorImpl::RenumberItems()
{
    CPSAutoLock guard(m_lock);
    if (m_bNumbered)
        return S_OK;
    auto& names = m_vsItemsName.Items();
    HRESULT hr = S_OK;
    for (size_t i = 0; i < m_items.size() && SUCCEEDED(hr); ++i) {
        Item& item = m_items[i];
        if (NamePosition(item.name) == static_cast<LONG>(i))
            continue;
        std::string newName;
        hr = FormatName(static_cast<LONG>(i), item.object->GetClassName(), &newName);
        if (FAILED(hr))
            break;
        // The name normally sits at the item's own index in the list.
        auto slot = i < names.size() && names[i] == item.name ? names.begin() + i
                                                               : std::find(names.begin(), names.end(), item.name);
        if (slot == names.end()) {
            hr = E_FAIL;
            break;
        }
        *slot = newName;
        m_map.Remove(item.name);
        item.name = newName;
    }
    // Entries are added after all renames, so that an item taking a name
    // another item just gave up keeps its entry.
    for (const Item& item : m_items) {
        if (!m_map.Contains(item.name))
            m_map.Add(item.name, std::make_unique<CPSPropertyImplVector>());
    }
    m_bNumbered = SUCCEEDED(hr);
    return hr;
}
