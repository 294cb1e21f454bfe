#pragma once
// The settings text of the FLV encoder: a plain persistable object whose XML
// form the video chain hands to the encoder.

#include "Ravlo2/PropertySystem/CPSPersistable.h"

#include <string>

class ZRV5x2FLVEncoderDoc : public CPSPersistable<ZRV5x2FLVEncoderDoc> {
public:
    static constexpr const char* kClassName = "ZRV5x2FLVEncoderDoc";
    static void DescribeProperties(CPSPropertyMapBuilder<ZRV5x2FLVEncoderDoc>& map);

    std::u16string sTempFileName;
    LONG iMinGOPInterval = 0;
    LONG iMaxGOPInterval = 0;
    double dBitrateVariance = 0.0;
    LONG iVBVMinBitrate = 0;
    LONG iVBVMaxBitrate = 0;
    LONG iQuality = 0;
    LONG iBitrate = 0;
    std::string sEncodingMode;
    std::string sMotionEstimationMethod;
};
