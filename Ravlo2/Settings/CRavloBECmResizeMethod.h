#pragma once
// Scaling filter of the ZRV5 encoder. The "Off" entry has no key and is never persisted.

#include "Ravlo2/Settings/SettingsEnumeration.h"

class CRavloBECmResizeMethod : public CSettingsEnumeration<CRavloBECmResizeMethod> {
public:
    static constexpr const char* kClassName = "CRavloBECmResizeMethod";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmResizeMethod>& map);

    CRavloBECmResizeMethod();
    void FillList() override;

    PROP_ENUM_ENTRY eeResizeOff{"Off", 26026, "No resize", 26027, S_OK, -1};
    PROP_ENUM_ENTRY eeResizeNormal{"Normal", 26028, "Normal resize method", 26029, S_OK, 0};
    PROP_ENUM_ENTRY eeResizeSoft{"Soft", 26022, "Soft resize method", 26023, S_OK, 1};
    PROP_ENUM_ENTRY eeResizeSharp{"Sharp", 26030, "Sharp resize method", 26031, S_OK, 2};
};
