// The classes "ZRV5x2Codec.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5x2Codec/AvcVideoEncoder.h"
#include "Filters/ZRV5x2Codec/H264Decoder.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// MAKEFOURCC packs the character codes, so "H264" and "h264" are different numbers and need
// separate entries.
const RAVLO_FILTER_PIN_TYPE decoderInputs[] = {
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('H', '2', '6', '4'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('h', '2', '6', '4'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('A', 'V', 'C', 'C'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('A', 'V', 'C', '1'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('a', 'v', 'c', '1'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('X', '2', '6', '4'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('x', '2', '6', '4'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('V', 'S', 'S', 'H'))},
};

// MERIT_NORMAL lets DirectShow's automatic graph building pick the decoder; MERIT_DO_NOT_USE keeps
// the encoder out of it, so an application has to ask for the encoder itself. The encoder's row
// lists no input types.
const FilterClass classes[] = {
    {CLSID_VxH264Decoder, u"H264 Decoder", MERIT_NORMAL, &CreateFilterObject<H264Decoder>, decoderInputs},
    {CLSID_Zrv5AvcEncoder, u"H264 Encoder", MERIT_DO_NOT_USE, &CreateFilterObject<AvcVideoEncoder>, {}},
};

} // namespace

// The span refers to the static table and copies nothing.
std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
