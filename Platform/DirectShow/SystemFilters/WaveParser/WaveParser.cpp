/*
 * Registers the WAVE parser during static initialisation, first as a class and then with the
 * filter mapper.
 */
#include "Platform/DirectShow/SystemFilters/WaveParser/WaveParser.h"

#include "Platform/Com/NewObject.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Mapper/FilterMapper.h"

namespace {

HRESULT Register()
{
    HRESULT hr = CoRegisterBuiltinClass(CLSID_WaveParser, &CreateBuiltinObject<WaveParser>);
    if (FAILED(hr))
        return hr;
    RegisteredFilter filter;
    filter.clsid = CLSID_WaveParser;
    filter.name = u"Wave Parser";
    filter.merit = MERIT_NORMAL;
    // The input is a byte stream already typed as WAVE, so the filter before it must give its
    // output that subtype.
    filter.inputTypes = {{MEDIATYPE_Stream, MEDIASUBTYPE_WAVE}};
    filter.create = &CreateBuiltinObject<WaveParser>;
    return FilterMapper::Instance().RegisterFilter(std::move(filter));
}

[[maybe_unused]] const HRESULT g_registered = Register();

} // namespace
