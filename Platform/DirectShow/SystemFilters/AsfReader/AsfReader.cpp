/*
 * Registers the ASF source filter during static initialisation, in three steps: as a class, as a
 * mapper entry, and as the source for files with a matching beginning.
 */
#include "Platform/DirectShow/SystemFilters/AsfReader/AsfReader.h"

#include "Platform/Com/NewObject.h"
#include "Platform/DirectShow/Mapper/FilterMapper.h"

namespace {

// Compared as raw file bytes, so the order here is the order in the file.
constexpr BYTE kAsfHeaderObject[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                       0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

HRESULT Register()
{
    // A failed step ends the registration, so the source rule is added only once its class can be
    // created.
    HRESULT hr = CoRegisterBuiltinClass(CLSID_WMAsfReader, &CreateBuiltinObject<AsfReader>);
    if (FAILED(hr))
        return hr;
    RegisteredFilter filter;
    filter.clsid = CLSID_WMAsfReader;
    filter.name = u"WM ASF Reader";
    // A source: intelligent connect never inserts it, RenderFile picks it by content.
    filter.merit = MERIT_DO_NOT_USE;
    filter.create = &CreateBuiltinObject<AsfReader>;
    hr = FilterMapper::Instance().RegisterFilter(std::move(filter));
    if (FAILED(hr))
        return hr;
    SourceRule rule;
    rule.source = CLSID_WMAsfReader;
    // With no mask all 16 bytes must match in full, from offset 0.
    rule.patterns = {BytePattern{0, {std::begin(kAsfHeaderObject), std::end(kAsfHeaderObject)}, {}}};
    return FilterMapper::Instance().RegisterSourceRule(std::move(rule));
}

[[maybe_unused]] const HRESULT g_registered = Register();

} // namespace
