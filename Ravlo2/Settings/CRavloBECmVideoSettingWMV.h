#pragma once
// Settings of Windows Media video, which the writer encodes itself.

#include "Ravlo2/Settings/CRavloBECmResizableVideoSettings.h"

class CRavloBECmVideoSettingWMV : public CRavloBECmResizableVideoSettings<CRavloBECmVideoSettingWMV> {
public:
    static constexpr const char* kClassName = "CRavloBECmVideoSettingWMV";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmVideoSettingWMV>& map);

    CRavloBECmVideoSettingWMV();
    void FillList() override;

    // Persisted, not listed.
    bool bUseExternalEncoder = false;
    CPSTemplProp<int> iKFInterval;
};
