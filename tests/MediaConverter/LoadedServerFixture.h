#pragma once
// The server module loaded the way a host loads it, its objects made only
// through DllGetClassObject and the class factory. Every case ends with no
// object or factory of the module left alive, so a leaked reference fails
// the case that leaked it.

#include "Platform/Com/Bstr.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/Win32/Module.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

// The module's file beside the test program.
std::string ServerModulePath();

class LoadedServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new object of the class as the interface; null (and a test failure)
    // when it cannot be made.
    template <class Interface>
    ComPtr<Interface> Create(REFCLSID clsid, REFIID iid)
    {
        ComPtr<Interface> object;
        EXPECT_EQ(CreateObject(clsid, nullptr, iid, object.ReleaseAndGetVoidAddressOf()), S_OK);
        return object;
    }
    // CreateInstance of the class's factory, its result as it stands.
    HRESULT CreateObject(REFCLSID clsid, IUnknown* outer, REFIID iid, void** object);

    HMODULE m_module = nullptr;
    PFN_DllGetClassObject m_getClassObject = nullptr;
    PFN_DllCanUnloadNow m_canUnloadNow = nullptr;
};

// A BSTR the test owns.
class HostBstr {
public:
    explicit HostBstr(const std::string& utf8Text);
    HostBstr(const HostBstr&) = delete;
    HostBstr& operator=(const HostBstr&) = delete;
    ~HostBstr() { SysFreeString(m_text); }
    operator BSTR() const { return m_text; }

private:
    BSTR m_text;
};

struct InterfaceAnswer {
    const char* name;
    IID iid;
    HRESULT expected;
};
// Asks the object for each interface: the expected answer, the out pointer
// cleared on a refusal, and every part handed out belonging to the object
// (its IUnknown is the object's).
void ExpectInterfaceAnswers(IUnknown* object, std::span<const InterfaceAnswer> answers);

// Frees a BSTR the module returned and gives its text as UTF-8.
std::string TakeText(BSTR text);

// A controlling object for aggregation: it answers IUnknown itself and every
// other interface from the inner object it holds.
class TestOuterObject final : public IUnknown {
public:
    TestOuterObject() = default;
    TestOuterObject(const TestOuterObject&) = delete;
    TestOuterObject& operator=(const TestOuterObject&) = delete;
    ~TestOuterObject() { ReleaseInner(); }

    // Takes the inner object's non-delegating IUnknown.
    void SetInner(IUnknown* inner) { m_inner = inner; }
    void ReleaseInner();
    LONG Refs() const { return m_refs; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++m_refs); }
    // Lives on the test's stack: never deletes itself.
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--m_refs); }

private:
    IUnknown* m_inner = nullptr;
    LONG m_refs = 1;
};
