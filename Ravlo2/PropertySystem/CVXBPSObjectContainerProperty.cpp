#include "Ravlo2/PropertySystem/CVXBPSObjectContainerProperty.h"

#include "Ravlo2/PropertySystem/CPSClassRegistry.h"
#include "Ravlo2/PropertySystem/CVXBPSObjectContainer.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"

#include <memory>

namespace {

constexpr const char* kSentinelKey = "AB";

} // namespace

LONG CVXBPSObjectContainerProperty::Write(CPSDOM* owner, const std::string& key, CPSDOMWriter* writer)
{
    if (key == kSentinelKey)
        return 0;
    auto* container = static_cast<CVXBPSObjectContainer*>(owner);
    if (!container->m_content)
        return 1;
    return WriteObject(key, container->m_content.get(), writer);
}

LONG CVXBPSObjectContainerProperty::Read(CPSDOM* owner, const std::string& key, CPSDOMReader* reader)
{
    auto* container = static_cast<CVXBPSObjectContainer*>(owner);
    if (key == kSentinelKey) {
        if (!container->m_bClassEntryAdded) {
            if (!container->AATypeName.empty() && !container->m_map.Contains(container->AATypeName))
                container->m_map.Add(container->AATypeName, std::make_unique<CVXBPSObjectContainerProperty>());
            container->m_bClassEntryAdded = true;
        }
        return 0;
    }
    std::unique_ptr<CPSDOM> object(CPSClassRegistry::CreateObjectByClassName(key));
    if (!object)
        return 1;
    ReadObject(key, object.get(), reader);
    container->m_content = std::move(object);
    return 0;
}
