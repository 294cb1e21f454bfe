#pragma once
// A growable vector of owned persistable objects of any registered class.
// Each item is a child element named "v" + four-digit position + class name;
// the names are also kept in m_vsItemsName, so that reading knows which
// children to create. The map is per object: m_lChoice, m_vsItemsName, the
// sentinel "st" (which, when read, adds entries for the stored names) and
// one entry per item.

#include "Ravlo2/PropertySystem/CPSDOM.h"
#include "Ravlo2/PropertySystem/CPSLock.h"
#include "Ravlo2/PropertySystem/CPSPropertiesVector.h"
#include "Ravlo2/PropertySystem/CPSPropertyMap.h"
#include "Ravlo2/PropertySystem/CPSVectorOfStrings.h"

#include <memory>
#include <string>
#include <vector>

class CPSPropertiesVectorImpl : public CPSDOM, public CPSPropertiesVector {
public:
    static constexpr const char* kClassName = "CPSPropertiesVectorImpl";
    // A name keeps its position in four digits.
    static constexpr size_t kMaxItems = 10000;

    CPSPropertiesVectorImpl();
    ~CPSPropertiesVectorImpl() override;
    CPSPropertiesVectorImpl(const CPSPropertiesVectorImpl&) = delete;
    CPSPropertiesVectorImpl& operator=(const CPSPropertiesVectorImpl&) = delete;

    std::string GetClassName() override { return kClassName; }
    CPSPropertyMap* GetReadPropertyMap() override { return &m_map; }
    // Renumbers the items first, so positions run from 0.
    CPSPropertyMap* GetWritePropertyMap() override;
    CPSPropertiesVector* AsPropertiesVector() override { return this; }

    CPSDOM* GetItem(ULONG index) override;
    ULONG GetCount() override;
    LONG GetDefaultIndex() override;
    LONG GetChoice() override;
    // E_INVALIDARG unless the index is below the count; no notification.
    HRESULT SetChoice(LONG index) override;
    HRESULT SetItemVisible(const char* name, bool visible, LONG mode) override;
    HRESULT SetItemChangeable(const char* name, bool changeable, LONG mode) override;
    CPSDOM* FindItem(const char* name, LONG n, LONG mode) override;
    HRESULT SelectItem(const char* name, LONG n, LONG mode) override;
    HRESULT RemoveAll() override;
    HRESULT RemoveAt(ULONG index) override;

    // Takes ownership of the object on S_OK (and on E_OUTOFMEMORY, when it is
    // destroyed); on the other failures the caller keeps it.
    HRESULT AddItem(CPSDOM* object);
    // Appends deep copies of the other's items and takes its choice.
    void Assign(CPSPropertiesVectorImpl& other);
    HRESULT RenumberItems();

    LONG m_lChoice = -1;
    CPSVectorOfStrings m_vsItemsName{";A_Z"};

private:
    friend class CPSPropertyImplVector;

    struct Item {
        std::unique_ptr<CPSDOM> object;
        LONG position;
        std::string name;
        bool read;
    };

    // Takes the object from owned on S_OK only.
    HRESULT AddOwnedItem(std::unique_ptr<CPSDOM>& owned);
    void DropSentinel();
    Item* FindItemByName(const std::string& name);
    std::vector<CPSDOM*> Objects();
    static HRESULT FormatName(LONG position, const std::string& className, std::string* name);

    CPSCriticalSection m_lock;
    std::vector<Item> m_items;
    bool m_bSentinel = true;
    bool m_bNamesAdded = false;
    // Every item's name carries its index; adding keeps it so, reading and
    // removing do not.
    bool m_bNumbered = true;
    CPSPropertyMap m_map;
};
