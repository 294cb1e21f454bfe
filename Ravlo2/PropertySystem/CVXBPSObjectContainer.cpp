#include "Ravlo2/PropertySystem/CVXBPSObjectContainer.h"

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"
#include "Ravlo2/PropertySystem/CPSPropertyImpl.h"
#include "Ravlo2/PropertySystem/CVXBPSObjectContainerProperty.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"

#include <atomic>
#include <new>

namespace {

constexpr const char* kSentinelKey = "AB";

CPSDOM* CreateContainer()
{
    try {
        return new CVXBPSObjectContainer();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

CVXBPSObjectContainer::CVXBPSObjectContainer()
{
    static std::atomic<bool> registered{false};
    if (!registered.load(std::memory_order_acquire)) {
        CPSClassRegistry::RegisterCreator(kClassName, &CreateContainer);
        registered.store(true, std::memory_order_release);
    }
    m_map.Add("AATypeName",
              std::make_unique<CPSPropertyImpl<CVXBPSObjectContainer, std::string>>(&CVXBPSObjectContainer::AATypeName));
    m_map.Add(kSentinelKey, std::make_unique<CVXBPSObjectContainerProperty>());
}

CVXBPSObjectContainer::~CVXBPSObjectContainer() = default;

void CVXBPSObjectContainer::Rekey()
{
    m_map.Remove(kSentinelKey);
    if (!AATypeName.empty() && !m_map.Contains(AATypeName))
        m_map.Add(AATypeName, std::make_unique<CVXBPSObjectContainerProperty>());
}

HRESULT CVXBPSObjectContainer::SetObject(CPSDOM* object)
{
    if (!object)
        return E_POINTER;
    CPSAutoLock guard(m_lock);
    Clear();
    AATypeName = object->GetClassName();
    if (AATypeName.empty())
        return E_INVALIDARG;
    CPSDOM* copy = nullptr;
    const HRESULT hr = CloneObject(&copy, object);
    if (FAILED(hr) || !copy) {
        AATypeName.clear();
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    }
    m_content.reset(copy);
    Rekey();
    return S_OK;
}

void CVXBPSObjectContainer::Assign(CVXBPSObjectContainer& other)
{
    CPSAutoLock guard(m_lock);
    Clear();
    if (!other.m_content)
        return;
    const std::string className = other.m_content->GetClassName();
    CPSDOM* copy = nullptr;
    if (className.empty() || FAILED(CloneObject(&copy, other.m_content.get())))
        return;
    AATypeName = className;
    m_content.reset(copy);
    Rekey();
}

void CVXBPSObjectContainer::Clear()
{
    CPSAutoLock guard(m_lock);
    if (!m_content)
        return;
    m_content.reset();
    m_map.Remove(AATypeName);
    AATypeName.clear();
}

CPSDOM* CVXBPSObjectContainer::GetObject()
{
    CPSAutoLock guard(m_lock);
    return m_content.get();
}
