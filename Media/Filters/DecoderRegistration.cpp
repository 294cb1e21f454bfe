/*
 * Enters a decoder class in the COM class table and, only when that succeeds, in the filter
 * mapper. True means that both took it; both entries carry the same create function.
 */
#include "Media/Filters/DecoderRegistration.h"

#include "Platform/DirectShow/Mapper/FilterMapper.h"

namespace Media {

bool RegisterBuiltinDecoder(REFCLSID clsid, const char16_t* name, DWORD merit,
                            std::initializer_list<RAVLO_FILTER_PIN_TYPE> inputs, PFN_CreateBuiltinInstance create)
{
    RegisteredFilter filter;
    filter.clsid = clsid;
    filter.name = name;
    filter.merit = merit;
    filter.inputTypes.assign(inputs.begin(), inputs.end());
    filter.create = create;
    return SUCCEEDED(CoRegisterBuiltinClass(clsid, create)) &&
           SUCCEEDED(FilterMapper::Instance().RegisterFilter(std::move(filter)));
}

} // namespace Media
