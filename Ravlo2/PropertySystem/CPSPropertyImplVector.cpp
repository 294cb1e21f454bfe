#include "Ravlo2/PropertySystem/CPSPropertyImplVector.h"

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"
#include "Ravlo2/PropertySystem/CPSPropertiesVectorImpl.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"

#include <memory>

namespace {

constexpr const char* kSentinelKey = "st";
constexpr size_t kNamePrefixLength = 5;

} // namespace

LONG CPSPropertyImplVector::Write(CPSDOM* owner, const std::string& key, CPSDOMWriter* writer)
{
    if (key == kSentinelKey)
        return 0;
    auto* vector = static_cast<CPSPropertiesVectorImpl*>(owner);
    CPSAutoLock guard(vector->m_lock);
    CPSPropertiesVectorImpl::Item* item = vector->FindItemByName(key);
    if (!item)
        return 1;
    return WriteObject(key, item->object.get(), writer);
}

LONG CPSPropertyImplVector::Read(CPSDOM* owner, const std::string& key, CPSDOMReader* reader)
{
    auto* vector = static_cast<CPSPropertiesVectorImpl*>(owner);
    if (key == kSentinelKey) {
        if (!vector->m_bNamesAdded) {
            // Add keeps an entry that is there already.
            for (const std::string& name : vector->m_vsItemsName.Items())
                vector->m_map.Add(name, std::make_unique<CPSPropertyImplVector>());
            vector->m_bNamesAdded = true;
        }
        return 0;
    }
    if (key.size() <= kNamePrefixLength)
        return 1;
    std::unique_ptr<CPSDOM> object(CPSClassRegistry::CreateObjectByClassName(key.substr(kNamePrefixLength)));
    if (!object)
        return 1;
    ReadObject(key, object.get(), reader);
    LONG position = 0;
    for (size_t i = 1; i < kNamePrefixLength; ++i)
        position = position * 10 + (key[i] >= '0' && key[i] <= '9' ? key[i] - '0' : 0);
    CPSAutoLock guard(vector->m_lock);
    vector->m_items.push_back(CPSPropertiesVectorImpl::Item{std::move(object), position, key, true});
    vector->m_bNumbered = false;
    return 0;
}
