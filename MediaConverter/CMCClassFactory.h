#pragma once
// The class object of one row of the class table. A factory counts as an
// object of the module while it lives.

#include "MediaConverter/MediaConverterClass.h"

#include <span>

class CMCClassFactory final : public IClassFactory {
public:
    // DllGetClassObject over a class table: a new factory with one reference
    // for a row whose class is built in.
    static HRESULT GetClassObject(std::span<const MediaConverterClass> classes, REFCLSID rclsid, REFIID riid,
                                  void** ppv);

    // Starts with no reference; the row must outlive the factory.
    explicit CMCClassFactory(const MediaConverterClass& row);
    CMCClassFactory(const CMCClassFactory&) = delete;
    CMCClassFactory& operator=(const CMCClassFactory&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // An outer object is let through only with IID_IUnknown; the creator
    // decides whether its class aggregates.
    STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override;
    STDMETHODIMP LockServer(BOOL fLock) override;

private:
    ~CMCClassFactory();

    const MediaConverterClass& m_row;
    LONG volatile m_refs = 0;
};
