/*
 * Turns the engine's reports into named calls on the connected sinks. Each Fire method packs the
 * fields of its report into an EventArguments list and passes its values to Fire, which hands name
 * and arguments to MCCallSinksByName. The list stays alive until that call returns and then frees
 * its strings. The Fire methods return nothing, so the result of the guarded call is dropped and
 * the caller does not learn of a failed delivery.
 */
#include "MediaConverter/CZRV5MediaConverterEvents.h"

#include "MediaConverter/IZRV5MediaConverter.h"
#include "MediaConverter/MCBstrText.h"
#include "MediaConverter/MCGuardedCall.h"
#include "MediaConverter/MCSinkDispatch.h"

#include <cstring>
#include <string>

namespace {

// The arguments of one event as variants that own their BSTRs.
class EventArguments {
public:
    EventArguments() = default;
    // A VARIANT copies bit by bit, so a copied list would hold the same BSTR pointers and both
    // destructors would free them.
    EventArguments(const EventArguments&) = delete;
    EventArguments& operator=(const EventArguments&) = delete;
    ~EventArguments()
    {
        for (VARIANT& value : m_values)
            VariantClear(&value);
    }

    void AddLong(LONG value) { Add(VT_I4).lVal = value; }
    void AddLongLong(LONGLONG value) { Add(VT_I8).llVal = value; }
    // VARIANT_TRUE is -1, not 1, so the field is mapped and not copied: 0 gives VARIANT_FALSE, and
    // 1 or 5 both give VARIANT_TRUE.
    void AddBool(LONG field) { Add(VT_BOOL).boolVal = field != 0 ? VARIANT_TRUE : VARIANT_FALSE; }
    // A record's text field, which need not be terminated. Text that cannot
    // be copied goes as a null BSTR, the empty string.
    template <size_t Size>
    void AddText(const char (&field)[Size])
    {
        VARIANT& value = Add(VT_BSTR);
        // strnlen stops at the end of the array: a char[4] holding four letters and no terminator
        // gives a string of 4.
        MCNewBstr(std::string(field, strnlen(field, Size)), &value.bstrVal);
    }

    const std::vector<VARIANT>& Values() const { return m_values; }

private:
    VARIANT& Add(VARTYPE type)
    {
        // The reference is good only until the next Add, which may move the vector's storage, so
        // callers fill in the value at once. emplace_back zeroes the new element, so a BSTR not
        // yet assigned is null and can be cleared.
        VARIANT& value = m_values.emplace_back();
        VariantInit(&value);
        value.vt = type;
        return value;
    }

    std::vector<VARIANT> m_values;
};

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
        // Sinks receive the values by position, so the order of these calls is part of the event's
        // interface. Adding, dropping or swapping one shifts what existing sinks read.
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
    MCCallSinksByName(*this, IID_IZRV5MediaConverterEvents, name, arguments);
}
