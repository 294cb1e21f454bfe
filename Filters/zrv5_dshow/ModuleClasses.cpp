// The classes "zrv5_dshow.dll" serves.

#include "Filters/Common/FilterModule.h"
#include "Filters/zrv5_dshow/Zrv5VideoDecoder.h"
#include "Filters/zrv5_dshow/Zrv5VideoEncoder.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// These 30 codes are the same as those in MPEG4_FOURCCS of Zrv5VideoDecoder.cpp, and the two lists
// have to be changed together. This one is what the module announces for the decoder, the other is
// what its type check accepts; a code added here alone would be announced and then refused by that
// check. MAKEFOURCC puts the first character in the lowest byte, so "DX50" is 0x30355844, and
// "DIVX" and "divx" are different numbers that need a row each.
const RAVLO_FILTER_PIN_TYPE decoderInputs[] = {
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('D', 'X', '5', '0'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('D', 'I', 'V', '3'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('D', 'I', 'V', '4'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('D', 'I', 'V', '5'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('D', 'I', 'V', '6'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('D', 'I', 'V', 'X'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('d', 'i', 'v', 'x'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('M', 'P', '4', 'V'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('m', 'p', '4', 'v'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('M', 'P', '4', 'S'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('m', 'p', '4', 's'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('x', 'v', 'i', 'd'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('X', 'V', 'I', 'D'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('X', 'V', 'I', 'X'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('R', 'M', 'P', '4'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('A', 'M', 'P', '4'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('N', 'D', 'I', 'G'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('D', 'M', '4', 'V'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('A', 'P', '4', '1'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('C', 'O', 'L', '0'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('C', 'O', 'L', '1'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('S', 'A', 'N', '3'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('3', 'I', 'V', '0'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('3', 'I', 'V', '1'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('3', 'I', 'V', '2'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('3', 'I', 'V', '3'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('3', 'I', 'V', 'D'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('3', 'I', 'V', 'X'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('Z', 'R', 'V', '5'))},
    {MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('z', 'r', 'v', '5'))},
};

// The five codes the encoder can put on its output, "ZRV5", "DX50", "XVID", "MP4V" and "MP4S", are
// among the decoder's inputs, so the decoder row also covers what the encoder row produces.
// MERIT_DO_NOT_USE keeps the encoder out of automatic graph building.
const FilterClass classes[] = {
    {CLSID_Zrv5VideoDecoder, u"ZRV5 Video Decoder", MERIT_NORMAL, &CreateFilterObject<Zrv5VideoDecoder>, decoderInputs},
    {CLSID_Zrv5VideoEncoder, u"ZRV5 Video Encoder", MERIT_DO_NOT_USE, &CreateFilterObject<Zrv5VideoEncoder>, {}},
};

} // namespace

// The span views the static table, so it stays valid while the module is loaded.
std::span<const FilterClass> ModuleFilterClasses()
{
    return classes;
}
