#include "Ravlo2/Settings/CRavloBEOneFileSource.h"

#include <new>

void CRavloBEOneFileSource::DescribeProperties(CPSPropertyMapBuilder<CRavloBEOneFileSource>& map)
{
    map.Add("sFileName", &CRavloBEOneFileSource::sFileName);
    map.Add("guidFileType", &CRavloBEOneFileSource::guidFileType);
    map.Add("lTitle", &CRavloBEOneFileSource::lTitle);
    map.Add("lChapter", &CRavloBEOneFileSource::lChapter);
    map.Add("vInpSegments", &CRavloBEOneFileSource::vInpSegments);
}

CRavloBEOneFileSource::CRavloBEOneFileSource(CRavloBEOneFileSource& other) : CPSPersistable(other)
{
    CPSAutoLock guard(other.m_lock);
    sFileName = other.sFileName;
    guidFileType = other.guidFileType;
    lTitle = other.lTitle;
    lChapter = other.lChapter;
    vInpSegments.Assign(other.vInpSegments);
}

HRESULT CRavloBEOneFileSource::SetFileName(const char* name)
{
    CPSAutoLock guard(m_lock);
    sFileName.clear();
    if (name == nullptr)
        return E_POINTER;
    sFileName = name;
    return S_OK;
}

void CRavloBEOneFileSource::SetFileType(GUID type)
{
    CPSAutoLock guard(m_lock);
    guidFileType = type;
}

HRESULT CRavloBEOneFileSource::AddSegment(CRavloBESourceSegment* segment)
{
    if (segment == nullptr)
        return E_POINTER;
    CPSAutoLock guard(m_lock);
    auto* copy = new (std::nothrow) CRavloBESourceSegment(*segment);
    if (copy == nullptr)
        return E_OUTOFMEMORY;
    const HRESULT hr = vInpSegments.AddItem(copy);
    if (FAILED(hr) && hr != E_OUTOFMEMORY)
        delete copy;
    return hr;
}

const char* CRavloBEOneFileSource::GetFileName()
{
    CPSAutoLock guard(m_lock);
    return sFileName.c_str();
}

LONG CRavloBEOneFileSource::GetTitle()
{
    CPSAutoLock guard(m_lock);
    return lTitle;
}

LONG CRavloBEOneFileSource::GetChapter()
{
    CPSAutoLock guard(m_lock);
    return lChapter;
}

ULONG CRavloBEOneFileSource::GetSegmentCount()
{
    CPSAutoLock guard(m_lock);
    return vInpSegments.GetCount();
}

CRavloBESourceSegment* CRavloBEOneFileSource::GetSegment(ULONG index)
{
    CPSAutoLock guard(m_lock);
    // A document may name any registered class as an item.
    return dynamic_cast<CRavloBESourceSegment*>(vInpSegments.GetItem(index));
}

HRESULT CRavloBEOneFileSource::IsType(const GUID& type)
{
    CPSAutoLock guard(m_lock);
    return guidFileType == type ? S_OK : S_FALSE;
}

HRESULT CRavloBEOneFileSource::IsDVD() { return IsType(GUID_SourceTypeDVDVideo); }

HRESULT CRavloBEOneFileSource::IsAudioCD() { return IsType(GUID_SourceTypeAudioCD); }

HRESULT CRavloBEOneFileSource::IsDVDVR() { return IsType(GUID_SourceTypeDVDVR); }

HRESULT CRavloBEOneFileSource::IsPlainFile()
{
    CPSAutoLock guard(m_lock);
    const bool special = guidFileType == GUID_SourceTypeDVDVideo || guidFileType == GUID_SourceTypeAudioCD ||
                         guidFileType == GUID_SourceTypeDVDVR;
    return special ? S_FALSE : S_OK;
}

LONGLONG CRavloBEOneFileSource::GetDuration()
{
    CPSAutoLock guard(m_lock);
    const ULONG count = vInpSegments.GetCount();
    if (count == 0)
        return -1;
    LONGLONG total = 0;
    for (ULONG i = 0; i < count; ++i) {
        auto* segment = dynamic_cast<CRavloBESourceSegment*>(vInpSegments.GetItem(i));
        if (segment == nullptr)
            return -1;
        const LONGLONG duration = segment->GetDuration();
        // A sum beyond 64 bits has no duration either.
        if (duration < 0 || __builtin_add_overflow(total, duration, &total))
            return -1;
    }
    return total;
}
