/*
 * Keeps a fixed table of destination formats and a list of entries for the rows on offer, and
 * answers count, record and profile queries from that list. The constructor turns the rows into
 * records and then builds the list; clearing empties only the list, so a refresh can fill it again
 * from the table. Queries address a format by group and by position within that group. Profile
 * lists are rebuilt on each request and kept in the entry until the next build or until the entry
 * goes. The member lock guards the list, and an entry's own lock is taken after it, in that order.
 */
#include "Ravlo2/Engine/CRavloBEFileFormatEnumerator.h"

#include "Ravlo2/PropertySystem/PSXmlText.h"

#include <cstring>
#include <new>

namespace {

struct FormatRow {
    GUID guidFormat;
    DWORD dwFormatType;
    DWORD dwGroup;
    const char* name;
    bool audioOnly;
};

// kActiveRows refers to these rows by position, so inserting or moving a row changes which formats
// are offered.
constexpr FormatRow kFormatRows[] = {
    {{0x0901F898, 0x40C1, 0x4E60, {0xB2, 0xEB, 0xA4, 0xBA, 0x05, 0x5F, 0xF3, 0x5A}}, 0x1, 2, "AVI", false},
    {{0x3BBA659D, 0x13CE, 0x44F5, {0x8D, 0x42, 0x10, 0x2E, 0xD6, 0x7A, 0xB0, 0xF6}}, 0x2, 1, "3gpp", false},
    {{0xC8965492, 0xC0EE, 0x4C92, {0xB6, 0x9E, 0x8B, 0x80, 0x4B, 0x4F, 0xFF, 0x2C}}, 0x4, 2, "Mpeg4", false},
    {{0xDEE2DEEF, 0x5009, 0x449E, {0x86, 0x4E, 0x1D, 0xD4, 0x42, 0xBD, 0x13, 0x8A}}, 0x40, 0, "Sony PSP", false},
    {{0xB101BBA4, 0x6578, 0x4C02, {0xAC, 0x14, 0x84, 0x58, 0x2A, 0xDC, 0xA2, 0xB5}}, 0x10, 0, "MPEG1", false},
    {{0x5994B427, 0xD5F1, 0x46D0, {0xA0, 0x77, 0x29, 0xC4, 0x35, 0x6F, 0xC7, 0xB2}}, 0x20, 0, "MPEG2", false},
    {{0x000565B7, 0xAAD6, 0x49FF, {0xBB, 0xC5, 0x67, 0xC9, 0x65, 0x24, 0xB0, 0x81}}, 0x8, 0, "Windows Media Video", false},
    {{0x5FAEA0B1, 0x27B8, 0x4001, {0x88, 0x4A, 0x98, 0x2F, 0x56, 0xE7, 0xCD, 0x1B}}, 0x80, 0, "Windows Media Video ASF",
     false},
    {{0x95B11F74, 0x2BD2, 0x4855, {0xA4, 0x87, 0x48, 0x42, 0xCC, 0xB1, 0xB9, 0xB9}}, 0x100, 0, "Windows Media Video ASF",
     false},
    {GUID_NULL, 0x100000, 0, "Wave audio", true},
    {GUID_NULL, 0x80000, 0, "Ogg Vorbis", true},
    {GUID_NULL, 0x200000, 0, "Windows Media Audio format", true},
    {GUID_NULL, 0x20000, 0, "MP3 (Mpeg1 Layer III)", true},
    {GUID_NULL, 0x40000, 0, "Mpeg1 Layer I/II", true},
    {GUID_NULL, 0x400000, 0, "AC3", true},
    {GUID_NULL, 0, 0, "Neutral", true},
};

// The table rows that are offered, in this order.
constexpr size_t kActiveRows[] = {0, 1, 2, 3, 6, 8};

BEDestFormatInfo MakeRecord(const FormatRow& row)
{
    BEDestFormatInfo record;
    // Clears the padding too, and supplies the terminator for szName, since the strncpy below
    // writes at most 79 of its 80 bytes.
    std::memset(&record, 0, sizeof(record));
    record.guidFormat = row.guidFormat;
    record.dwFormatType = row.dwFormatType;
    record.dwGroup = row.dwGroup;
    std::strncpy(record.szName, row.name, sizeof(record.szName) - 1);
    record.bAudioOnly = row.audioOnly ? 1 : 0;
    return record;
}

} // namespace

CRavloBEFileFormatEnumerator::CRavloBEFileFormatEnumerator()
{
    for (const FormatRow& row : kFormatRows)
        m_table.push_back(MakeRecord(row));
    // The table must be full by now, because Refresh indexes it up to row 8. Called from a
    // constructor, this runs this class's Refresh and OnRefresh, not a derived class's overrides.
    Refresh();
}

CRavloBEFileFormatEnumerator::~CRavloBEFileFormatEnumerator() = default;

STDMETHODIMP CRavloBEFileFormatEnumerator::Reserved(LONG)
{
    CPSAutoLock guard(m_lock);
    return S_OK;
}

STDMETHODIMP CRavloBEFileFormatEnumerator::Clear()
{
    CPSAutoLock guard(m_lock);
    // Destroys the entries with their profile lists; m_table stays, so Refresh can restore them.
    m_active.clear();
    return S_OK;
}

