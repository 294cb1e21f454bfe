// The content rules of the file reader: files whose first bytes show a format
// with a source filter of its own go to that filter. MP4 files go to the MP4
// source module, which opens them itself; ASF files to the ASF reader. The
// file reader is the source of every file that no rule claims.

#include "Filters/Common/FilterModule.h"
#include "Media/SystemFilters/AsfReader/AsfReader.h"

#include <iterator>

namespace {

// "VX MP4 Source" in ZRV5mp4Source.ax.
constexpr CLSID CLSID_Mp4Source = {0x6A633BD6, 0x10ED, 0x4D82, {0x8D, 0x2B, 0x4D, 0x20, 0x60, 0x46, 0x26, 0x1C}};

constexpr BYTE kFileTypeBox[] = {'f', 't', 'y', 'p'};
constexpr BYTE kAsfHeaderObject[] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                     0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

constexpr RAVLO_BYTE_PATTERN mp4Patterns[] = {{4, sizeof(kFileTypeBox), kFileTypeBox, nullptr}};
constexpr RAVLO_BYTE_PATTERN asfPatterns[] = {{0, sizeof(kAsfHeaderObject), kAsfHeaderObject, nullptr}};

constexpr RAVLO_SOURCE_RULE rules[] = {
    {CLSID_Mp4Source, GUID_NULL, GUID_NULL, std::size(mp4Patterns), mp4Patterns, 0, nullptr},
    {CLSID_WMAsfReader, GUID_NULL, GUID_NULL, std::size(asfPatterns), asfPatterns, 0, nullptr},
};

} // namespace

extern "C" HRESULT RavloGetSourceRules(const RAVLO_SOURCE_RULE** ppTable, ULONG* pcEntries)
{
    if (!ppTable || !pcEntries)
        return E_POINTER;
    *ppTable = rules;
    *pcEntries = static_cast<ULONG>(std::size(rules));
    return S_OK;
}
