/*
 * Presents four decoder objects as filters, all through one wrapper class that picks its codecs by
 * the CLSID given to Init. At static initialisation the plain wrapper is registered as a COM
 * class, and each entry of the table goes to the filter mapper with a creation function of its
 * own. That function makes a wrapper, calls Init for its entry and only then hands the wrapper
 * out. The decoding itself is done by the base class DecoderFilter.
 */
#include "Platform/DirectShow/SystemFilters/DmoWrapper/DmoWrapper.h"

#include "Media/Filters/DecoderRegistration.h"
#include "Platform/Com/ComApi.h"
#include "Platform/Com/NewObject.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Mapper/FilterMapper.h"

namespace {

constexpr PFN_CreateBuiltinInstance CreateDmoWrapper = &CreateBuiltinObject<DmoWrapper>;

constexpr GUID FourCCType(const char (&text)[5])
{
    return MediaSubtypeFromFourCC(MAKEFOURCC(text[0], text[1], text[2], text[3]));
}

// One decoder object: the input types are what the mapper matches, the codecs are what the wrapper
// accepts after Init.
struct DecoderObject {
    const CLSID* dmo;
    const char16_t* name;
    std::vector<AVCodecID> codecs;
    std::vector<RAVLO_FILTER_PIN_TYPE> inputs;
};

// The table must stay above the registration constant, which reads it during static
// initialisation: objects of one file are initialised in the order of their definition. FOURCC
// subtypes compare byte by byte, so "MP43" and "mp43" are two types and both are listed.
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

// Intelligent connect gets each decoder object as a wrapper already
// initialised for it, as the platform enumerates decoder objects beside
// filters. The objects stay out of the COM class table: they are no filters.
template <size_t Index>
HRESULT CreateWrappedObject(IUnknown* outer, REFIID riid, void** ppv)
{
    // Holds the only reference until QueryInterface has added the caller's, so a failure on the
    // way releases the new wrapper.
    ComPtr<IDMOWrapperFilter> wrapper;
    HRESULT hr = CreateDmoWrapper(outer, IID_IDMOWrapperFilter, wrapper.ReleaseAndGetVoidAddressOf());
    if (SUCCEEDED(hr))
        hr = wrapper->Init(*DECODER_OBJECTS[Index].dmo, GUID_NULL);
    return SUCCEEDED(hr) ? wrapper->QueryInterface(riid, ppv) : hr;
}

// The index and the creation function must belong to the same entry; otherwise a filter would
// carry the name and types of one decoder and the codecs of another.
bool RegisterDecoderObject(size_t index, PFN_CreateBuiltinInstance create)
{
    const DecoderObject& object = DECODER_OBJECTS[index];
    RegisteredFilter filter;
    filter.clsid = *object.dmo;
    filter.name = object.name;
    filter.merit = MERIT_NORMAL;
    filter.inputTypes = object.inputs;
    filter.create = create;
    return SUCCEEDED(FilterMapper::Instance().RegisterFilter(std::move(filter)));
}

// The wrapper itself is not in the mapper: without Init it decodes nothing.
const bool registered =
    SUCCEEDED(CoRegisterBuiltinClass(CLSID_DMOWrapperFilter, CreateDmoWrapper)) &&
    RegisterDecoderObject(0, &CreateWrappedObject<0>) && RegisterDecoderObject(1, &CreateWrappedObject<1>) &&
    RegisterDecoderObject(2, &CreateWrappedObject<2>) && RegisterDecoderObject(3, &CreateWrappedObject<3>);

} // namespace

// Starts with an empty input rule, which Init replaces.
DmoWrapper::DmoWrapper() : DecoderFilter(CLSID_DMOWrapperFilter, {})
{
}

STDMETHODIMP DmoWrapper::QueryInterface(REFIID riid, void** ppv)
{
    // Adds the one interface the base class does not answer for here; a null ppv goes on to the
    // base.
    if (ppv && riid == IID_IDMOWrapperFilter) {
        *ppv = static_cast<IDMOWrapperFilter*>(this);
        AddRef();
        return S_OK;
    }
    return DecoderFilter::QueryInterface(riid, ppv);
}

// Looks the CLSID up in the table and takes over the codecs of that entry: CLSID_Mpeg4DecoderDmo,
// for example, gives MSMPEG4V1 and MSMPEG4V2. The category plays no part, so callers may pass
// GUID_NULL.
STDMETHODIMP DmoWrapper::Init(REFCLSID clsidDMO, REFCLSID catDMO)
{
    (void)catDMO;
    for (const auto& object : DECODER_OBJECTS) {
        if (*object.dmo == clsidDMO) {
            Media::DecoderInputRule rule;
            rule.codecs = object.codecs;
            return SetInputRule(std::move(rule));
        }
    }
    // An object outside the table is refused and the input rule stays as it was.
    return REGDB_E_CLASSNOTREG;
}
