#pragma once
// The base of every COM object of the module: a reference count that starts
// at 0, a non-delegating IUnknown, and the outer unknown to which the
// object's interfaces delegate: an aggregating object, or the object itself.
// Each object counts towards the module's object count while it lives.

#include "Platform/Com/Unknown.h"

class CMCUnknown {
public:
    explicit CMCUnknown(IUnknown* outer);
    CMCUnknown(const CMCUnknown&) = delete;
    CMCUnknown& operator=(const CMCUnknown&) = delete;

    // A derived class answers its own IIDs first and falls back to this,
    // which answers IUnknown with the non-delegating unknown.
    virtual HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv);
    virtual ULONG NonDelegatingAddRef();
    // Deletes the object when the count reaches 0.
    virtual ULONG NonDelegatingRelease();
    virtual ~CMCUnknown();

    // What the object's interfaces forward QueryInterface, AddRef and Release to.
    IUnknown* GetOuterUnknown() const { return m_outer; }

protected:
    // Hands out an interface part of the object; the reference is added
    // through the part, so on the outer unknown.
    static HRESULT GetInterface(IUnknown* part, void** ppv);

private:
    // The non-delegating operations as an IUnknown: what the base answers
    // for IID_IUnknown, so what an aggregating object keeps of its inner one.
    class NonDelegatingUnknown final : public IUnknown {
    public:
        explicit NonDelegatingUnknown(CMCUnknown& object) : m_object(object) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;

    private:
        CMCUnknown& m_object;
    };

    IUnknown* const m_outer;
    LONG volatile m_refs = 0;
    NonDelegatingUnknown m_nonDelegating{*this};
};

// An exposed interface of a CMCUnknown object (Owner derives from both):
// its IUnknown methods go unchanged to the object's outer unknown.
template <class Owner, class Interface>
class CMCInterfacePart : public Interface {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return Outer()->QueryInterface(riid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return Outer()->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return Outer()->Release(); }

private:
    IUnknown* Outer() { return static_cast<Owner*>(this)->GetOuterUnknown(); }
};
