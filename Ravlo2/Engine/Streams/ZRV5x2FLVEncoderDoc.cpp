/*
 * Maps each settings field to a property name, the link between the plain C++ members and the
 * object's persisted form. A field that is left out of the map is unknown to that form, so a new
 * member needs a line here too.
 */
#include "Ravlo2/Engine/Streams/ZRV5x2FLVEncoderDoc.h"

void ZRV5x2FLVEncoderDoc::DescribeProperties(CPSPropertyMapBuilder<ZRV5x2FLVEncoderDoc>& map)
{
    map.Add("sTempFileName", &ZRV5x2FLVEncoderDoc::sTempFileName);
    map.Add("iMinGOPInterval", &ZRV5x2FLVEncoderDoc::iMinGOPInterval);
    map.Add("iMaxGOPInterval", &ZRV5x2FLVEncoderDoc::iMaxGOPInterval);
    map.Add("dBitrateVariance", &ZRV5x2FLVEncoderDoc::dBitrateVariance);
    map.Add("iVBVMinBitrate", &ZRV5x2FLVEncoderDoc::iVBVMinBitrate);
    map.Add("iVBVMaxBitrate", &ZRV5x2FLVEncoderDoc::iVBVMaxBitrate);
    map.Add("iQuality", &ZRV5x2FLVEncoderDoc::iQuality);
    map.Add("iBitrate", &ZRV5x2FLVEncoderDoc::iBitrate);
    map.Add("sEncodingMode", &ZRV5x2FLVEncoderDoc::sEncodingMode);
    map.Add("sMotionEstimationMethod", &ZRV5x2FLVEncoderDoc::sMotionEstimationMethod);
}
