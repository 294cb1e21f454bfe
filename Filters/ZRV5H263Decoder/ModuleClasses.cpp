// The classes "ZRV5H263Decoder.ax" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/ZRV5H263Decoder/FlvVideoEncoder.h"
#include "Filters/ZRV5H263Decoder/H263Decoder.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// Subtypes made from a FourCC differ by letter case, so both spellings of H263 are listed.
const RAVLO_FILTER_PIN_TYPE decoderInputs[] = {
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('H', '2', '6', '3'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('h', '2', '6', '3'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('F', 'L', 'V', '1'))},
};

// The decoder's normal merit lets intelligent connect choose it. The encoder is left out of that
// search and lists no input types, so callers create it by CLSID.
const FilterClass classes[] = {
    {CLSID_VxH263Decoder, u"H263/FLV Decoder", MERIT_NORMAL, &CreateFilterObject<H263Decoder>, decoderInputs},
    {CLSID_Zrv5FlvEncoder, u"FLV Encoder", MERIT_DO_NOT_USE, &CreateFilterObject<FlvVideoEncoder>, {}},
};

} // namespace

std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
