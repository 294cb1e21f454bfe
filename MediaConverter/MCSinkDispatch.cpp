/*
 * Calls a method by name on the sinks connected for one outgoing interface. MCCallSinksByName
 * finds the connection point, collects its sinks and hands each to CallSink, which looks the name
 * up through IDispatch and invokes it. A sink without IDispatch or the name is passed over, and no
 * failure is reported to the caller.
 */
#include "MediaConverter/MCSinkDispatch.h"

#include "Platform/Com/ComPtr.h"
#include "Platform/Com/ConnectionPoint.h"
#include "Platform/Com/Dispatch.h"

#include <string>
#include <utility>

namespace {

// Copies of a call's arguments, last parameter first, as IDispatch takes them.
class ReversedArguments {
public:
    explicit ReversedArguments(const std::vector<VARIANT>& arguments) : m_values(arguments.size())
    {
        // Of three arguments, index 0 takes element 3 - 1 - 0 = 2, the last. VariantInit comes
        // first because VariantCopy clears its destination.
        for (size_t index = 0; index < m_values.size(); ++index) {
            VariantInit(&m_values[index]);
            VariantCopy(&m_values[index], &arguments[arguments.size() - 1 - index]);
        }
    }
    // A copied vector would share strings and references, and both destructors would free them.
    ReversedArguments(const ReversedArguments&) = delete;
    ReversedArguments& operator=(const ReversedArguments&) = delete;
    ~ReversedArguments()
    {
        for (VARIANT& value : m_values)
            VariantClear(&value);
    }

    // Points into m_values, so it is valid only while this object lives.
    DISPPARAMS Parameters() { return DISPPARAMS{m_values.data(), nullptr, static_cast<UINT>(m_values.size()), 0}; }

private:
    std::vector<VARIANT> m_values;
};

// The sinks advised so far, each with a reference of its own, so that a sink
// may unadvise itself from within its handler.
std::vector<ComPtr<IUnknown>> SinksOf(IConnectionPoint* point)
{
    std::vector<ComPtr<IUnknown>> sinks;
    ComPtr<IEnumConnections> connections;
    if (FAILED(point->EnumConnections(&connections)))
        return sinks;
    CONNECTDATA connection{};
    while (connections->Next(1, &connection, nullptr) == S_OK) {
        ComPtr<IUnknown> sink;
        // Next already added a reference to pUnk; Attach takes that one over.
        sink.Attach(connection.pUnk);
        sinks.push_back(std::move(sink));
    }
    return sinks;
}

void CallSink(IUnknown* sink, const char16_t* name, const std::vector<VARIANT>& arguments)
{
    ComPtr<IDispatch> dispatch;
    if (FAILED(sink->QueryInterface(IID_IDispatch, dispatch.ReleaseAndGetVoidAddressOf())) || !dispatch)
        return;
    std::u16string methodName(name);
    LPOLESTR names[] = {methodName.data()};
    DISPID dispid = DISPID_UNKNOWN;
    if (FAILED(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &dispid)))
        return;
    ReversedArguments reversed(arguments);
    DISPPARAMS parameters = reversed.Parameters();
    VARIANT result;
    VariantInit(&result);
    dispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, &result, nullptr, nullptr);
    // A handler may return a string or object, which is the caller's to free.
    VariantClear(&result);
}

} // namespace

void MCCallSinksByName(CMCCPContainer& container, REFIID iid, const char16_t* name,
                       const std::vector<VARIANT>& arguments)
{
    ComPtr<IConnectionPoint> point;
    if (FAILED(container.FindConnectionPoint(iid, &point)))
        return;
    for (const ComPtr<IUnknown>& sink : SinksOf(point))
        CallSink(sink, name, arguments);
}
