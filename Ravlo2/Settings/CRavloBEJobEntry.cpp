#include "Ravlo2/Settings/CRavloBEJobEntry.h"

#include <new>

namespace {

// Ownership passes to the vector on success and on E_OUTOFMEMORY.
template <class Item>
HRESULT AppendCopy(CPSPropertiesVectorImpl& items, Item* original)
{
    if (original == nullptr)
        return E_POINTER;
    auto* copy = new (std::nothrow) Item(*original);
    if (copy == nullptr)
        return E_OUTOFMEMORY;
    const HRESULT hr = items.AddItem(copy);
    if (FAILED(hr) && hr != E_OUTOFMEMORY)
        delete copy;
    return hr;
}

} // namespace

void CRavloBEJobEntry::DescribeProperties(CPSPropertyMapBuilder<CRavloBEJobEntry>& map)
{
    map.Add("m_sFileName", &CRavloBEJobEntry::m_sFileName);
    map.Add("m_FormatSettings", &CRavloBEJobEntry::m_FormatSettings);
    map.Add("m_vSegments", &CRavloBEJobEntry::m_vSegments);
    map.Add("m_vVideoStreams", &CRavloBEJobEntry::m_vVideoStreams);
    map.Add("m_vAudioStreams", &CRavloBEJobEntry::m_vAudioStreams);
    map.Add("m_vSubpictureStreams", &CRavloBEJobEntry::m_vSubpictureStreams);
}

CRavloBEJobEntry::CRavloBEJobEntry(CRavloBEJobEntry& other) : CPSPersistable(other) { CopyFrom(other); }

void CRavloBEJobEntry::Assign(CRavloBEJobEntry& other)
{
    if (&other == this)
        return;
    CPSAutoLock guard(m_lock);
    ClearUnlocked();
    CopyFrom(other);
}

void CRavloBEJobEntry::CopyFrom(CRavloBEJobEntry& other)
{
    CPSAutoLock guard(other.m_lock);
    m_sFileName = other.m_sFileName;
    m_FormatSettings.Assign(other.m_FormatSettings);
    m_vSegments.Assign(other.m_vSegments);
    m_vVideoStreams.Assign(other.m_vVideoStreams);
    m_vAudioStreams.Assign(other.m_vAudioStreams);
    m_vSubpictureStreams.Assign(other.m_vSubpictureStreams);
    m_MediaComment.CopyItemsFrom(other.m_MediaComment);
}

HRESULT CRavloBEJobEntry::SetName(const char* name)
{
    CPSAutoLock guard(m_lock);
    m_sFileName.clear();
    if (name == nullptr)
        return E_POINTER;
    m_sFileName = name;
    return S_OK;
}

const char* CRavloBEJobEntry::GetFileName()
{
    CPSAutoLock guard(m_lock);
    return m_sFileName.empty() ? nullptr : m_sFileName.c_str();
}

HRESULT CRavloBEJobEntry::SetFormatSettings(CPSDOM* settings)
{
    CPSAutoLock guard(m_lock);
    return m_FormatSettings.SetObject(settings);
}

CPSDOM* CRavloBEJobEntry::GetFormatSettings()
{
    CPSAutoLock guard(m_lock);
    return m_FormatSettings.GetObject();
}

HRESULT CRavloBEJobEntry::AddSource(CRavloBEOneFileSource* source)
{
    CPSAutoLock guard(m_lock);
    return AppendCopy(m_vSegments, source);
}

HRESULT CRavloBEJobEntry::AddStream(CPSPropertiesVectorImpl& streams, CRavloBEDestStream* stream)
{
    CPSAutoLock guard(m_lock);
    return AppendCopy(streams, stream);
}

HRESULT CRavloBEJobEntry::AddVideoStream(CRavloBEDestStream* stream) { return AddStream(m_vVideoStreams, stream); }

HRESULT CRavloBEJobEntry::AddAudioStream(CRavloBEDestStream* stream) { return AddStream(m_vAudioStreams, stream); }

HRESULT CRavloBEJobEntry::AddSubpictureStream(CRavloBEDestStream* stream)
{
    return AddStream(m_vSubpictureStreams, stream);
}

ULONG CRavloBEJobEntry::CountOf(CPSPropertiesVectorImpl& items)
{
    CPSAutoLock guard(m_lock);
    return items.GetCount();
}

CRavloBEDestStream* CRavloBEJobEntry::StreamAt(CPSPropertiesVectorImpl& streams, ULONG index)
{
    CPSAutoLock guard(m_lock);
    // A document may name any registered class as an item.
    return dynamic_cast<CRavloBEDestStream*>(streams.GetItem(index));
}

ULONG CRavloBEJobEntry::GetSourceCount() { return CountOf(m_vSegments); }

CRavloBEOneFileSource* CRavloBEJobEntry::GetSource(ULONG index)
{
    CPSAutoLock guard(m_lock);
    return dynamic_cast<CRavloBEOneFileSource*>(m_vSegments.GetItem(index));
}

ULONG CRavloBEJobEntry::GetVideoStreamCount() { return CountOf(m_vVideoStreams); }

CRavloBEDestStream* CRavloBEJobEntry::GetVideoStream(ULONG index) { return StreamAt(m_vVideoStreams, index); }

ULONG CRavloBEJobEntry::GetAudioStreamCount() { return CountOf(m_vAudioStreams); }

CRavloBEDestStream* CRavloBEJobEntry::GetAudioStream(ULONG index) { return StreamAt(m_vAudioStreams, index); }

ULONG CRavloBEJobEntry::GetSubpictureStreamCount() { return CountOf(m_vSubpictureStreams); }

CRavloBEDestStream* CRavloBEJobEntry::GetSubpictureStream(ULONG index)
{
    return StreamAt(m_vSubpictureStreams, index);
}

LONGLONG CRavloBEJobEntry::GetTotalDuration()
{
    CPSAutoLock guard(m_lock);
    const ULONG count = m_vSegments.GetCount();
    if (count == 0)
        return -1;
    LONGLONG total = 0;
    for (ULONG i = 0; i < count; ++i) {
        auto* source = dynamic_cast<CRavloBEOneFileSource*>(m_vSegments.GetItem(i));
        if (source == nullptr)
            return -1;
        const LONGLONG duration = source->GetDuration();
        // A sum beyond 64 bits has no duration either.
        if (duration < 0 || __builtin_add_overflow(total, duration, &total))
            return -1;
    }
    return total;
}

HRESULT CRavloBEJobEntry::SetMetadataEntries(CRavloMediaComment* comment)
{
    if (comment == nullptr)
        return E_POINTER;
    CPSAutoLock guard(m_lock);
    m_MediaComment.CopyItemsFrom(*comment);
    return S_OK;
}

void CRavloBEJobEntry::Clear()
{
    CPSAutoLock guard(m_lock);
    ClearUnlocked();
}

void CRavloBEJobEntry::ClearUnlocked()
{
    m_sFileName.clear();
    m_FormatSettings.Clear();
    m_MediaComment.Clear();
    m_vSegments.RemoveAll();
    m_vVideoStreams.RemoveAll();
    m_vAudioStreams.RemoveAll();
    m_vSubpictureStreams.RemoveAll();
}
