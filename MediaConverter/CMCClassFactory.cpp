/*
 * Turns a row of the class table into a COM class object and creates instances from it.
 * GetClassObject finds the row and returns a factory; CreateInstance calls the row's creator and
 * queries the new object for the requested interface. Factories and server locks are both reported
 * to MCModule.
 */
#include "MediaConverter/CMCClassFactory.h"

#include "MediaConverter/MediaConverterModule.h"
#include "Platform/Win32/Sync.h"

#include <algorithm>

HRESULT CMCClassFactory::GetClassObject(std::span<const MediaConverterClass> classes, REFCLSID rclsid, REFIID riid,
                                        void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory)
        return E_NOINTERFACE;
    const auto row = std::find_if(classes.begin(), classes.end(),
                                  [&](const MediaConverterClass& c) { return c.clsid == rclsid; });
    // A row without a creator is a class that is listed but not built in; it is answered like an
    // unknown class.
    if (row == classes.end() || !row->create)
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) CMCClassFactory(*row);
    if (!factory)
        return E_OUTOFMEMORY;
    factory->AddRef();
    *ppv = static_cast<IClassFactory*>(factory);
    return S_OK;
}

CMCClassFactory::CMCClassFactory(const MediaConverterClass& row) : m_row(row)
{
    MCModule::ObjectCreated();
}

CMCClassFactory::~CMCClassFactory()
{
    MCModule::ObjectDestroyed();
}

STDMETHODIMP CMCClassFactory::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory)
        return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CMCClassFactory::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_refs));
}

STDMETHODIMP_(ULONG) CMCClassFactory::Release()
{
    const LONG refs = InterlockedDecrement(&m_refs);
    if (refs == 0) {
        delete this;
        // The object is gone here, so the result must not be read from m_refs.
        return 0;
    }
    return static_cast<ULONG>(refs);
}

STDMETHODIMP CMCClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    // An aggregating outer object needs the inner object's own IUnknown, since other interfaces
    // delegate back to the outer.
    if (pUnkOuter && riid != IID_IUnknown)
        return E_NOINTERFACE;
    // GetClassObject refuses such rows already, but the constructor is public and takes any row.
    if (!m_row.create)
        return CLASS_E_CLASSNOTAVAILABLE;

    HRESULT hr = S_OK;
    CMCUnknown* object = nullptr;
    // Exceptions must not cross a COM boundary, so they become result codes here.
    try {
        object = m_row.create(pUnkOuter, &hr);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
    // The creator may fail in two ways. Without an object its error is returned, or E_OUTOFMEMORY
    // if it set none; an object with an error has no reference yet and is deleted.
    if (!object)
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    if (FAILED(hr)) {
        delete object;
        return hr;
    }
    // A failed query takes the object's only reference with it.
    object->NonDelegatingAddRef();
    // On success the count goes from 1 to 2, and the release below leaves the caller's one.
    hr = object->NonDelegatingQueryInterface(riid, ppvObject);
    object->NonDelegatingRelease();
    return hr;
}

STDMETHODIMP CMCClassFactory::LockServer(BOOL fLock)
{
    MCModule::Lock(fLock);
    return S_OK;
}
