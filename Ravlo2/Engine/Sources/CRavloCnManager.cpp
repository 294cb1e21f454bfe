/*
 * Keeps pin records in the order they were added and answers lookups by stream type and position
 * within that type. The public calls take m_lock first and then search through FindPin or count in
 * place. What the getters return is borrowed from the stored records.
 */
#include "Ravlo2/Engine/Sources/CRavloCnManager.h"

namespace {

bool IsPinStreamType(LONG streamType)
{
    return streamType >= RAVLO_STREAM_VIDEO && streamType <= RAVLO_STREAM_SUBPICTURE;
}

} // namespace

CRavloCnManager::~CRavloCnManager() = default;

HRESULT CRavloCnManager::AddPin(const CRavloCnPin& pin)
{
    CPSAutoLock lock(m_lock);
    m_pins.push_back(std::make_unique<CRavloCnPin>(pin));
    return S_OK;
}

CRavloCnPin* CRavloCnManager::FindPin(LONG streamType, LONG index)
{
    // A pin that offered no types carries RAVLO_STREAM_NONE itself, so without this check a search
    // for -1 would find it.
    if (!IsPinStreamType(streamType) || index < 0)
        return nullptr;
    LONG seen = 0;
    for (const std::unique_ptr<CRavloCnPin>& pin : m_pins) {
        // The count moves on only after a type match: with video, audio, audio registered, audio
        // index 1 gives the third record.
        if (pin->GetStreamType() == streamType && seen++ == index)
            return pin.get();
    }
    return nullptr;
}

IPin* CRavloCnManager::GetPin(LONG streamType, LONG index)
{
    CPSAutoLock lock(m_lock);
    CRavloCnPin* pin = FindPin(streamType, index);
    return pin ? pin->GetPin() : nullptr;
}

const AM_MEDIA_TYPE* CRavloCnManager::GetPinMediaType(LONG streamType, LONG index)
{
    CPSAutoLock lock(m_lock);
    CRavloCnPin* pin = FindPin(streamType, index);
    return pin ? pin->GetCurrentMediaType() : nullptr;
}

bool CRavloCnManager::GetPinFlag(LONG streamType, LONG index)
{
    CPSAutoLock lock(m_lock);
    CRavloCnPin* pin = FindPin(streamType, index);
    return pin ? pin->GetFlag() : false;
}

LONG CRavloCnManager::GetPinCount(LONG streamType)
{
    CPSAutoLock lock(m_lock);
    // The total also covers pins of type RAVLO_STREAM_NONE, so it can exceed the sum of the four
    // per-type counts.
    if (streamType == RAVLO_STREAM_NONE)
        return static_cast<LONG>(m_pins.size());
    if (!IsPinStreamType(streamType))
        return 0;
    LONG count = 0;
    for (const std::unique_ptr<CRavloCnPin>& pin : m_pins) {
        if (pin->GetStreamType() == streamType)
            ++count;
    }
    return count;
}

HRESULT CRavloCnManager::LockedNoOp(LONG, LONG)
{
    CPSAutoLock lock(m_lock);
    return S_OK;
}
