#pragma once
// Reference counting and the non-delegating IUnknown of the engine objects.
// The count never deletes the object: its owner destroys it.

#include "Platform/Com/Unknown.h"

class CRavloBaseObject {
public:
    CRavloBaseObject();
    CRavloBaseObject(const CRavloBaseObject&) = delete;
    CRavloBaseObject& operator=(const CRavloBaseObject&) = delete;

    virtual HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv);
    virtual ULONG NonDelegatingAddRef();
    virtual ULONG NonDelegatingRelease();
    virtual ~CRavloBaseObject() = default;

    // The controlling IUnknown, which the interfaces of a derived object
    // delegate to; it answers through the non-delegating operations.
    IUnknown* GetOwner() { return m_owner; }

private:
    class ControllingUnknown final : public IUnknown {
    public:
        explicit ControllingUnknown(CRavloBaseObject& object) : m_object(object) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;

    private:
        CRavloBaseObject& m_object;
    };

    ControllingUnknown m_unknown{*this};
    IUnknown* m_owner;
    ULONG m_refs = 0;
};