STDMETHODIMP CRavloBEFileFormatEnumerator::GetFormatCount(LONG* count, LONG group)
{
    CPSAutoLock guard(m_lock);
    if (!count)
        return E_POINTER;
    // With the full list, group 0 gives 3, group 1 gives 1, group 2 gives 2, and other groups give
    // 0 with S_OK.
    LONG found = 0;
    for (const auto& entry : m_active) {
        if (static_cast<LONG>(entry->info.dwGroup) == group)
            ++found;
    }
    *count = found;
    return S_OK;
}

// The caller must hold m_lock, and the pointer is good only until the list is cleared or
// refreshed. Index 1 in group 2 passes AVI at position 0, skips 3gpp and returns Mpeg4; index 2 in
// that group runs off the end and gives null.
CRavloBEFileFormatEnumerator::FormatEntry* CRavloBEFileFormatEnumerator::FindEntry(LONG index, LONG group)
{
    if (index < 0 || static_cast<size_t>(index) >= m_active.size())
        return nullptr;
    LONG position = 0;
    for (const auto& entry : m_active) {
        if (static_cast<LONG>(entry->info.dwGroup) != group)
            continue;
        if (position == index)
            return entry.get();
        ++position;
    }
    return nullptr;
}

STDMETHODIMP CRavloBEFileFormatEnumerator::GetFormat(LONG index, LONG group, BEDestFormatInfo* format)
{
    CPSAutoLock guard(m_lock);
    if (!format)
        return E_POINTER;
    // An index beyond the whole list leaves the caller's record untouched, while one that is too
    // large only for its group gets a zeroed record along with E_INVALIDARG.
    if (index < 0 || static_cast<size_t>(index) >= m_active.size())
        return E_INVALIDARG;
    std::memset(format, 0, sizeof(*format));
    FormatEntry* entry = FindEntry(index, group);
    if (!entry)
        return E_INVALIDARG;
    CPSAutoLock entryGuard(entry->lock);
    *format = entry->info;
    return S_OK;
}

HRESULT CRavloBEFileFormatEnumerator::BuildProfiles(FormatEntry& entry)
{
    // The old list goes first, so a failed build leaves the entry with null rather than an
    // outdated list.
    entry.profiles.reset();
    HRESULT hr = E_OUTOFMEMORY;
    // The constructor reports its outcome through hr, so both the pointer and hr are checked
    // before the entry takes ownership.
    std::unique_ptr<CRavloBEProfilesManager> profiles(new (std::nothrow) CRavloBEProfilesManager(
        static_cast<LONG>(entry.info.dwFormatType), static_cast<LONG>(entry.info.dwGroup), &hr));
    if (!profiles)
        return E_OUTOFMEMORY;
    if (FAILED(hr))
        return hr;
    entry.profiles = std::move(profiles);
    return S_OK;
}

STDMETHODIMP CRavloBEFileFormatEnumerator::GetProfilesXml(LONG index, LONG group, std::string* xml)
{
    CPSAutoLock guard(m_lock);
    if (!xml)
        return E_POINTER;
    FormatEntry* entry = FindEntry(index, group);
    if (!entry)
        return E_INVALIDARG;
    CPSAutoLock entryGuard(entry->lock);
    xml->clear();
    const HRESULT hr = BuildProfiles(*entry);
    if (FAILED(hr))
        return hr;
    // An allocation failure becomes a result code here instead of leaving the method as an
    // exception.
    try {
        *xml = SaveToXmlString(entry->profiles.get());
    } catch (const std::bad_alloc&) {
        xml->clear();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

STDMETHODIMP CRavloBEFileFormatEnumerator::GetProfiles(LONG index, LONG group, CRavloBEProfilesManager* profiles)
{
    CPSAutoLock guard(m_lock);
    if (!profiles)
        return E_POINTER;
    FormatEntry* entry = FindEntry(index, group);
    if (!entry)
        return E_INVALIDARG;
    CPSAutoLock entryGuard(entry->lock);
    const HRESULT hr = BuildProfiles(*entry);
    if (FAILED(hr))
        return hr;
    profiles->Assign(*entry->profiles);
    return S_OK;
}

STDMETHODIMP CRavloBEFileFormatEnumerator::Reserved2(LONG, LONG)
{
    return E_NOTIMPL;
}

STDMETHODIMP CRavloBEFileFormatEnumerator::Reserved3(LONG, LONG)
{
    return E_NOTIMPL;
}

HRESULT CRavloBEFileFormatEnumerator::Refresh()
{
    CPSAutoLock guard(m_lock);
    m_active.clear();
    try {
        for (const size_t row : kActiveRows)
            m_active.push_back(std::make_unique<FormatEntry>(m_table[row]));
    } catch (const std::bad_alloc&) {
        // Drops a partly filled list, so running out of memory leaves no entries rather than some.
        m_active.clear();
        return E_OUTOFMEMORY;
    }
    // Runs with m_lock held and the new list in place; a failure is passed on but the list stays.
    // Success codes such as S_FALSE become S_OK.
    const HRESULT hr = OnRefresh();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CRavloBEFileFormatEnumerator::OnRefresh()
{
    return S_OK;
}

HRESULT CRavloBEFileFormatEnumerator::IsFormatActive(const GUID* format)
{
    CPSAutoLock guard(m_lock);
    if (!format)
        return E_POINTER;
    // The audio-only rows share GUID_NULL but none is active, so GUID_NULL gives S_FALSE.
    for (const auto& entry : m_active) {
        if (entry->info.guidFormat == *format)
            return S_OK;
    }
    return S_FALSE;
}
