/*
 * Declares a plain value object with four independent numbers: nothing here derives the ratio from
 * the width and height.
 */
#pragma once
// One screen size that a target device accepts, with its aspect ratio.

#include "Ravlo2/PropertySystem/CPSCommonPropertyInfoImpl.h"
#include "Ravlo2/PropertySystem/CPSPersistable.h"

class CRavloBECmDeviceScreenSize : public CPSPersistable<CRavloBECmDeviceScreenSize>,
                                   public CPSCommonPropertyInfoImpl {
public:
    static constexpr const char* kClassName = "CRavloBECmDeviceScreenSize";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloBECmDeviceScreenSize>& map);

    CRavloBECmDeviceScreenSize();

    LONG GetPropertyKind() override { return PSKIND_VALUE; }

    // Pixels.
    ULONG dwWidth = 0;
    ULONG dwHeight = 0;
    // The ratio starts as -1 by 0, so it cannot be used as a quotient until both parts are set.
    LONG lRatioWidth = -1;
    LONG lRatioHeight = 0;
};
