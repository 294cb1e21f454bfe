/*
 * Checks by reference count that ComPtr takes, hands over and drops references correctly. Each
 * test puts a counting object on the stack and compares its count with the number of holders
 * expected at that point, so a missing or surplus AddRef or Release shows as a wrong number. The
 * object's own first reference keeps the count from reaching zero while the pointers come and go.
 */
#include "Platform/Com/ComPtr.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

constexpr IID IID_Counted = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

// Starts with one reference that the test owns; never deletes itself.
class Counted final : public IPersist {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        // One pointer serves all three identifiers, because IPersist derives from IUnknown and the
        // class has no other base.
        if (riid == IID_IUnknown || riid == IID_IPersist || riid == IID_Counted) {
            *ppv = static_cast<IPersist*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP GetClassID(CLSID*) override { return E_NOTIMPL; }
    ULONG refs = 1;
};

TEST(ComPtr, CopiesShareAndMovesTransfer)
{
    Counted object;
    {
        ComPtr<IPersist> a(&object);
        EXPECT_EQ(object.refs, 2u);
        ComPtr<IPersist> b = a;
        EXPECT_EQ(object.refs, 3u);
        // The move hands b's reference to c, so the count stays at 3 and b ends up empty.
        ComPtr<IPersist> c = std::move(b);
        EXPECT_EQ(object.refs, 3u);
        EXPECT_FALSE(b);
        c = a;
        EXPECT_EQ(object.refs, 3u) << "assigning the same object keeps the count";
        c = nullptr;
        EXPECT_EQ(object.refs, 2u);
        a = a;
        EXPECT_EQ(object.refs, 2u);
    }
    EXPECT_EQ(object.refs, 1u);
}

TEST(ComPtr, AttachAndDetachDoNotCount)
{
    Counted object;
    // Attach takes over a reference without adding one, so the test makes that reference first (1
    // becomes 2). Detach gives it back uncounted, and the raw Release at the end pays for it.
    object.AddRef();
    ComPtr<IPersist> held;
    held.Attach(&object);
    EXPECT_EQ(object.refs, 2u);
    IPersist* raw = held.Detach();
    EXPECT_EQ(raw, &object);
    EXPECT_FALSE(held);
    EXPECT_EQ(object.refs, 2u);
    raw->Release();
}

TEST(ComPtr, AddressOfReleasesTheHeldReference)
{
    Counted first, second;
    ComPtr<IPersist> p(&first);
    EXPECT_EQ(first.QueryInterface(IID_IPersist, p.ReleaseAndGetVoidAddressOf()), S_OK);
    EXPECT_EQ(first.refs, 2u) << "the old reference went before the new one came";
    // Taking the address empties p first, which lowers the count from 2 to 1, so a callee can fill
    // the slot without losing the old reference.
    IPersist** slot = &p;
    EXPECT_EQ(first.refs, 1u);
    *slot = &second;
    // Writing through the slot counts nothing, so the reference that Reset drops has to be added
    // by hand.
    second.AddRef();
    p.Reset();
    EXPECT_EQ(second.refs, 1u);
}

TEST(ComPtr, AsQueriesAnotherInterface)
{
    Counted object;
    ComPtr<IPersist> p(&object);
    ComPtr<IUnknown> unknown;
    EXPECT_EQ(p.As(IID_IUnknown, &unknown), S_OK);
    EXPECT_EQ(object.refs, 3u);
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(p.As(IID_IClassFactory, &factory), E_NOINTERFACE);
    EXPECT_FALSE(factory);

    IUnknown* raw = nullptr;
    EXPECT_EQ(p.As(IID_Counted, &raw), S_OK);
    raw->Release();
    EXPECT_EQ(p.As(IID_IUnknown, static_cast<ComPtr<IUnknown>*>(nullptr)), E_POINTER);
    ComPtr<IPersist> empty;
    // The failed query also empties unknown, taking the count from 3 to 2; the copy below brings
    // it back to 3.
    EXPECT_EQ(empty.As(IID_IUnknown, &unknown), E_POINTER);
    EXPECT_FALSE(unknown);

    IPersist* copy = nullptr;
    EXPECT_EQ(p.CopyTo(&copy), S_OK);
    EXPECT_EQ(object.refs, 3u);
    copy->Release();
    EXPECT_EQ(p.CopyTo(nullptr), E_POINTER);
}

} // namespace
