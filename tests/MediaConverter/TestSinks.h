#pragma once
// What the tests' own COM objects share: a count of its own that never
// deletes the object (it lives on a test's stack or in its fixture, so that
// the test can look at it afterwards), and, for event sinks, the parts of
// IDispatch that no caller here uses.

#include "Platform/Com/Dispatch.h"

#include <atomic>

class TestCountedObject {
public:
    LONG Refs() const { return m_refs; }

protected:
    ULONG Up() { return static_cast<ULONG>(++m_refs); }
    ULONG Down() { return static_cast<ULONG>(--m_refs); }

private:
    std::atomic<LONG> m_refs{1};
};

// Answers IUnknown and IDispatch, and has no type information; a derived
// sink supplies GetIDsOfNames and Invoke.
class TestDispatchSink : public IDispatch, public TestCountedObject {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return Up(); }
    STDMETHODIMP_(ULONG) Release() override { return Down(); }
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;

protected:
    ~TestDispatchSink() = default;
};

// A sink that offers IUnknown only.
class PlainSink final : public IUnknown, public TestCountedObject {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return Up(); }
    STDMETHODIMP_(ULONG) Release() override { return Down(); }
};
