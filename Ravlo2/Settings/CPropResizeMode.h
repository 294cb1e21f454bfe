#pragma once
// How a picture is fitted into a new size.

#include "Ravlo2/Settings/SettingsEnumeration.h"

class CPropResizeMode : public CSettingsEnumeration<CPropResizeMode> {
public:
    static constexpr const char* kClassName = "CPropResizeMode";
    static void DescribeProperties(CPSPropertyMapBuilder<CPropResizeMode>& map);

    CPropResizeMode();
    void FillList() override;

    PROP_ENUM_ENTRY eRESIZEMODE_OFF{"OFF", 26026, "Sets resize mode off", 26027, S_OK, -1};
    PROP_ENUM_ENTRY eRESIZEMODE_STRETCH{"Stretch", 26102, "Sets resize mode to stretch", 26103, S_OK, 0};
    PROP_ENUM_ENTRY eRESIZEMODE_LETTERBOX{"Letterbox", 26104, "Sets resize mode to letterbox", 26105, S_OK, 1};
    PROP_ENUM_ENTRY eRESIZEMODE_NONLINSTRETCH{
        "Stretch Borders", 26100, "Sets resize mode to stretch borders", 26101, S_OK, 2};
    PROP_ENUM_ENTRY eRESIZEMODE_CUT{"Cut", 26106, "Sets resize mode to cut", 26107, S_OK, 3};
    PROP_ENUM_ENTRY eRESIZEMODE_PAN_SCAN{"Pan and Scan", 26108, "Sets resize mode to Pan and Scan", 26109, S_OK, 4};
};
