/*
 * Implements the objects that the kit tests use to exercise event firing and aggregation.
 * TestEventSource answers two interfaces itself and leaves the rest to CMCUnknown; FirePing sends
 * a value through its container to advised sinks such as CountingSink, which maps the name to an
 * id and then takes the call in Invoke. TestAggregator holds the inner object's IUnknown from
 * Aggregate until its own last Release and forwards selected queries to it.
 */
#include "tests/MediaConverter/KitTestObjects.h"

#include "MediaConverter/MCSinkDispatch.h"

std::atomic<int> TestEventSource::alive{0};

TestEventSource::TestEventSource(IUnknown* outer, HRESULT* hr) : CMCUnknown(outer)
{
    ++alive;
    m_events = new CMCCPContainer(GetOuterUnknown());
    m_events->NonDelegatingAddRef();
    *hr = m_events->AddConnectionPoint(IID_ITestEvents);
    // Skipped when the first point failed, so *hr keeps that earlier error; m_events is set by
    // then either way, and the destructor can release it.
    if (SUCCEEDED(*hr))
        *hr = m_events->AddConnectionPoint(IID_ITestAlerts);
}

TestEventSource::~TestEventSource()
{
    m_events->NonDelegatingRelease();
    --alive;
}

HRESULT TestEventSource::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IPersist)
        return GetInterface(static_cast<IPersist*>(this), ppv);
    if (riid == IID_IConnectionPointContainer)
        return GetInterface(static_cast<IConnectionPointContainer*>(m_events), ppv);
    return CMCUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP TestEventSource::GetClassID(CLSID* pClassID)
{
    if (!pClassID)
        return E_POINTER;
    *pClassID = CLSID_TestEventSource;
    return S_OK;
}

void TestEventSource::FirePing(LONG value)
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = value;
    MCCallSinksByName(*m_events, IID_ITestEvents, u"OnPing", {argument});
}

STDMETHODIMP CountingSink::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId)
{
    if (cNames != 1 || !rgszNames || !rgDispId)
        return E_INVALIDARG;
    if (std::u16string_view(rgszNames[0]) != u"OnPing") {
        rgDispId[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    rgDispId[0] = 7;
    return S_OK;
}

STDMETHODIMP CountingSink::Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS* pDispParams, VARIANT*,
                                  EXCEPINFO*, UINT*)
{
    // The flags must equal DISPATCH_METHOD exactly, so a call that also sets DISPATCH_PROPERTYGET
    // is refused. Refused calls leave calls and lastValue unchanged.
    if (dispIdMember != 7 || wFlags != DISPATCH_METHOD)
        return DISP_E_MEMBERNOTFOUND;
    if (!pDispParams || pDispParams->cArgs != 1 || pDispParams->rgvarg[0].vt != VT_I4)
        return DISP_E_BADPARAMCOUNT;
    ++calls;
    lastValue = pDispParams->rgvarg[0].lVal;
    return S_OK;
}

TestAggregator* TestAggregator::Create()
{
    return new TestAggregator;
}

TestAggregator::~TestAggregator()
{
    if (m_inner)
        m_inner->Release();
}

HRESULT TestAggregator::Aggregate(IClassFactory* factory)
{
    // COM lets an aggregated object be created only as IID_IUnknown, and the pointer returned is
    // the inner object's own, non-delegating one.
    return factory->CreateInstance(this, IID_IUnknown, reinterpret_cast<void**>(&m_inner));
}

STDMETHODIMP TestAggregator::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ITestOuter) {
        *ppv = static_cast<ITestOuter*>(this);
        AddRef();
        return S_OK;
    }
    if (m_inner && (riid == IID_IPersist || riid == IID_IConnectionPointContainer))
        return m_inner->QueryInterface(riid, ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) TestAggregator::AddRef()
{
    return static_cast<ULONG>(++m_refs);
}

STDMETHODIMP_(ULONG) TestAggregator::Release()
{
    // The count is copied first because no member may be read after delete this.
    const LONG refs = --m_refs;
    if (refs == 0)
        delete this;
    return static_cast<ULONG>(refs);
}
