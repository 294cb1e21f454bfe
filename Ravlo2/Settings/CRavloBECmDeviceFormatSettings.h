/*
 * Declares one object that plays several roles: it can be persisted, carries its own name and
 * flags, acts as a list of its members and can receive change notices. The constructor fills the
 * list, after which SetChoice and GetChoice work on an index into it.
 */
#pragma once
// What a target device accepts: its frame rates and its screen sizes
// (CRavloBECmDeviceScreenSize items).

#include "Ravlo2/Settings/CDSCRavloBECmLongVector.h"

#include "Ravlo2/PropertySystem/CPSCommonPropertyDependencies.h"
#include "Ravlo2/PropertySystem/CPSCommonPropertyInfoImpl.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"
#include "Ravlo2/PropertySystem/CPSPropertiesVectorImpl.h"
#include "Ravlo2/PropertySystem/CPSStaticListBaseImpl.h"

class CRavloBECmDeviceFormatSettings : public CPSPersistable<CRavloBECmDeviceFormatSettings>,
                                       public CPSCommonPropertyInfoImpl,
                                       public CPSStaticListBaseImpl,
                                       public CPSCommonPropertyDependenciesOnChange {
public:
    static constexpr const char* kClassName = "CRavloBECmDeviceFormatSettings";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmDeviceFormatSettings>& map);

    CRavloBECmDeviceFormatSettings();
    // FillList passes out addresses of this object's members, which hold good only for this very
    // object, so it cannot be copied.
    CRavloBECmDeviceFormatSettings(const CRavloBECmDeviceFormatSettings&) = delete;
    CRavloBECmDeviceFormatSettings& operator=(const CRavloBECmDeviceFormatSettings&) = delete;

    CPSStaticListBase* AsStaticList() override { return this; }
    LONG GetPropertyKind() override { return PSKIND_SETTINGS; }

    // Fixed at the first item, vDeviceFrameRate, whatever SetChoice has stored.
    LONG GetDefaultIndex() override { return 0; }
    LONG GetChoice() override { return static_cast<LONG>(m_dwListChoice); }
    // Stores an index below the member count; E_FAIL otherwise. No notification.
    HRESULT SetChoice(LONG index) override;
    void FillList() override;
    // Nothing depends on the device's lists.
    HRESULT OnChange(CPSDOM*, LONG) override { return S_OK; }

    CDSCRavloBECmLongVector vDeviceFrameRate;
    CPSPropertiesVectorImpl vDeviceScreenSizes;

private:
    // Not among the keys named in DescribeProperties; a new object starts at 0.
    ULONG m_dwListChoice = 0;
};
