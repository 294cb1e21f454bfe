#pragma once
// Holds one owned object of any registered class, persisted as the
// attribute AATypeName (its class name) and a child element named by that
// class. The map is per object: AATypeName, the sentinel "AB" (which, when
// read, adds the entry for the stored class) and the content's entry.

#include "Ravlo2/PropertySystem/CPSDOM.h"
#include "Ravlo2/PropertySystem/CPSLock.h"
#include "Ravlo2/PropertySystem/CPSPropertyMap.h"

#include "Platform/Win32/HResult.h"

#include <memory>
#include <string>

class CVXBPSObjectContainer : public CPSDOM {
public:
    static constexpr const char* kClassName = "CVXBPSObjectContainer";

    CVXBPSObjectContainer();
    ~CVXBPSObjectContainer() override;
    CVXBPSObjectContainer(const CVXBPSObjectContainer&) = delete;
    CVXBPSObjectContainer& operator=(const CVXBPSObjectContainer&) = delete;

    std::string GetClassName() override { return kClassName; }
    CPSPropertyMap* GetReadPropertyMap() override { return &m_map; }
    CPSPropertyMap* GetWritePropertyMap() override { return &m_map; }

    // Stores a deep copy: E_POINTER for null, E_INVALIDARG for an object
    // without class name, the clone's failure, E_OUTOFMEMORY for no copy.
    HRESULT SetObject(CPSDOM* object);
    // Replaces the content with a deep copy of the other's content.
    void Assign(CVXBPSObjectContainer& other);
    void Clear();
    // The content (owned by the container), or null.
    CPSDOM* GetObject();

    std::string AATypeName;

private:
    friend class CVXBPSObjectContainerProperty;

    void Rekey();

    CPSCriticalSection m_lock;
    std::unique_ptr<CPSDOM> m_content;
    bool m_bClassEntryAdded = false;
    CPSPropertyMap m_map;
};
