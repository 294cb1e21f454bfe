#include "Ravlo2/Settings/CRavloZRV5EncoderProperty.h"

void CRavloZRV5EncoderProperty::DescribeProperties(CPSPropertyMapBuilder<CRavloZRV5EncoderProperty>& map)
{
    map.Add("version", &CRavloZRV5EncoderProperty::version);
    map.Add("profile", &CRavloZRV5EncoderProperty::profile);
    map.Add("quant_type", &CRavloZRV5EncoderProperty::quant_type);
    map.Add("interlacing", &CRavloZRV5EncoderProperty::interlacing);
    map.Add("bframes", &CRavloZRV5EncoderProperty::bframes);
    map.Add("num_bframes", &CRavloZRV5EncoderProperty::num_bframes);
    map.Add("rcmode", &CRavloZRV5EncoderProperty::rcmode);
    map.Add("use_quant", &CRavloZRV5EncoderProperty::use_quant);
    map.Add("bitrate", &CRavloZRV5EncoderProperty::bitrate);
    map.Add("quant", &CRavloZRV5EncoderProperty::quant);
    map.Add("twopass_path", &CRavloZRV5EncoderProperty::twopass_path);
    map.Add("quality", &CRavloZRV5EncoderProperty::quality);
    map.Add("kfinterval", &CRavloZRV5EncoderProperty::kfinterval);
    map.Add("colorspace", &CRavloZRV5EncoderProperty::colorspace);
    map.Add("debug_level", &CRavloZRV5EncoderProperty::debug_level);
    map.Add("anl_debug_level", &CRavloZRV5EncoderProperty::anl_debug_level);
    map.Add("quarterpel", &CRavloZRV5EncoderProperty::quarterpel);
    map.Add("update_status", &CRavloZRV5EncoderProperty::update_status);
    map.Add("update_graph", &CRavloZRV5EncoderProperty::update_graph);
    map.Add("debug_console", &CRavloZRV5EncoderProperty::debug_console);
    map.Add("twopass_debug_level", &CRavloZRV5EncoderProperty::twopass_debug_level);
    map.Add("inputinterlaced", &CRavloZRV5EncoderProperty::inputinterlaced);
    map.Add("crop", &CRavloZRV5EncoderProperty::crop);
    map.Add("crop_top", &CRavloZRV5EncoderProperty::crop_top);
    map.Add("crop_bottom", &CRavloZRV5EncoderProperty::crop_bottom);
    map.Add("crop_left", &CRavloZRV5EncoderProperty::crop_left);
    map.Add("crop_right", &CRavloZRV5EncoderProperty::crop_right);
    map.Add("resize", &CRavloZRV5EncoderProperty::resize);
    map.Add("resize_method", &CRavloZRV5EncoderProperty::resize_method);
    map.Add("resize_width", &CRavloZRV5EncoderProperty::resize_width);
    map.Add("resize_height", &CRavloZRV5EncoderProperty::resize_height);
    map.Add("filter", &CRavloZRV5EncoderProperty::filter);
    map.Add("fourcc", &CRavloZRV5EncoderProperty::fourcc);
    map.Add("language", &CRavloZRV5EncoderProperty::language);
    map.Add("rcdeviation", &CRavloZRV5EncoderProperty::rcdeviation);
    map.Add("psylevel", &CRavloZRV5EncoderProperty::psylevel);
    map.Add("par_x", &CRavloZRV5EncoderProperty::par_x);
    map.Add("par_y", &CRavloZRV5EncoderProperty::par_y);
    map.Add("vfw_flags", &CRavloZRV5EncoderProperty::vfw_flags);
    map.Add("content_type", &CRavloZRV5EncoderProperty::content_type);
    map.Add("discard_1pass", &CRavloZRV5EncoderProperty::discard_1pass);
}
