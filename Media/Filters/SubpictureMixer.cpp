/*
 * Decodes subpicture packets on one thread and blends the one that is due into pictures on
 * another. Receive decodes under m_decoderLock and passes the result through Add into the sorted
 * m_pending under m_pendingLock; Apply takes only the second lock, so no picture waits for a
 * decode. The two locks are never held together, which leaves no lock order to keep.
 */
#include "Media/Filters/SubpictureMixer.h"

#include "Media/Filters/SubpictureBlend.h"

#include <algorithm>
#include <new>

namespace Media {

namespace {

// A stream sent far ahead of the pictures (or without them) cannot pile up.
constexpr size_t MAX_PENDING = 32;

} // namespace

HRESULT SubpictureMixer::Start(const AM_MEDIA_TYPE& type)
{
    std::unique_ptr<SubpictureDecoder> decoder;
    // Made before anything changes, so that a refused type leaves the old decoder and queue in
    // place.
    const HRESULT hr = SubpictureDecoder::Create(type, &decoder);
    if (FAILED(hr))
        return hr;
    ClearPending();
    std::lock_guard<std::mutex> lock(m_decoderLock);
    m_decoder = std::move(decoder);
    return S_OK;
}

void SubpictureMixer::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_decoderLock);
        m_decoder.reset();
    }
    ClearPending();
}

HRESULT SubpictureMixer::Receive(const BYTE* data, LONG size, const REFERENCE_TIME* time)
{
    Subpicture subpicture;
    {
        std::lock_guard<std::mutex> lock(m_decoderLock);
        if (!m_decoder)
            return S_OK;
        const HRESULT hr = m_decoder->Decode(data, size, time, &subpicture);
        if (hr != S_OK)
            return hr == E_OUTOFMEMORY ? hr : S_OK;
    }
    Add(std::move(subpicture));
    return S_OK;
}

void SubpictureMixer::Add(Subpicture subpicture)
{
    auto shared = std::make_shared<const Subpicture>(std::move(subpicture));
    std::lock_guard<std::mutex> lock(m_pendingLock);
    // upper_bound puts an entry behind those with the same start, so of two the one received later
    // is the one Apply picks.
    const auto later = std::upper_bound(m_pending.begin(), m_pending.end(), shared->start,
                                        [](REFERENCE_TIME start, const auto& entry) { return start < entry->start; });
    m_pending.insert(later, std::move(shared));
    while (m_pending.size() > MAX_PENDING)
        m_pending.pop_front();
}

void SubpictureMixer::Flush()
{
    {
        std::lock_guard<std::mutex> lock(m_decoderLock);
        if (m_decoder)
            m_decoder->Flush();
    }
    ClearPending();
}

void SubpictureMixer::ClearPending()
{
    std::lock_guard<std::mutex> lock(m_pendingLock);
    m_pending.clear();
}

HRESULT SubpictureMixer::Apply(AVFrame& frame, REFERENCE_TIME time)
{
    // A share of its own keeps the subpicture alive while it is blended without the lock, even if
    // a flush empties the queue meanwhile.
    std::shared_ptr<const Subpicture> shown;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        const auto later = std::upper_bound(m_pending.begin(), m_pending.end(), time,
                                            [](REFERENCE_TIME at, const auto& entry) { return at < entry->start; });
        // All starts lie after this picture, so nothing is due yet.
        if (later == m_pending.begin())
            return S_OK;
        // The latest one started replaces those before it; pictures only
        // move forward, so those are done with.
        const auto current = std::prev(later);
        m_pending.erase(m_pending.begin(), current);
        // One past its stop stays at the front, unseen, until a later one has started.
        if (time < m_pending.front()->stop)
            shown = m_pending.front();
    }
    if (!shown)
        return S_OK;
    const HRESULT hr = BlendSubpicture(*shown, frame);
    return hr == E_OUTOFMEMORY ? hr : S_OK;
}

} // namespace Media
