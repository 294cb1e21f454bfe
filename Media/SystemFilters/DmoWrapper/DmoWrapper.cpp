/*
 * Maps known decoder object CLSIDs to libavcodec codecs through one table, which serves two paths.
 * Init looks a CLSID up and turns its codecs into the input rule of the wrapper.
 * DecoderObjectClasses turns each row into a filter class, whose creation function makes a wrapper
 * and calls Init on it with the row's CLSID.
 */
#include "Media/SystemFilters/DmoWrapper/DmoWrapper.h"

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <array>

namespace {

// The array bound of 5 is four characters and the terminator, so a code of another length does not
// compile.
constexpr GUID FourCCType(const char (&text)[5])
{
    return MediaSubtypeFromFourCC(MAKEFOURCC(text[0], text[1], text[2], text[3]));
}

// codecs is what Init lets the input decode; inputs is what the filter class advertises. The two
// have to describe the same formats.
struct DecoderObject {
    const CLSID* dmo;
    const char16_t* name;
    std::vector<AVCodecID> codecs;
    std::vector<RAVLO_FILTER_PIN_TYPE> inputs;
};

// Upper and lower case spellings are separate entries because they make different subtype GUIDs.
const DecoderObject DECODER_OBJECTS[] = {
    {&CLSID_Mpeg43DecoderDmo,
     u"Mpeg43 Decoder DMO",
     {AV_CODEC_ID_MSMPEG4V3},
     {{MEDIATYPE_Video, FourCCType("MP43")}, {MEDIATYPE_Video, FourCCType("mp43")}}},
    {&CLSID_Mpeg4DecoderDmo,
     u"Mpeg4 Decoder DMO",
     {AV_CODEC_ID_MSMPEG4V1, AV_CODEC_ID_MSMPEG4V2},
     {{MEDIATYPE_Video, FourCCType("MP42")},
      {MEDIATYPE_Video, FourCCType("mp42")},
      {MEDIATYPE_Video, FourCCType("MPG4")},
      {MEDIATYPE_Video, FourCCType("mpg4")}}},
    {&CLSID_WmvDecoderDmo,
     u"WMVideo Decoder DMO",
     {AV_CODEC_ID_WMV1, AV_CODEC_ID_WMV2, AV_CODEC_ID_WMV3, AV_CODEC_ID_VC1},
     {{MEDIATYPE_Video, FourCCType("WMV1")},
      {MEDIATYPE_Video, FourCCType("WMV2")},
      {MEDIATYPE_Video, FourCCType("WMV3")},
      {MEDIATYPE_Video, FourCCType("WVC1")}}},
    {&CLSID_WmaDecoderDmo,
     u"WMAudio Decoder DMO",
     {AV_CODEC_ID_WMAV1, AV_CODEC_ID_WMAV2, AV_CODEC_ID_WMAPRO, AV_CODEC_ID_WMALOSSLESS},
     {{MEDIATYPE_Audio, MediaSubtypeFromFourCC(0x0160)},
      {MEDIATYPE_Audio, MediaSubtypeFromFourCC(0x0161)},
      {MEDIATYPE_Audio, MediaSubtypeFromFourCC(0x0162)},
      {MEDIATYPE_Audio, MediaSubtypeFromFourCC(0x0163)}}},
};

// The class entry takes a plain function pointer, which can carry no state, so the table row is a
// template argument.
template <size_t Index>
HRESULT CreateWrappedObject(REFIID riid, void** ppv)
{
    ComPtr<IDMOWrapperFilter> wrapper;
    HRESULT hr = CreateFilterObject<DmoWrapper>(IID_IDMOWrapperFilter, wrapper.ReleaseAndGetVoidAddressOf());
    if (SUCCEEDED(hr))
        hr = wrapper->Init(*DECODER_OBJECTS[Index].dmo, GUID_NULL);
    // The caller gets a reference of its own from QueryInterface before the ComPtr drops the first
    // one.
    return SUCCEEDED(hr) ? wrapper->QueryInterface(riid, ppv) : hr;
}

template <size_t Index>
FilterClass DecoderObjectClass()
{
    const DecoderObject& object = DECODER_OBJECTS[Index];
    return {*object.dmo, object.name, MERIT_NORMAL, &CreateWrappedObject<Index>, object.inputs,
            RAVLO_SCOPE_FILTER_ONLY};
}

} // namespace

// Built on the first call and kept for the life of the program, so the returned span stays valid.
std::span<const FilterClass> DecoderObjectClasses()
{
    // The array takes its size from the table but its elements from this list: a new table row
    // needs its index added here.
    static const std::array<FilterClass, std::size(DECODER_OBJECTS)> classes = {
        DecoderObjectClass<0>(), DecoderObjectClass<1>(), DecoderObjectClass<2>(), DecoderObjectClass<3>()};
    return classes;
}

// The empty rule holds until Init replaces it.
DmoWrapper::DmoWrapper() : DecoderFilter(CLSID_DMOWrapperFilter, {})
{
}

STDMETHODIMP DmoWrapper::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IDMOWrapperFilter) {
        *ppv = static_cast<IDMOWrapperFilter*>(this);
        AddRef();
        return S_OK;
    }
    return DecoderFilter::QueryInterface(riid, ppv);
}

// The category plays no part in the lookup. An unknown CLSID leaves the present rule as it was.
STDMETHODIMP DmoWrapper::Init(REFCLSID clsidDMO, REFCLSID catDMO)
{
    (void)catDMO;
    for (const auto& object : DECODER_OBJECTS) {
        if (*object.dmo == clsidDMO) {
            Media::DecoderInputRule rule;
            // A copy, so the table keeps its codecs for the next wrapper.
            rule.codecs = object.codecs;
            return SetInputRule(std::move(rule));
        }
    }
    return REGDB_E_CLASSNOTREG;
}
