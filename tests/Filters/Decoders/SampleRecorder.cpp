/*
 * Accepts uncompressed pictures or PCM on a single input pin and keeps a record of what arrives.
 * The pin's callbacks fill the record under the filter's lock and then signal a condition
 * variable. Test code copies, clears or waits for the record under the same lock, so it can do so
 * while a decoder is still delivering.
 */
#include "SampleRecorder.h"

#include "Media/DecodedTypes.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <chrono>

namespace DecoderTest {

class SampleRecorder::Pin final : public InputPin {
public:
    Pin(SampleRecorder* filter, REFGUID subtype, REFGUID formattype, REFGUID majortype)
        : InputPin(filter, u"In"), m_owner(filter), m_subtype(subtype), m_formattype(formattype), m_majortype(majortype)
    {
    }

    HRESULT CheckMediaType(const MediaType& mt) override
    {
        Media::PictureFormat format;
        const bool uncompressed = (mt.majortype == MEDIATYPE_Video && Media::PictureFormatOf(mt.subtype, &format)) ||
                                  (mt.majortype == MEDIATYPE_Audio && mt.subtype == MEDIASUBTYPE_PCM);
        // A filter GUID of GUID_NULL sets no limit; the others must match exactly. Compressed
        // types are refused in any case, which forces a decoder in between.
        if (!uncompressed || (m_majortype != GUID_NULL && mt.majortype != m_majortype) ||
            (m_subtype != GUID_NULL && mt.subtype != m_subtype) ||
            (m_formattype != GUID_NULL && mt.formattype != m_formattype))
            return VFW_E_TYPE_NOT_ACCEPTED;
        return S_OK;
    }

protected:
    HRESULT OnReceive(IMediaSample* sample) override
    {
        RecordedSample record;
        // A sample with a start but no stop time also gives a success code and counts as timed.
        const HRESULT timed = sample->GetTime(&record.start, &record.stop);
        record.timed = SUCCEEDED(timed);
        record.length = sample->GetActualDataLength();
        record.discontinuity = sample->IsDiscontinuity() == S_OK;
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        std::lock_guard<std::mutex> lock(m_owner->m_lock);
        if (data && record.length > 0) {
            // An empty sample leaves the bytes of the one before it in place, though it is still
            // added to the list below.
            m_owner->m_record.last.assign(data, data + record.length);
            if (m_owner->m_keepEverySample)
                record.data = m_owner->m_record.last;
        }
        m_owner->m_record.samples.push_back(std::move(record));
        m_owner->m_record.bytes += record.length;
        m_owner->m_arrived.notify_all();
        return S_OK;
    }
    HRESULT OnEndOfStream() override
    {
        std::lock_guard<std::mutex> lock(m_owner->m_lock);
        ++m_owner->m_record.endOfStream;
        m_owner->m_arrived.notify_all();
        return S_OK;
    }
    HRESULT OnBeginFlush() override
    {
        std::lock_guard<std::mutex> lock(m_owner->m_lock);
        ++m_owner->m_record.flushes;
        return S_OK;
    }

private:
    SampleRecorder* const m_owner;
    const GUID m_subtype;
    const GUID m_formattype;
    const GUID m_majortype;
};

SampleRecorder::SampleRecorder(REFGUID subtype, REFGUID formattype, REFGUID majortype)
    : FilterBase(CLSID_SampleRecorder, AM_FILTER_MISC_FLAGS_IS_RENDERER)
{
    // The base class takes over the pin; m_pin only points to it.
    m_pin = AddPin(std::make_unique<Pin>(this, subtype, formattype, majortype));
}

IPin* SampleRecorder::In() const
{
    return m_pin;
}

Recording SampleRecorder::Record()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_record;
}

void SampleRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The end of stream and flush counts go back to zero too, so a later wait needs a new end of
    // stream. The choice to keep each sample's bytes stays.
    m_record = {};
}

void SampleRecorder::KeepEverySample()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_keepEverySample = true;
}

bool SampleRecorder::WaitForSamples(size_t count, DWORD timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    // The condition is tested before the first wait, so samples already recorded since the last
    // Clear() count.
    return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_record.samples.size() >= count; });
}

bool SampleRecorder::WaitForEndOfStream(DWORD timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_record.endOfStream > 0; });
}

MediaType SampleRecorder::ConnectedType() const
{
    return m_pin->CurrentMediaType();
}

} // namespace DecoderTest
