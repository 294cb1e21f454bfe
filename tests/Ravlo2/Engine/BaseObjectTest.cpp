/*
 * Checks the COM identity and reference count of CRavloBaseObject, alone and as the base of a
 * class with its own interface. Calls on the derived interface go to the owner, which leads back
 * to the object's non-delegating methods, so every pointer shares one count. The objects live on
 * the stack, which works only because a count of zero does not delete them.
 */
#include "Ravlo2/Engine/CRavloBaseObject.h"

#include <gtest/gtest.h>

namespace {

inline constexpr IID IID_Probe = {0x5E1A9C40, 0x2B7D, 0x4F13, {0x8A, 0x61, 0x0C, 0x3E, 0x94, 0x27, 0xB1, 0x30}};

// The protected, non-virtual destructor keeps callers from deleting an object through this
// interface.
struct IProbe : IUnknown {
    STDMETHOD_(int, Value)() PURE;

protected:
    ~IProbe() = default;
};

// An engine object with one interface of its own, delegating its IUnknown.
class ProbeObject : public CRavloBaseObject, public IProbe {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return GetOwner()->QueryInterface(riid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return GetOwner()->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return GetOwner()->Release(); }
    STDMETHODIMP_(int) Value() override { return 42; }

    // Answers its own interface and leaves the rest, a null ppv included, to the base class. The
    // reference is added here because this branch never reaches the base.
    HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv && riid == IID_Probe) {
            *ppv = static_cast<IProbe*>(this);
            NonDelegatingAddRef();
            return S_OK;
        }
        return CRavloBaseObject::NonDelegatingQueryInterface(riid, ppv);
    }
};

TEST(BaseObjectTest, QueryInterfaceAnswersIUnknownWithTheOwnerAndRefusesOtherInterfaces)
{
    CRavloBaseObject object;
    EXPECT_EQ(object.NonDelegatingQueryInterface(IID_IUnknown, nullptr), E_POINTER);

    void* unknown = nullptr;
    ASSERT_EQ(object.NonDelegatingQueryInterface(IID_IUnknown, &unknown), S_OK);
    EXPECT_EQ(unknown, object.GetOwner());
    // Gives back the one reference the query added.
    EXPECT_EQ(object.NonDelegatingRelease(), 0u);

    // Starts non-null to show that a refused query clears the pointer.
    void* other = &object;
    EXPECT_EQ(object.NonDelegatingQueryInterface(IID_Probe, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

TEST(BaseObjectTest, CountGoesUpAndDownAndNeverDeletesTheObject)
{
    CRavloBaseObject object;
    EXPECT_EQ(object.NonDelegatingAddRef(), 1u);
    EXPECT_EQ(object.NonDelegatingRelease(), 0u);
    // Still usable, and a release past zero stays at zero.
    EXPECT_EQ(object.NonDelegatingRelease(), 0u);
    EXPECT_EQ(object.NonDelegatingAddRef(), 1u);
    EXPECT_EQ(object.NonDelegatingAddRef(), 2u);
    EXPECT_EQ(object.NonDelegatingRelease(), 1u);
}

TEST(BaseObjectTest, DerivedInterfacesShareTheOneIdentityAndCount)
{
    ProbeObject object;
    IProbe* probe = nullptr;
    ASSERT_EQ(object.GetOwner()->QueryInterface(IID_Probe, reinterpret_cast<void**>(&probe)), S_OK);
    EXPECT_EQ(probe->Value(), 42);

    IUnknown* identity = nullptr;
    ASSERT_EQ(probe->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, object.GetOwner());
    // The two queries hold one reference each, so this is the third. The releases then go through
    // both pointers and still count down 2, 1, 0.
    EXPECT_EQ(probe->AddRef(), 3u);
    EXPECT_EQ(identity->Release(), 2u);
    EXPECT_EQ(probe->Release(), 1u);
    EXPECT_EQ(probe->Release(), 0u);
}

}  // namespace
