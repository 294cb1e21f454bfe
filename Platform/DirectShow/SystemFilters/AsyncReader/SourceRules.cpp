// The file reader is a built-in class, and the source filter RenderFile
// uses for files that no content rule gives to a filter of its own. MP4
// files go to the MP4 source module, which opens them itself.

#include "Platform/Com/ComApi.h"
#include "Platform/Com/NewObject.h"
#include "Platform/DirectShow/Mapper/FilterMapper.h"
#include "Platform/DirectShow/SystemFilters/AsyncReader/AsyncReaderFilter.h"

namespace {

// "VX MP4 Source" in ZRV5mp4Source.ax.
constexpr CLSID CLSID_Mp4Source = {0x6A633BD6, 0x10ED, 0x4D82, {0x8D, 0x2B, 0x4D, 0x20, 0x60, 0x46, 0x26, 0x1C}};

HRESULT Register()
{
    HRESULT hr = CoRegisterBuiltinClass(CLSID_AsyncReader, &CreateBuiltinObject<AsyncReaderFilter>);
    if (FAILED(hr))
        return hr;
    SourceRule mp4;
    mp4.source = CLSID_Mp4Source;
    mp4.patterns = {BytePattern{4, {'f', 't', 'y', 'p'}, {}}};
    return FilterMapper::Instance().RegisterSourceRule(std::move(mp4));
}

[[maybe_unused]] const HRESULT g_registered = Register();

} // namespace
