#include "tests/MediaConverter/ConverterEventSink.h"

#include "Platform/Win32/CodePageText.h"

#include <gtest/gtest.h>

#include <algorithm>

void PrintTo(const EventArgument& argument, std::ostream* out)
{
    *out << "{vt " << argument.type << ", " << argument.number << ", \"" << argument.text << "\"}";
}

void EventLog::Add(EventCall call)
{
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    m_changed.notify_all();
}

std::vector<EventCall> EventLog::Calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<EventCall> EventLog::CallsOf(const std::string& event) const
{
    std::vector<EventCall> calls;
    std::lock_guard lock(m_mutex);
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(calls),
                 [&](const EventCall& call) { return call.event == event; });
    return calls;
}

bool EventLog::WaitFor(const std::string& event, size_t count, std::chrono::seconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return CountUnlocked(event) >= count; });
}

size_t EventLog::CountUnlocked(const std::string& event) const
{
    return static_cast<size_t>(
        std::count_if(m_calls.begin(), m_calls.end(), [&](const EventCall& call) { return call.event == event; }));
}

STDMETHODIMP ConverterEventSink::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId)
{
    if (!rgszNames || !rgDispId || cNames != 1)
        return E_INVALIDARG;
    const auto known = std::find(m_events.begin(), m_events.end(), Utf16ToUtf8(rgszNames[0]));
    if (known == m_events.end()) {
        rgDispId[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    rgDispId[0] = static_cast<DISPID>(known - m_events.begin()) + 1;
    return S_OK;
}

STDMETHODIMP ConverterEventSink::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                                        VARIANT*, EXCEPINFO*, UINT*)
{
    if (dispIdMember < 1 || static_cast<size_t>(dispIdMember) > m_events.size())
        return DISP_E_MEMBERNOTFOUND;
    if (riid != IID_NULL || wFlags != DISPATCH_METHOD || !pDispParams || pDispParams->cNamedArgs != 0)
        return E_INVALIDARG;
    const std::string event = m_events[static_cast<size_t>(dispIdMember) - 1];
    EventCall call{m_name, event, {}};
    // The last parameter comes first.
    for (UINT index = pDispParams->cArgs; index-- > 0;) {
        const VARIANT& value = pDispParams->rgvarg[index];
        EventArgument argument{value.vt, 0, {}};
        if (value.vt == VT_I4)
            argument.number = value.lVal;
        else if (value.vt == VT_I8)
            argument.number = value.llVal;
        else if (value.vt == VT_BOOL)
            argument.number = value.boolVal;
        else if (value.vt == VT_BSTR)
            argument.text = Utf16ToUtf8(std::u16string_view(value.bstrVal ? value.bstrVal : u"", SysStringLen(value.bstrVal)));
        call.arguments.push_back(std::move(argument));
    }
    m_log.Add(std::move(call));
    std::unique_lock lock(m_holdMutex);
    m_opened.wait(lock, [&] { return m_heldEvent != event; });
    return m_invokeResult;
}

void ConverterEventSink::HoldIn(const std::string& event)
{
    std::lock_guard lock(m_holdMutex);
    m_heldEvent = event;
}

void ConverterEventSink::Open()
{
    {
        std::lock_guard lock(m_holdMutex);
        m_heldEvent.clear();
    }
    m_opened.notify_all();
}

ScopedAdvise::ScopedAdvise(IConnectionPoint* point, IUnknown* sink) : m_point(point)
{
    EXPECT_EQ(m_point->Advise(sink, &m_cookie), S_OK);
}

ScopedAdvise::~ScopedAdvise()
{
    Reset();
}

void ScopedAdvise::Reset()
{
    if (m_cookie != 0) {
        EXPECT_EQ(m_point->Unadvise(m_cookie), S_OK);
    }
    m_cookie = 0;
}
