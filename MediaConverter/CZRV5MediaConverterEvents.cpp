#include "MediaConverter/CZRV5MediaConverterEvents.h"

#include "MediaConverter/IZRV5MediaConverter.h"
#include "MediaConverter/MCBstrText.h"
#include "MediaConverter/MCGuardedCall.h"

#include "Platform/Com/ComPtr.h"
#include "Platform/Com/ConnectionPoint.h"
#include "Platform/Com/Dispatch.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

// The arguments of one event as variants that own their BSTRs.
class EventArguments {
public:
    EventArguments() = default;
    EventArguments(const EventArguments&) = delete;
    EventArguments& operator=(const EventArguments&) = delete;
    ~EventArguments()
    {
        for (VARIANT& value : m_values)
            VariantClear(&value);
    }

    void AddLong(LONG value) { Add(VT_I4).lVal = value; }
    void AddLongLong(LONGLONG value) { Add(VT_I8).llVal = value; }
    void AddBool(LONG field) { Add(VT_BOOL).boolVal = field != 0 ? VARIANT_TRUE : VARIANT_FALSE; }
    // A record's text field, which need not be terminated. Text that cannot
    // be copied goes as a null BSTR, the empty string.
    template <size_t Size>
    void AddText(const char (&field)[Size])
    {
        VARIANT& value = Add(VT_BSTR);
        MCNewBstr(std::string(field, strnlen(field, Size)), &value.bstrVal);
    }

    const std::vector<VARIANT>& Values() const { return m_values; }

private:
    VARIANT& Add(VARTYPE type)
    {
        VARIANT& value = m_values.emplace_back();
        VariantInit(&value);
        value.vt = type;
        return value;
    }

    std::vector<VARIANT> m_values;
};

// Copies of an event's arguments for one sink, last parameter first, as
// IDispatch takes them.
class ReversedArguments {
public:
    explicit ReversedArguments(const std::vector<VARIANT>& arguments) : m_values(arguments.size())
    {
        for (size_t index = 0; index < m_values.size(); ++index) {
            VariantInit(&m_values[index]);
            VariantCopy(&m_values[index], &arguments[arguments.size() - 1 - index]);
        }
    }
    ReversedArguments(const ReversedArguments&) = delete;
    ReversedArguments& operator=(const ReversedArguments&) = delete;
    ~ReversedArguments()
    {
        for (VARIANT& value : m_values)
            VariantClear(&value);
    }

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
    // A sink's failure is its own: the batch goes on.
    dispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, &result, nullptr, nullptr);
    VariantClear(&result);
}

} // namespace

CZRV5MediaConverterEvents::CZRV5MediaConverterEvents(IUnknown* outer, HRESULT* hr) : CMCCPContainer(outer)
{
    *hr = AddConnectionPoint(IID_IZRV5MediaConverterEvents);
}

void CZRV5MediaConverterEvents::FireStart()
{
    MCGuardedCall([&] {
        Fire(u"OnStart", {});
        return S_OK;
    });
}

void CZRV5MediaConverterEvents::FireStop(LONG result)
{
    MCGuardedCall([&] {
        EventArguments arguments;
        arguments.AddLong(result);
        Fire(u"OnStop", arguments.Values());
        return S_OK;
    });
}

void CZRV5MediaConverterEvents::FireProgress(const BEProgressInfo& progress)
{
    MCGuardedCall([&] {
        EventArguments arguments;
        arguments.AddLong(progress.lBatchPerMille);
        arguments.AddLong(progress.lJobPerMille);
        arguments.AddLong(progress.lReserved);
        arguments.AddLong(progress.lJobIndex);
        arguments.AddLong(progress.lJobCount);
        arguments.AddLongLong(progress.llJobBytes);
        arguments.AddLongLong(progress.llBatchBytes);
        arguments.AddText(progress.szDestFileName);
        arguments.AddText(progress.szSourceFileName);
        arguments.AddBool(progress.lIsPlainFile);
        arguments.AddBool(progress.lIsDVD);
        arguments.AddLong(progress.lPass);
        arguments.AddLong(progress.lPassCount);
        Fire(u"OnProgress", arguments.Values());
        return S_OK;
    });
}

void CZRV5MediaConverterEvents::FireError(const BEErrorInfo& error)
{
    MCGuardedCall([&] {
        EventArguments arguments;
        arguments.AddLong(error.hr);
        arguments.AddText(error.szErrorText);
        Fire(u"OnError", arguments.Values());
        return S_OK;
    });
}

void CZRV5MediaConverterEvents::Fire(const char16_t* name, const std::vector<VARIANT>& arguments)
{
    ComPtr<IConnectionPoint> point;
    if (FAILED(FindConnectionPoint(IID_IZRV5MediaConverterEvents, &point)))
        return;
    for (const ComPtr<IUnknown>& sink : SinksOf(point))
        CallSink(sink, name, arguments);
}
