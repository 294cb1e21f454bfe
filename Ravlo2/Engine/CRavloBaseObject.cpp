/*
 * Counts references for an engine object and answers for IUnknown through the nested m_unknown,
 * whose three methods forward back to the object's non-delegating ones.
 */
#include "Ravlo2/Engine/CRavloBaseObject.h"

CRavloBaseObject::CRavloBaseObject() : m_owner(&m_unknown) {}

HRESULT CRavloBaseObject::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown) {
        *ppv = m_owner;
        NonDelegatingAddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CRavloBaseObject::NonDelegatingAddRef()
{
    return ++m_refs;
}

ULONG CRavloBaseObject::NonDelegatingRelease()
{
    // The count is unsigned, so a release at zero would wrap to a huge value; it answers 0
    // instead.
    if (m_refs == 0)
        return 0;
    return --m_refs;
}

HRESULT CRavloBaseObject::ControllingUnknown::QueryInterface(REFIID riid, void** ppv)
{
    return m_object.NonDelegatingQueryInterface(riid, ppv);
}

ULONG CRavloBaseObject::ControllingUnknown::AddRef()
{
    return m_object.NonDelegatingAddRef();
}

ULONG CRavloBaseObject::ControllingUnknown::Release()
{
    return m_object.NonDelegatingRelease();
}
