#pragma once
// One outgoing interface of a connection-point container: the sinks advised
// to it, each under the cookie Advise returned.

#include "MediaConverter/CMCUnknown.h"
#include "Platform/Com/ConnectionPoint.h"

#include <map>

class CMCCPContainer;

class CMCConnectionPoint final : public CMCUnknown, public CMCInterfacePart<CMCConnectionPoint, IConnectionPoint> {
public:
    // One reference held per sink.
    using SinkMap = std::map<DWORD, IUnknown*>;

    // The container owns the point and is not referenced by it.
    CMCConnectionPoint(CMCCPContainer* container, IUnknown* outer, REFIID iid);
    ~CMCConnectionPoint() override;

    HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP GetConnectionInterface(IID* pIID) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
    STDMETHODIMP Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
    STDMETHODIMP Unadvise(DWORD dwCookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** ppEnum) override;

    // Called by a container that goes away while the point is still held
    // elsewhere, so that the point no longer hands it out.
    void DetachContainer() { m_container = nullptr; }

private:
    CMCCPContainer* m_container;
    DWORD m_nextCookie = 1;
    const IID m_iid;
    SinkMap m_sinks;
};
