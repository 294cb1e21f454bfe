#pragma once
// Compression and speed trade-off of the ZRV5 encoder.

#include "Ravlo2/PropertySystem/CPSEnumeration.h"

class CPropVideoQuality : public CPSEnumeration<CPropVideoQuality, false> {
public:
    static constexpr const char* kClassName = "CPropVideoQuality";
    static void DescribeProperties(CPSPropertyMapBuilder<CPropVideoQuality>& map);

    CPropVideoQuality();
    void FillList() override;

    PROP_ENUM_ENTRY qQUALITY_HIGHEST{"Highest", 25998, "", 25999, S_OK, 0};
    PROP_ENUM_ENTRY qQUALITY_HIGH{"High", 26000, "Indicates high quality encoding at lower performance.", 26001, S_OK,
                                  1};
    PROP_ENUM_ENTRY qQUALITY_MEDIUM{"Medium", 26002, "Indicates medium quality and performance.", 26003, S_OK, 2};
    PROP_ENUM_ENTRY qQUALITY_LOW{"Low", 26004, "Indicates low quality/high performance encoding.", 26005, S_OK, 3};
    PROP_ENUM_ENTRY qQUALITY_LOWEST{"Lowest", 26006, "Indicates lowest quality / highest performance encoding.", 26007,
                                    S_OK, 4};
    PROP_ENUM_ENTRY qQUALITY_REALTIME{"Real time", 26008, "", 26009, S_OK, 5};
};
