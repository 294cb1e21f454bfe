#pragma once
// The sink the program advises on the converter's connection point. The
// converter calls its events by name through IDispatch, on its worker
// thread; the sink hands them on as typed calls.

#include "Platform/Com/Dispatch.h"

#include <atomic>
#include <string>

struct ConversionProgress {
    LONG batchPerMille = 0;
    LONG jobPerMille = 0;
    LONG jobIndex = 0;
    LONG jobCount = 0;
    LONGLONG jobBytes = 0;
    LONGLONG batchBytes = 0;
    std::string destination;
    std::string source;
    LONG pass = 0;
    LONG passCount = 0;
};

class ConversionEvents {
public:
    virtual void OnStart() = 0;
    // 0: every job done, 1: stopped, else the failure.
    virtual void OnStop(LONG result) = 0;
    virtual void OnError(HRESULT hr, const std::string& text) = 0;
    virtual void OnProgress(const ConversionProgress& progress) = 0;

protected:
    ~ConversionEvents() = default;
};

// Owned by the program, which keeps it until the converter has let it go:
// the last Release does not delete it.
class ConverterEventSink final : public IDispatch {
public:
    explicit ConverterEventSink(ConversionEvents& events) : m_events(events) {}
    ConverterEventSink(const ConverterEventSink&) = delete;
    ConverterEventSink& operator=(const ConverterEventSink&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++m_refs); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--m_refs); }

    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    ConversionEvents& m_events;
    std::atomic<LONG> m_refs{0};
};
