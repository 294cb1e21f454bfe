/*
 * Turns late-bound IDispatch calls into typed calls on ConversionEvents. The table kEvents ties an
 * event's name to its id and argument count; GetIDsOfNames searches it by name and Invoke by id.
 * Invoke checks the form of the call, reads the arguments through EventArguments and calls the
 * handler only if none of those reads met a wrong type. The handler runs on the calling thread
 * before Invoke returns, so a slow handler holds up the converter.
 */
#include "examples/convert/ConverterEventSink.h"

#include "examples/convert/HostText.h"
#include "MediaConverter/IZRV5MediaConverter.h"

#include <new>
#include <string_view>

namespace {

// The ids run from 1 to 4 in the order written here, so a new name in the middle would shift those
// after it.
enum EventId : DISPID { kOnStart = 1, kOnStop, kOnError, kOnProgress };

struct EventName {
    std::u16string_view name;
    DISPID id;
    UINT argumentCount;
};

// The count must cover the highest place Invoke reads, because Take does not check its index:
// OnProgress reads up to place 12 and so needs 13.
constexpr EventName kEvents[] = {
    {u"OnStart", kOnStart, 0},
    {u"OnStop", kOnStop, 1},
    {u"OnError", kOnError, 2},
    {u"OnProgress", kOnProgress, 13},
};

const EventName* FindEvent(DISPID id)
{
    for (const EventName& event : kEvents) {
        if (event.id == id)
            return &event;
    }
    return nullptr;
}

// The arguments of one call by their place in the declaration (DISPPARAMS
// holds them last first). An argument of another type spoils the read.
class EventArguments {
public:
    // Keeps only a reference, so params must outlive this object.
    explicit EventArguments(const DISPPARAMS& params) : m_params(params) {}

    LONG Long(UINT index)
    {
        const VARIANT* value = Take(index, VT_I4);
        return value ? value->lVal : 0;
    }
    LONGLONG LongLong(UINT index)
    {
        const VARIANT* value = Take(index, VT_I8);
        return value ? value->llVal : 0;
    }
    std::string Text(UINT index)
    {
        const VARIANT* value = Take(index, VT_BSTR);
        return value ? BstrText(value->bstrVal) : std::string();
    }

    bool Spoiled() const { return m_spoiled; }
    // Its slot in DISPPARAMS, as IDispatch reports it.
    UINT SpoiledSlot() const { return m_spoiledSlot; }

private:
    // Of 13 arguments, place 0 sits in slot 12 and place 12 in slot 0. The type must match
    // exactly, as nothing is converted. On a mismatch the result is null, and the readers above
    // give 0 or empty text.
    const VARIANT* Take(UINT index, VARTYPE type)
    {
        const UINT slot = m_params.cArgs - 1 - index;
        if (m_params.rgvarg[slot].vt == type)
            return &m_params.rgvarg[slot];
        // Only the first mismatch is recorded; later ones do not move the reported slot.
        if (!m_spoiled) {
            m_spoiled = true;
            m_spoiledSlot = slot;
        }
        return nullptr;
    }

    const DISPPARAMS& m_params;
    bool m_spoiled = false;
    UINT m_spoiledSlot = 0;
};

} // namespace

STDMETHODIMP ConverterEventSink::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // The three interfaces share one pointer, so a caller comparing identities sees a single
    // object.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IZRV5MediaConverterEvents) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP ConverterEventSink::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

// GetTypeInfoCount answers 0, so there is no valid index to ask for.
STDMETHODIMP ConverterEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (!ppTInfo)
        return E_POINTER;
    *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
}

STDMETHODIMP ConverterEventSink::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId)
{
    if (!rgszNames || !rgDispId)
        return E_POINTER;
    // The first name is the event's; the events have no named parameters.
    for (UINT i = 0; i < cNames; ++i)
        rgDispId[i] = DISPID_UNKNOWN;
    if (cNames == 0 || !rgszNames[0])
        return DISP_E_UNKNOWNNAME;
    // The match is exact, case included.
    for (const EventName& event : kEvents) {
        if (event.name == std::u16string_view(rgszNames[0]))
            rgDispId[0] = event.id;
    }
    // A request for more than one name fails as a whole, though the id of a known event is still
    // filled in.
    return rgDispId[0] != DISPID_UNKNOWN && cNames == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

STDMETHODIMP ConverterEventSink::Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                                        VARIANT*, EXCEPINFO*, UINT* puArgErr)
{
    const EventName* event = FindEvent(dispIdMember);
    // This tests one bit, so a call flagged both as method and as property get is accepted too.
    if (!event || !(wFlags & DISPATCH_METHOD))
        return DISP_E_MEMBERNOTFOUND;
    if (!pDispParams)
        return E_POINTER;
    if (pDispParams->cNamedArgs != 0)
        return DISP_E_NONAMEDARGS;
    // From here on, the places read below lie within rgvarg. An event without arguments may come
    // with a null array.
    if (pDispParams->cArgs != event->argumentCount || (pDispParams->cArgs != 0 && !pDispParams->rgvarg))
        return DISP_E_BADPARAMCOUNT;

    EventArguments arguments(*pDispParams);
    try {
        switch (event->id) {
        case kOnStart:
            m_events.OnStart();
            break;
        case kOnStop: {
            const LONG result = arguments.Long(0);
            if (!arguments.Spoiled())
                m_events.OnStop(result);
            break;
        }
        case kOnError: {
            const HRESULT hr = arguments.Long(0);
            const std::string text = arguments.Text(1);
            if (!arguments.Spoiled())
                m_events.OnError(hr, text);
            break;
        }
        case kOnProgress: {
            // Places 2, 9 and 10 are not read, so a value of another type there does not spoil the
            // call.
            ConversionProgress progress;
            progress.batchPerMille = arguments.Long(0);
            progress.jobPerMille = arguments.Long(1);
            progress.jobIndex = arguments.Long(3);
            progress.jobCount = arguments.Long(4);
            progress.jobBytes = arguments.LongLong(5);
            progress.batchBytes = arguments.LongLong(6);
            progress.destination = arguments.Text(7);
            progress.source = arguments.Text(8);
            progress.pass = arguments.Long(11);
            progress.passCount = arguments.Long(12);
            if (!arguments.Spoiled())
                m_events.OnProgress(progress);
            break;
        }
        }
    } catch (const std::bad_alloc&) {
        // A C++ exception must not cross the COM call, so running out of memory, for example while
        // copying the texts, becomes a result code.
        return E_OUTOFMEMORY;
    }
    // The handler has not been called in this case. The caller may pass no puArgErr.
    if (arguments.Spoiled()) {
        if (puArgErr)
            *puArgErr = arguments.SpoiledSlot();
        return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}
