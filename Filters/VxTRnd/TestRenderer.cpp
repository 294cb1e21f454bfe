/*
 * Accepts samples, drops their data and keeps only their times. The input pin asks the filter
 * whether a type is allowed, then writes each sample's end to m_seeking, where applications read
 * it as the current position. The list of accepted types has its own lock, as callers may add to
 * it while a pin is being connected.
 */
#include "Filters/VxTRnd/TestRenderer.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>

namespace {

// GUID_NULL is a wildcard on the accepted side only; an offered GUID_NULL matches nothing but a
// wildcard.
bool FieldMatches(REFGUID accepted, REFGUID offered)
{
    return IsEqualGUID(accepted, GUID_NULL) || IsEqualGUID(accepted, offered);
}

} // namespace

class TestRenderer::Input final : public InputPin {
public:
    Input(TestRenderer* owner, RendererSeeking* seeking) : InputPin(owner, u"In"), m_owner(owner), m_seeking(seeking) {}

    HRESULT CheckMediaType(const MediaType& mt) override { return m_owner->CheckInputType(mt); }

    HRESULT Active() override
    {
        // Clears the position left by an earlier run before samples arrive.
        m_seeking->SetPosition(0);
        return InputPin::Active();
    }

protected:
    HRESULT OnReceive(IMediaSample* sample) override
    {
        REFERENCE_TIME start = 0;
        REFERENCE_TIME stop = 0;
        const HRESULT hr = sample->GetTime(&start, &stop);
        // A sample from 400000 to 800000 moves the position to 800000. One with no time at all
        // leaves it where it was.
        if (hr == S_OK)
            m_seeking->SetPosition(stop);
        else if (hr == VFW_S_NO_STOP_TIME)
            m_seeking->SetPosition(start);
        return S_OK;
    }

    HRESULT OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override
    {
        m_seeking->SetPosition(0);
        return InputPin::OnNewSegment(start, stop, rate);
    }

private:
    TestRenderer* const m_owner;
    RendererSeeking* const m_seeking;
};

// Members are built in declaration order, m_input before m_seeking. The pin may therefore only
// store the address of m_seeking here, while m_seeking can already be given the finished pin.
TestRenderer::TestRenderer()
    : FilterBase(CLSID_VxTestRenderer, AM_FILTER_MISC_FLAGS_IS_RENDERER),
      m_input(AddPin(std::make_unique<Input>(this, &m_seeking))),
      m_seeking(static_cast<IBaseFilter*>(this), m_input)
{
}

STDMETHODIMP TestRenderer::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_TestRendererTypes) {
        *ppv = static_cast<TestRendererTypes*>(this);
    } else if (riid == IID_IMediaSeeking) {
        *ppv = static_cast<IMediaSeeking*>(&m_seeking);
    } else {
        return FilterBase::QueryInterface(riid, ppv);
    }
    // Counts on the filter, which owns m_seeking as well, so both interfaces share one lifetime.
    AddRef();
    return S_OK;
}

STDMETHODIMP TestRenderer::AddAcceptedType(const AM_MEDIA_TYPE* pmt)
{
    if (!pmt)
        return E_POINTER;
    if (IsEqualGUID(pmt->majortype, GUID_NULL) || IsEqualGUID(pmt->majortype, MEDIATYPE_Stream))
        return E_INVALIDARG;
    // Filled before the lock is taken, so a failure leaves the list unchanged.
    MediaType accepted;
    const HRESULT hr = accepted.Set(*pmt);
    if (FAILED(hr))
        return hr;
    std::lock_guard lock(m_typesLock);
    m_accepted.push_back(std::move(accepted));
    return S_OK;
}

HRESULT TestRenderer::CheckInputType(const MediaType& mt)
{
    if (IsEqualGUID(mt.majortype, GUID_NULL) || IsEqualGUID(mt.majortype, MEDIATYPE_Stream))
        return VFW_E_TYPE_NOT_ACCEPTED;
    std::lock_guard lock(m_typesLock);
    // An empty list means no restriction, so the first type added narrows what the input takes.
    if (m_accepted.empty())
        return S_OK;
    const bool listed = std::any_of(m_accepted.begin(), m_accepted.end(), [&](const MediaType& a) {
        return FieldMatches(a.majortype, mt.majortype) && FieldMatches(a.subtype, mt.subtype) &&
               FieldMatches(a.formattype, mt.formattype);
    });
    return listed ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}
