#pragma once
// The six information fields with the usual operations on them. Classes
// persist them by calling AddInfoKeys and AddFlagKeys from their map
// description; classes whose flags behave differently override the
// operations.

#include "Ravlo2/PropertySystem/CPSCommonPropertyInfo.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"

class CPSCommonPropertyInfoImpl : public CPSCommonPropertyInfo {
public:
    std::string sName;
    ULONG dwNameSID = 0;
    std::string sDescr;
    ULONG dwDescrSID = 0;
    LONG hrVisible;
    LONG hrChangeable;

    const std::string& GetName() override { return sName; }
    const std::string& GetDescription() override { return sDescr; }
    ULONG GetNameSID() override { return dwNameSID; }
    ULONG GetDescriptionSID() override { return dwDescrSID; }
    HRESULT IsVisible() override { return hrVisible; }
    HRESULT SetVisible(bool visible) override
    {
        hrVisible = visible ? S_OK : S_FALSE;
        return S_OK;
    }
    HRESULT IsChangeable() override { return hrChangeable; }
    HRESULT SetChangeable(bool changeable) override
    {
        hrChangeable = changeable ? S_OK : S_FALSE;
        return S_OK;
    }

    // Initialisers for constructors: no lock, no notification.
    void SetInfo(const std::string& name, const std::string& description, ULONG nameSID, ULONG descriptionSID,
                 bool visible, bool changeable)
    {
        sName = name;
        sDescr = description;
        dwNameSID = nameSID;
        dwDescrSID = descriptionSID;
        hrVisible = visible ? S_OK : S_FALSE;
        hrChangeable = changeable ? S_OK : S_FALSE;
    }
    // Visible, with the texts in persisted order.
    void SetInfo(const std::string& name, ULONG nameSID, const std::string& description, ULONG descriptionSID,
                 bool changeable)
    {
        SetInfo(name, description, nameSID, descriptionSID, true, changeable);
    }
    // Enumerations: changeable, visibility given.
    void SetEnumInfo(const std::string& name, const std::string& description, ULONG nameSID, ULONG descriptionSID,
                     bool visible)
    {
        SetInfo(name, description, nameSID, descriptionSID, visible, true);
    }

    // Copies the six fields (assignments of the value classes).
    void CopyInfo(const CPSCommonPropertyInfoImpl& other)
    {
        sName = other.sName;
        dwNameSID = other.dwNameSID;
        sDescr = other.sDescr;
        dwDescrSID = other.dwDescrSID;
        hrVisible = other.hrVisible;
        hrChangeable = other.hrChangeable;
    }

    // sName, dwNameSID, sDescr, dwDescrSID.
    template <class Owner>
    static void AddInfoKeys(CPSPropertyMapBuilder<Owner>& map)
    {
        map.Add("sName", &CPSCommonPropertyInfoImpl::sName);
        map.Add("dwNameSID", &CPSCommonPropertyInfoImpl::dwNameSID);
        map.Add("sDescr", &CPSCommonPropertyInfoImpl::sDescr);
        map.Add("dwDescrSID", &CPSCommonPropertyInfoImpl::dwDescrSID);
    }
    // hrVisible, hrChangeable.
    template <class Owner>
    static void AddFlagKeys(CPSPropertyMapBuilder<Owner>& map)
    {
        map.Add("hrVisible", &CPSCommonPropertyInfoImpl::hrVisible);
        map.Add("hrChangeable", &CPSCommonPropertyInfoImpl::hrChangeable);
    }

protected:
    CPSCommonPropertyInfoImpl(LONG visible, LONG changeable) : hrVisible(visible), hrChangeable(changeable) {}
    ~CPSCommonPropertyInfoImpl() = default;
};
