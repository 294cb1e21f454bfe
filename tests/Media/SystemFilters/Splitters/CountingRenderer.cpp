/*
 * Ends a test graph and tallies what reaches its input pin: the pin's callbacks write into one
 * CountedStream of the owner, and Counts hands a test a copy of it. The callbacks and Counts share
 * m_countLock, because samples can arrive on a streaming thread while the test reads. A new
 * segment starts the tally afresh, so the numbers cover what came since the last one.
 */
#include "CountingRenderer.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

constexpr CLSID CLSID_CountingRenderer = {0x5D1E2F31, 0x8A04, 0x4C6B, {0x9E, 0x12, 0x3B, 0x55, 0x7A, 0x01, 0xC4, 0x90}};

} // namespace

class CountingRenderer::Pin final : public InputPin {
public:
    explicit Pin(CountingRenderer* owner) : InputPin(owner, u"In"), m_owner(owner) {}

    HRESULT CheckMediaType(const MediaType& mt) override
    {
        return IsEqualGUID(mt.majortype, MEDIATYPE_Stream) ? VFW_E_TYPE_NOT_ACCEPTED : S_OK;
    }

protected:
    HRESULT OnReceive(IMediaSample* sample) override
    {
        REFERENCE_TIME start = 0;
        REFERENCE_TIME stop = 0;
        const bool timed = SUCCEEDED(sample->GetTime(&start, &stop));
        std::lock_guard lock(m_owner->m_countLock);
        CountedStream& counts = m_owner->m_counts;
        if (sample->IsPreroll() == S_OK) {
            ++counts.prerollSamples;
            return S_OK;
        }
        ++counts.samples;
        if (timed) {
            // Until anyTime is set, the first timed sample sets both bounds whatever they hold;
            // starts of 400000, 0 and 800000 end as 0 and 800000.
            if (!counts.anyTime || start < counts.firstStart)
                counts.firstStart = start;
            if (!counts.anyTime || start > counts.lastStart)
                counts.lastStart = start;
            counts.anyTime = true;
        }
        return S_OK;
    }
    HRESULT OnEndOfStream() override
    {
        std::lock_guard lock(m_owner->m_countLock);
        m_owner->m_counts.ended = true;
        return S_OK;
    }
    HRESULT OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override
    {
        {
            // The lock ends with this block, before the base class is called, so no base code runs
            // under it.
            std::lock_guard lock(m_owner->m_countLock);
            m_owner->m_counts = CountedStream{};
            m_owner->m_counts.segmentStart = start;
        }
        return InputPin::OnNewSegment(start, stop, rate);
    }

private:
    CountingRenderer* const m_owner;
};

CountingRenderer::CountingRenderer() : FilterBase(CLSID_CountingRenderer, AM_FILTER_MISC_FLAGS_IS_RENDERER)
{
    m_pin = AddPin(std::make_unique<Pin>(this));
}

IPin* CountingRenderer::Input() const { return m_pin; }

CountedStream CountingRenderer::Counts()
{
    std::lock_guard lock(m_countLock);
    return m_counts;
}
