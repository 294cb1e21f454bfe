#pragma once
// Common part of the per-codec video settings: the information fields, the
// encoder's identifier, the member list with its own default and choice,
// and the change handler that the controlling members report to.

#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfoImpl.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"
#include "Ravlo2/PropertySystem/CPSStaticListBaseImpl.h"

#include <string>

template <class Derived>
class CRavloBECmVideoCodecSettings : public CPSPersistable<Derived>,
                                     public CPSCommonPropertyInfoImpl,
                                     public CPSStaticListBaseImpl,
                                     public CPSCommonPropertyDependenciesOnChange {
public:
    CPSStaticListBase* AsStaticList() override { return this; }
    CPSCommonPropertyInfo* AsPropertyInfo() override { return this; }
    LONG GetPropertyKind() override { return PSKIND_SETTINGS; }

    LONG GetDefaultIndex() override { return static_cast<LONG>(m_dwListDefault); }
    LONG GetChoice() override { return static_cast<LONG>(m_dwListChoice); }
    // Stores an index below the member count; E_FAIL otherwise. No notification.
    HRESULT SetChoice(LONG index) override
    {
        if (index < 0 || static_cast<ULONG>(index) >= GetCount())
            return E_FAIL;
        m_dwListChoice = static_cast<ULONG>(index);
        return S_OK;
    }

    GUID guidEncoder;

protected:
    // Name and description share one text; changeable.
    CRavloBECmVideoCodecSettings(const char* text, ULONG nameSID, ULONG descriptionSID, bool visible,
                                 const GUID& encoder)
        : CPSCommonPropertyInfoImpl(S_OK, S_OK), guidEncoder(encoder)
    {
        SetInfo(text, text, nameSID, descriptionSID, visible, true);
    }
    ~CRavloBECmVideoCodecSettings() = default;

    // The six information keys and guidEncoder.
    static void DescribeCodecKeys(CPSPropertyMapBuilder<Derived>& map)
    {
        AddInfoKeys(map);
        AddFlagKeys(map);
        map.Add("guidEncoder", &CRavloBECmVideoCodecSettings::guidEncoder);
    }

    // Links the dependents to their controller and makes this object its sink.
    template <class Controller, class... Dependents>
    void Control(Controller& controller, Dependents&... dependents)
    {
        CPSCommonPropertyDependencies& part = controller;
        (AddDependent(&part, &dependents), ...);
        part.m_pSink = this;
    }

private:
    ULONG m_dwListDefault = 0;
    ULONG m_dwListChoice = 0;
};
