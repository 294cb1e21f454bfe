#pragma once
// One parameter record of the ZRV5 video encoder. The records carry the
// encoder's vocabulary; nothing in the system fills in their values.

#include "Ravlo2/PropertySystem/CPSPersistable.h"
#include "Ravlo2/PropertySystem/CPSTemplProp.h"
#include "Ravlo2/PropertySystem/PROP_STRING.h"

class CRavloZRV5EncoderProperty : public CPSPersistable<CRavloZRV5EncoderProperty> {
public:
    static constexpr const char* kClassName = "CRavloZRV5EncoderProperty";
    static void DescribeProperties(CPSPropertyMapBuilder<CRavloZRV5EncoderProperty>& map);

    CPSTemplProp<int> version;
    CPSTemplProp<int> profile;
    CPSTemplProp<int> quant_type;
    CPSTemplProp<int> interlacing;
    CPSTemplProp<int> bframes;
    CPSTemplProp<int> num_bframes;
    CPSTemplProp<int> rcmode;
    CPSTemplProp<int> use_quant;
    CPSTemplProp<int> bitrate;
    CPSTemplProp<double> quant;
    PROP_STRING twopass_path;
    CPSTemplProp<int> quality;
    CPSTemplProp<int> kfinterval;
    CPSTemplProp<int> colorspace;
    CPSTemplProp<int> debug_level;
    CPSTemplProp<int> anl_debug_level;
    CPSTemplProp<int> quarterpel;
    CPSTemplProp<int> update_status;
    CPSTemplProp<int> update_graph;
    CPSTemplProp<int> debug_console;
    CPSTemplProp<int> twopass_debug_level;
    CPSTemplProp<int> inputinterlaced;
    CPSTemplProp<int> crop;
    CPSTemplProp<int> crop_top;
    CPSTemplProp<int> crop_bottom;
    CPSTemplProp<int> crop_left;
    CPSTemplProp<int> crop_right;
    CPSTemplProp<int> resize;
    CPSTemplProp<int> resize_method;
    CPSTemplProp<int> resize_width;
    CPSTemplProp<int> resize_height;
    CPSTemplProp<int> filter;
    CPSTemplProp<int> fourcc;
    CPSTemplProp<int> language;
    CPSTemplProp<double> rcdeviation;
    CPSTemplProp<int> psylevel;
    CPSTemplProp<int> par_x;
    CPSTemplProp<int> par_y;
    CPSTemplProp<int> vfw_flags;
    CPSTemplProp<int> content_type;
    CPSTemplProp<int> discard_1pass;
};
