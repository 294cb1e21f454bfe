/*
 * Counts an object's references and answers for its identity. NonDelegatingUnknown passes its
 * three calls to the virtual NonDelegating methods, while GetInterface counts through the part it
 * hands out. Under aggregation that is the outer object's count, so m_refs then holds only
 * references to the inner unknown.
 */
#include "MediaConverter/CMCUnknown.h"

#include "MediaConverter/MediaConverterModule.h"
#include "Platform/Win32/Sync.h"

CMCUnknown::CMCUnknown(IUnknown* outer) : m_outer(outer ? outer : &m_nonDelegating)
{
    MCModule::ObjectCreated();
}

CMCUnknown::~CMCUnknown()
{
    MCModule::ObjectDestroyed();
}

HRESULT CMCUnknown::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown) {
        *ppv = &m_nonDelegating;
        NonDelegatingAddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CMCUnknown::NonDelegatingAddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_refs));
}

ULONG CMCUnknown::NonDelegatingRelease()
{
    // Only the value returned here may be used: once the count has dropped, another thread's
    // release can delete the object, so m_refs must not be read again.
    const LONG refs = InterlockedDecrement(&m_refs);
    if (refs == 0) {
        delete this;
        return 0;
    }
    return static_cast<ULONG>(refs);
}

HRESULT CMCUnknown::GetInterface(IUnknown* part, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = part;
    part->AddRef();
    return S_OK;
}

STDMETHODIMP CMCUnknown::NonDelegatingUnknown::QueryInterface(REFIID riid, void** ppv)
{
    return m_object.NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) CMCUnknown::NonDelegatingUnknown::AddRef()
{
    return m_object.NonDelegatingAddRef();
}

STDMETHODIMP_(ULONG) CMCUnknown::NonDelegatingUnknown::Release()
{
    return m_object.NonDelegatingRelease();
}
