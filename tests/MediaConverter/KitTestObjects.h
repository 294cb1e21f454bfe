#pragma once
// Test-only COM objects around the module's COM kit: an object with events
// built like the module's objects, an object that aggregates it, and an
// event sink that counts the calls it gets through IDispatch::Invoke.

#include "MediaConverter/CMCCPContainer.h"
#include "Platform/Com/Dispatch.h"
#include "tests/MediaConverter/TestSinks.h"

#include <atomic>
#include <string>

inline constexpr IID IID_ITestEvents = {0x5E1A7C20, 0x3B4D, 0x4E8F, {0x9A, 0x01, 0x22, 0x33, 0x44, 0x55, 0x66, 0x01}};
inline constexpr IID IID_ITestAlerts = {0x5E1A7C20, 0x3B4D, 0x4E8F, {0x9A, 0x01, 0x22, 0x33, 0x44, 0x55, 0x66, 0x02}};
inline constexpr IID IID_ITestOuter = {0x5E1A7C20, 0x3B4D, 0x4E8F, {0x9A, 0x01, 0x22, 0x33, 0x44, 0x55, 0x66, 0x03}};
inline constexpr CLSID CLSID_TestEventSource = {
    0x5E1A7C20, 0x3B4D, 0x4E8F, {0x9A, 0x01, 0x22, 0x33, 0x44, 0x55, 0x66, 0x04}};

// An object of the kit: IPersist of its own, and a connection-point container
// made with the object's outer unknown, with points for ITestEvents and
// ITestAlerts.
class TestEventSource final : public CMCUnknown, public CMCInterfacePart<TestEventSource, IPersist> {
public:
    // How many exist.
    static std::atomic<int> alive;

    // The constructor CreateMCObject expects.
    TestEventSource(IUnknown* outer, HRESULT* hr);
    ~TestEventSource() override;

    HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP GetClassID(CLSID* pClassID) override;

    // Calls "OnPing"(value) through IDispatch on every sink advised to the
    // ITestEvents point; sinks without IDispatch or the name are skipped.
    void FirePing(LONG value);

private:
    CMCCPContainer* m_events = nullptr;
};

// An event sink: "OnPing" is DISPID 7 and takes one VT_I4 argument.
class CountingSink final : public TestDispatchSink {
public:
    int calls = 0;
    LONG lastValue = 0;

    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
};

struct ITestOuter : IUnknown {
    STDMETHOD_(LONG, Tag)() PURE;

protected:
    ~ITestOuter() = default;
};

// Aggregates an inner object made by a class factory: IPersist and
// IConnectionPointContainer come from the inner object, ITestOuter from
// itself. Made with one reference, which the test owns.
class TestAggregator final : public ITestOuter {
public:
    static TestAggregator* Create();

    // Asks the factory for the inner object with this object as its outer.
    HRESULT Aggregate(IClassFactory* factory);
    IUnknown* Inner() const { return m_inner; }
    LONG Refs() const { return m_refs; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP_(LONG) Tag() override { return 42; }

private:
    TestAggregator() = default;
    ~TestAggregator();

    std::atomic<LONG> m_refs{1};
    IUnknown* m_inner = nullptr;
};
