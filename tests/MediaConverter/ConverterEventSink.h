#pragma once
// A host's sink for the converter's events, written against IDispatch as a
// script host's would be: it knows a chosen set of event names and records
// every call, with its arguments in declaration order, into a log that
// several sinks share, so that the order across sinks shows too. Events
// arrive on the engine's worker thread.

#include "Platform/Com/ConnectionPoint.h"
#include "Platform/Com/Dispatch.h"
#include "tests/MediaConverter/TestSinks.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

// One argument as the sink received it.
struct EventArgument {
    VARTYPE type;
    // VT_I4, VT_I8 and VT_BOOL values.
    LONGLONG number;
    // VT_BSTR text as UTF-8.
    std::string text;

    bool operator==(const EventArgument&) const = default;
};
// For the test framework's messages.
void PrintTo(const EventArgument& argument, std::ostream* out);

struct EventCall {
    std::string sink;
    std::string event;
    std::vector<EventArgument> arguments;
};

class EventLog {
public:
    void Add(EventCall call);
    std::vector<EventCall> Calls() const;
    // The calls of one event, of every sink.
    std::vector<EventCall> CallsOf(const std::string& event) const;
    // Waits until count calls of the event have arrived; false on time-out.
    bool WaitFor(const std::string& event, size_t count, std::chrono::seconds timeout) const;

private:
    size_t CountUnlocked(const std::string& event) const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<EventCall> m_calls;
};

inline const std::vector<std::string> kAllConverterEvents = {"OnStart", "OnStop", "OnProgress", "OnError"};

class ConverterEventSink final : public TestDispatchSink {
public:
    ConverterEventSink(std::string name, EventLog& log, std::vector<std::string> events = kAllConverterEvents)
        : m_name(std::move(name)), m_log(log), m_events(std::move(events))
    {
    }
    ConverterEventSink(const ConverterEventSink&) = delete;
    ConverterEventSink& operator=(const ConverterEventSink&) = delete;

    // Invoke answers this after recording the call.
    void FailInvoke(HRESULT hr) { m_invokeResult = hr; }
    // The call of the event, once recorded, waits until Open: the batch
    // stays inside it meanwhile.
    void HoldIn(const std::string& event);
    void Open();

    // The DISPID of a known name is its index + 1.
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    const std::string m_name;
    EventLog& m_log;
    const std::vector<std::string> m_events;
    std::atomic<HRESULT> m_invokeResult{S_OK};
    std::mutex m_holdMutex;
    std::condition_variable m_opened;
    std::string m_heldEvent;
};

// A sink advised to a point for as long as this lives; declared after the
// sink, it unadvises before the sink goes.
class ScopedAdvise {
public:
    ScopedAdvise(IConnectionPoint* point, IUnknown* sink);
    ScopedAdvise(const ScopedAdvise&) = delete;
    ScopedAdvise& operator=(const ScopedAdvise&) = delete;
    ~ScopedAdvise();

    // Unadvises now.
    void Reset();

private:
    IConnectionPoint* const m_point;
    DWORD m_cookie = 0;
};
